#pragma once

#include "ModulationSource.h"

#include <cmath>

namespace fenro
{
/**
    Envelope follower on the captured sound (source CAPAMP): a one-pole peak follower with a
    1 ms attack and a 50 ms release. The voice feeds it one sample at a time through follow().
    Audio thread, except prepare.
*/
class CaptureAmplitudeSource final : public ModulationSource
{
public:
    /** Computes the attack and release coefficients for the rate (48000 Hz when not above 0). */
    void prepare (double newSampleRate) noexcept override;
    void reset() noexcept override { value = 0.0f; }
    void advance (int) noexcept override {}
    float getValue() const noexcept override { return value; }
    bool isBipolar() const noexcept override { return false; }

    /** One follower step on the sample x: value moves toward |x| by the attack coefficient when
        |x| is above it, else by the release coefficient; the value never exceeds 1. */
    void follow (float x) noexcept
    {
        const auto level = std::abs (x);
        const auto c = level > value ? attackCoefficient : releaseCoefficient;
        value = std::fmin (1.0f, value + (level - value) * c);
    }

    double getSampleRate() const noexcept { return sampleRate; }
    float getAttackCoefficient() const noexcept { return attackCoefficient; }
    float getReleaseCoefficient() const noexcept { return releaseCoefficient; }

private:
    double sampleRate = 48000.0;
    float attackSeconds = 0.001f;
    float releaseSeconds = 0.05f;
    float attackCoefficient = 0.02f;
    float releaseCoefficient = 0.0004f;
    float value = 0.0f;
};
} // namespace fenro
