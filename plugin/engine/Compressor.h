#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace fenro
{
/**
    Stereo-linked feed-forward compressor: peak level in dB, one-pole attack/release smoothing of
    the level in the dB domain, hard-knee gain computer, makeup gain. Channels 0 and 1; a mono
    buffer is its own side chain. Non-finite input is taken as 0. Audio thread, allocation-free.
*/
class Compressor
{
public:
    /** Takes the rate (<= 0 means 44100), resets the envelope and computes the coefficients. */
    void prepare (double newSampleRate) noexcept;

    /** Envelope back to -100 dB. */
    void reset() noexcept { envelopeDb = -100.0f; }

    /** Threshold -60..0 dB, ratio 1..20, attack 0.1..200 ms, release 5..1000 ms,
        makeup -12..24 dB (each clamped); recomputes the smoothing coefficients. */
    void setParameters (float threshold, float newRatio, float attack, float release, float makeup) noexcept;

    /** Compresses channels 0 and 1 in place. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // Settings (dB, ms), level envelope in dB and smoothing coefficients (audio thread).
    double sampleRate = 44100.0;
    float thresholdDb = -18.0f, ratio = 4.0f, attackMs = 10.0f, releaseMs = 100.0f, makeupDb = 0.0f, mix = 1.0f,
          envelopeDb = -100.0f, attackCoefficient = 0.0f, releaseCoefficient = 0.0f;

private:
    void updateCoefficients() noexcept;
};
} // namespace fenro
