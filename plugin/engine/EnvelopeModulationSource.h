#pragma once

#include "AdsrEnvelope.h"
#include "ModulationSource.h"

namespace fenro
{
/**
    Reports an envelope's current value (sources ENV1 .. ENV4 of a voice). The envelope belongs
    to the voice, which steps it; this source only reads it. Audio thread.
*/
class EnvelopeModulationSource final : public ModulationSource
{
public:
    /** Reads `envelopeToRead` (may be null: value 0); it must outlive this source. */
    explicit EnvelopeModulationSource (const AdsrEnvelope* envelopeToRead = nullptr) noexcept : envelope (envelopeToRead) {}

    void prepare (double) noexcept override {}
    void reset() noexcept override {}
    void advance (int) noexcept override {}

    /** The envelope's current value, 0..1. */
    float getValue() const noexcept override { return envelope != nullptr ? envelope->getValue() : 0.0f; }
    bool isBipolar() const noexcept override { return false; }

    /** Points the source at another envelope (null: value 0). */
    void setEnvelope (const AdsrEnvelope* envelopeToRead) noexcept { envelope = envelopeToRead; }

private:
    const AdsrEnvelope* envelope = nullptr;
};
} // namespace fenro
