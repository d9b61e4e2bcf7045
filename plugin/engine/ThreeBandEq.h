#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace fenro
{
/**
    Three-band EQ: low shelf, peaking bell and high shelf in series, each an Audio EQ Cookbook
    biquad (direct form I, single precision), on at most the first two channels.
    The shelves use a fixed slope (2 sqrt(A) alpha = sqrt(A) sin(w0) / sqrt 2). Non-finite input,
    and a non-finite band output, are taken as 0. Audio thread, allocation-free.
*/
class ThreeBandEq
{
public:
    struct Coefficients
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    };

    struct BandState
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };

    /** Takes the rate (<= 0 means 44100), clears the states and computes the coefficients. */
    void prepare (double newSampleRate) noexcept;

    /** Clears every filter state. */
    void reset() noexcept;

    /** Shelves at 120 Hz and 8 kHz (at most 0.45 rate), bell frequency 20 Hz .. 0.45 rate,
        gains in dB. Marks the coefficients for recomputation. */
    void setParameters (float lowGainDb, float bellFrequency, float bellGainDb, float highGainDb) noexcept;

    /** Recomputes the three coefficient sets from the frequencies and gains; clears dirty. */
    void updateCoefficients() noexcept;

    /** Filters channels 0 and 1 in place; does nothing while every gain is within 0.01 dB. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // Settings (Hz, dB), coefficient sets and per-channel band states (audio thread).
    double sampleRate = 44100.0;
    float lowHz = 120.0f, lowDb = 0.0f, bellHz = 1000.0f, bellDb = 0.0f, bellQ = 1.0f, highHz = 8000.0f,
          highDb = 0.0f;
    bool dirty = true;
    Coefficients low, bell, high;
    BandState state[2][3];
};
} // namespace fenro
