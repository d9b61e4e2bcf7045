#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace fenro
{
/**
    Normalised tanh waveshaper with a dry/wet mix: y = (tanh(x drive) / tanh(drive) - x) mix + x.
    Used as the global drive and as the rack's saturation. Non-finite input is not filtered
    (NaN stays NaN; the output stage removes it). Audio thread.
*/
class Saturator
{
public:
    /** Drive 1..24 (clamped) and mix 0..1 (clamped); computes the normaliser. */
    void setParameters (float newDrive, float newMix) noexcept;

    /** Shapes every sample of every channel in place. */
    void process (juce::AudioBuffer<float>& buffer) const noexcept;

    // Current settings (audio thread): drive 1..24, tanh(drive), mix 0..1.
    float drive = 2.0f;
    float normaliser = 0.96402758f; // tanh(2)
    float mix = 1.0f;
};
} // namespace fenro
