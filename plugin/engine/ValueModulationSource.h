#pragma once

#include "ModulationSource.h"

namespace fenro
{
/**
    A source whose value is set from outside: the voice's velocity, pitch bend and note, and the
    processor's macros (set every block from the macro parameters). Audio thread.
*/
class ValueModulationSource final : public ModulationSource
{
public:
    explicit ValueModulationSource (bool isBipolarSource = false) noexcept : bipolar (isBipolarSource) {}

    void prepare (double) noexcept override {}
    void reset() noexcept override { value = 0.0f; }
    void advance (int) noexcept override {}
    float getValue() const noexcept override { return value; }
    bool isBipolar() const noexcept override { return bipolar; }

    /** Sets the value reported from now on (the caller keeps it within the source's range). */
    void setValue (float newValue) noexcept { value = newValue; }

private:
    float value = 0.0f;
    bool bipolar = false;
};
} // namespace fenro
