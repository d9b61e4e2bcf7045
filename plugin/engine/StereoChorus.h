#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace fenro
{
/**
    Stereo chorus: one modulated delay line per channel with linear interpolation and feedback;
    a sine LFO sweeps the delay between base and base + depth, the right channel a quarter cycle
    ahead. Channels 0 and 1; non-finite input is taken as 0. prepare allocates; the rest is
    audio-thread safe and allocation-free.
*/
class StereoChorus
{
public:
    /** Sizes the lines for 50 ms at the rate (<= 0 means 44100) and clears everything. */
    void prepare (double newSampleRate);

    /** Clears the lines, the write positions and the LFO phase. */
    void reset() noexcept;

    /** Base delay 0.2..30 ms, depth 0..15 ms, rate 0.01..10 Hz, feedback -0.95..0.95, mix 0..1. */
    void setParameters (float baseMs, float newDepthMs, float newRateHz, float newFeedback, float newMix) noexcept;

    /** Processes channels 0 and 1 in place (nothing before prepare). */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // Lines, write positions, LFO phase (radians) and settings in ms, Hz (audio thread).
    double sampleRate = 44100.0;
    int bufferSize = 0, writeLeft = 0, writeRight = 0;
    std::vector<float> left, right;
    float lfoPhase = 0.0f, baseDelayMs = 7.0f, depthMs = 3.0f, rateHz = 0.6f, feedback = 0.2f, mix = 0.5f;
};
} // namespace fenro
