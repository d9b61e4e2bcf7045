#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace fenro
{
/**
    Stereo feedback delay (one circular line per channel, whole-sample delay) with a dry/wet mix.
    A mono buffer runs the left line and mirrors it into the right one. Non-finite input samples
    are taken as 0. prepare allocates (message thread, no block running); everything else is
    audio-thread safe and allocation-free.
*/
class DelayLine
{
public:
    /** Sizes both lines for up to maxSeconds at sampleRate (<= 0 means 44100) and clears them. */
    void prepare (double newSampleRate, double maxSeconds);

    /** Clears the lines and the write position. */
    void reset() noexcept;

    /** Delay in ms (at least 1), rounded to whole samples and limited to the line. */
    void setDelayMs (float ms) noexcept;

    /** Feedback 0..0.95 and mix 0..1 (both clamped). */
    void setFeedbackAndMix (float newFeedback, float newMix) noexcept;

    /** Delays channels 0 and 1 in place; further channels are untouched. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // State and settings (audio thread): rate in Hz, line length and delay in samples,
    // delay in ms, feedback 0..0.95, mix 0..1, the two lines.
    double sampleRate = 44100.0;
    int size = 0;
    int writeIndex = 0;
    int delaySamples = 1;
    float delayMs = 350.0f;
    float feedback = 0.35f;
    float mix = 0.3f;
    std::vector<float> left, right;
};
} // namespace fenro
