/*
 * Compresses up to two channels sample by sample. The louder channel's level, in dB, drives a
 * one-pole envelope in dB. Above the threshold the gain falls by (1 - 1/ratio) dB for each dB over
 * it. prepare and setParameters both recompute the attack and release coefficients, which process
 * then uses from its next sample on.
 */
#include "Compressor.h"

#include <cmath>

namespace fenro
{
namespace
{
    float sanitised (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }
}

void Compressor::prepare (double newSampleRate) noexcept
{
    // A NaN or non-positive rate falls back to 44100, which keeps the coefficient division finite.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    envelopeDb = -100.0f;
    updateCoefficients();
}

void Compressor::updateCoefficients() noexcept
{
    // Per-sample coefficient for a time constant of attackMs: 10 ms at 48000 Hz gives exp(-1/480),
    // about 0.9979.
    attackCoefficient = static_cast<float> (std::exp (-1.0 / (attackMs * 0.001 * sampleRate)));
    releaseCoefficient = static_cast<float> (std::exp (-1.0 / (releaseMs * 0.001 * sampleRate)));
}

void Compressor::setParameters (float threshold, float newRatio, float attack, float release, float makeup) noexcept
{
    thresholdDb = juce::jlimit (-60.0f, 0.0f, threshold);
    ratio = juce::jlimit (1.0f, 20.0f, newRatio);
    attackMs = juce::jlimit (0.1f, 200.0f, attack);
    releaseMs = juce::jlimit (5.0f, 1000.0f, release);
    makeupDb = juce::jlimit (-12.0f, 24.0f, makeup);
    // mix is set back to 1 (fully compressed) on every call.
    mix = 1.0f;
    updateCoefficients();
}

void Compressor::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() < 1)
        return;

    auto* l = buffer.getWritePointer (0);
    auto* r = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    const auto makeupGain = std::pow (10.0f, makeupDb / 20.0f);
    const auto slope = 1.0f - 1.0f / ratio;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto xL = sanitised (l[i]);
        const auto xR = r != nullptr ? sanitised (r[i]) : xL;
        // The offset keeps log10 finite; silence reads as -180 dB and is floored to -100.
        const auto level = std::max (std::abs (xL), std::abs (xR)) + 1.0e-9f;
        const auto levelDb = std::max (20.0f * std::log10 (level), -100.0f);
        // The attack coefficient is used while the level is above the envelope, the release
        // coefficient otherwise.
        const auto c = levelDb > envelopeDb ? attackCoefficient : releaseCoefficient;
        envelopeDb = (envelopeDb - levelDb) * c + levelDb;

        auto gain = 1.0f;
        if (envelopeDb > thresholdDb)
        {
            // Example: threshold -18, ratio 4, envelope -6: slope 0.75 gives -9 dB, a gain of
            // about 0.355.
            const auto gainDb = slope * (thresholdDb - envelopeDb);
            gain = gainDb <= -100.0f ? 0.0f : std::pow (10.0f, gainDb / 20.0f);
        }

        const auto g = gain * makeupGain;
        // Blends the dry and compressed signal by mix; at mix 1 this is g times x.
        l[i] = (g * xL - xL) * mix + xL;
        if (r != nullptr)
            r[i] = (g * xR - xR) * mix + xR;
    }
}
} // namespace fenro
