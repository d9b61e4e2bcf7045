#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace fenro
{
/** The end of the block: master gain, soft limiter and peak measurement. Audio thread. */
namespace OutputStage
{
    /** Linear gain for a master level in dB: 10^(dB/20) above -60 dB, 0 at -60 and below. */
    inline float gainForDecibels (float decibels) noexcept
    {
        return decibels > -60.0f ? std::pow (10.0f, decibels / 20.0f) : 0.0f;
    }

    /** Soft limiter: magnitudes above 0.98 bend toward 1 along 0.98 + (1 - 0.98) tanh(|x| - 0.98).
        NaN becomes 0; the result is always finite and within +-1. */
    inline float softLimit (float x) noexcept
    {
        constexpr float knee = 0.98f;
        constexpr float headroom = 1.0f - knee; // 0.019999981 in single precision
        if (std::isnan (x))
            return 0.0f;
        const auto magnitude = std::abs (x);
        if (magnitude <= knee)
            return x;
        const auto limited = knee + headroom * std::tanh (magnitude - knee);
        return x >= 0.0f ? limited : -limited;
    }

    /** Applies the gain (applyGain semantics: unity untouched, 0 clears), limits every sample
        and returns the largest magnitude of the result (0 for an empty buffer). */
    float finishBlock (juce::AudioBuffer<float>& buffer, float masterGainDecibels) noexcept;
} // namespace OutputStage
} // namespace fenro
