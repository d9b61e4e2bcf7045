#pragma once

#include "AdsrEnvelope.h"
#include "ModulationSource.h"

namespace fenro
{
/**
    Reports the current value of an envelope to the modulation matrix (sources ENV1 .. ENV4).
    Does not own the envelope, which must outlive it. Audio thread.
*/
class EnvelopeModulationSource final : public ModulationSource
{
public:
    explicit EnvelopeModulationSource (const AdsrEnvelope* env = nullptr) noexcept : envelope (env) {}

    void prepare (double) noexcept override {}
    void reset() noexcept override {}
    void advance (int) noexcept override {}

    /** The envelope's current value 0..1 (0 without an envelope). */
    float getValue() const noexcept override { return envelope != nullptr ? envelope->getValue() : 0.0f; }
    bool isBipolar() const noexcept override { return false; }

private:
    const AdsrEnvelope* envelope = nullptr;
};
} // namespace fenro
