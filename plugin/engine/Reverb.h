#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace fenro
{
/**
    Schroeder/Moorer reverb: per channel four parallel low-pass-feedback comb filters followed by
    two series all-pass filters, the right lines 23 samples (at 44.1 kHz) longer than the left;
    stereo width and dry/wet mix. Channels 0 and 1 (a mono buffer runs the left network only).
    Non-finite input is taken as 0. prepare allocates; the rest is audio-thread safe.
*/
class Reverb
{
public:
    struct CombFilter
    {
        std::vector<float> buffer;
        int position = 0;
        float store = 0.0f;
    };

    struct AllPassFilter
    {
        std::vector<float> buffer;
        int position = 0;
    };

    /** Sizes every line for the rate (<= 0 means 44100) and clears them. */
    void prepare (double newSampleRate);

    /** Clears every line, position and comb store. */
    void reset() noexcept;

    /** Size, damping, width and mix, each 0..1 (clamped). */
    void setParameters (float newSize, float newDamp, float newWidth, float newMix) noexcept;

    /** Reverberates channels 0 and 1 in place (nothing before prepare). */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // Settings 0..1 and the lines (audio thread).
    double sampleRate = 44100.0;
    float size = 0.6f, damp = 0.5f, width = 1.0f, mix = 0.25f;
    CombFilter combs[8];        // 0..3 left, 4..7 right
    AllPassFilter allPasses[4]; // 0..1 left, 2..3 right
};
} // namespace fenro
