/*
 * Finishes a block in place: scales by the master gain, soft-limits every sample of every channel
 * and tracks the largest magnitude after limiting, so the returned peak is at most 1.
 */
#include "OutputStage.h"

namespace fenro::OutputStage
{
float finishBlock (juce::AudioBuffer<float>& buffer, float masterGainDecibels) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    if (numSamples <= 0 || buffer.getNumChannels() <= 0)
        return 0.0f;

    buffer.applyGain (gainForDecibels (masterGainDecibels));

    float peak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);
        for (int i = 0; i < numSamples; ++i)
        {
            samples[i] = softLimit (samples[i]);
            peak = std::max (peak, std::abs (samples[i]));
        }
    }
    return peak;
}
} // namespace fenro::OutputStage
