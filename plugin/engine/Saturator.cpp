/*
 * Applies the normalised tanh shaper with a dry/wet blend to every channel in place.
 */
#include "Saturator.h"

#include <cmath>

namespace fenro
{
void Saturator::setParameters (float newDrive, float newMix) noexcept
{
    drive = juce::jlimit (1.0f, 24.0f, newDrive);
    // Dividing by tanh(drive) maps an input of 1 to an output of 1. process reads this stored
    // value instead of computing it per sample.
    normaliser = std::tanh (drive);
    mix = juce::jlimit (0.0f, 1.0f, newMix);
}

void Saturator::process (juce::AudioBuffer<float>& buffer) const noexcept
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto x = samples[i];
            samples[i] = (std::tanh (x * drive) / normaliser - x) * mix + x;
        }
    }
}
} // namespace fenro
