#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace fenro
{
/**
    Waveshaping distortion with four curves on drive x input: 0 soft clip (tanh), 1 hard clip,
    2 sine fold (asin(sin(v pi/2)) 2/pi), 3 bit crush (tanh quantised to 2^bitDepth - 1 steps);
    dry/wet mix. Every channel; non-finite input is taken as 0. Audio thread, allocation-free.
*/
class Distortion
{
public:
    /** Mode 0..3, drive 1..50, mix 0..1 (each clamped). */
    void setParameters (int newMode, float newDrive, float newMix) noexcept;

    /** Distorts every channel in place. */
    void process (juce::AudioBuffer<float>& buffer) const noexcept;

    // Current settings (audio thread); the bit depth of the crusher is fixed at 8.
    int mode = 0;
    float drive = 2.0f;
    float mix = 0.5f;
    float bitDepth = 8.0f;
};
} // namespace fenro
