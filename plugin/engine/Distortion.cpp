/*
 * Shapes each sample of every channel with one of four curves applied to drive × input, then
 * crossfades the result with the dry sample by mix.
 */
#include "Distortion.h"

#include <cmath>

namespace fenro
{
void Distortion::setParameters (int newMode, float newDrive, float newMix) noexcept
{
    mode = juce::jlimit (0, 3, newMode);
    drive = juce::jlimit (1.0f, 50.0f, newDrive);
    mix = juce::jlimit (0.0f, 1.0f, newMix);
}

void Distortion::process (juce::AudioBuffer<float>& buffer) const noexcept
{
    constexpr auto halfPi = juce::MathConstants<float>::halfPi;
    constexpr auto twoOverPi = 2.0f / juce::MathConstants<float>::pi;
    // With bitDepth 8 this gives 255 steps for each sign.
    const auto levels = std::pow (2.0f, bitDepth) - 1.0f;

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto x = std::isfinite (samples[i]) ? samples[i] : 0.0f;
            const auto v = x * drive;
            float e;
            switch (mode)
            {
                case 0:  e = std::tanh (v); break;
                case 1:  e = juce::jlimit (-1.0f, 1.0f, v); break;
                // Folds instead of clipping: v = 1.5 gives asin(sin(0.75π)) = π/4, so the output
                // is 0.5.
                case 2:  e = std::asin (std::sin (v * halfPi)) * twoOverPi; break;
                // tanh is rounded to a multiple of 1/levels, which is 1/255 at 8 bits.
                default: e = std::round (juce::jlimit (-1.0f, 1.0f, std::tanh (v)) * levels) / levels; break;
            }
            // A mix of 0 leaves x unchanged, and a mix of 1 gives the shaped value alone.
            samples[i] = (e - x) * mix + x;
        }
    }
}
} // namespace fenro
