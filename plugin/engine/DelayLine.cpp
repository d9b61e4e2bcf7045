/*
 * Keeps one circular float buffer per channel, `size` samples long, written at writeIndex and read
 * delaySamples behind it. prepare sizes both buffers and then re-derives delaySamples from the
 * stored millisecond delay, because the line length caps it. process walks the block one sample at
 * a time: it reads the delayed sample, writes input plus fed-back delay into the line, and
 * crossfades dry and delayed signal into the buffer.
 */
#include "DelayLine.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
void DelayLine::prepare (double newSampleRate, double maxSeconds)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    // For example, 48000 Hz and 1 s give 48000 samples; the minimum of 2 leaves room for the
    // shortest delay of one sample.
    size = std::max (2, static_cast<int> (std::ceil (sampleRate * maxSeconds)));
    left.assign (static_cast<size_t> (size), 0.0f);
    right.assign (static_cast<size_t> (size), 0.0f);
    writeIndex = 0;
    // The delay is converted to samples again for the new rate and size; a sample count from the
    // old rate could be longer than the new line.
    setDelayMs (delayMs);
}

void DelayLine::reset() noexcept
{
    std::fill (left.begin(), left.end(), 0.0f);
    std::fill (right.begin(), right.end(), 0.0f);
    writeIndex = 0;
}

void DelayLine::setDelayMs (float ms) noexcept
{
    delayMs = std::isfinite (ms) ? std::max (1.0f, ms) : 1.0f;
    // For example, 350 ms at 48000 Hz rounds to 16800 samples.
    const auto wanted = std::round (static_cast<double> (delayMs) * 0.001 * sampleRate);
    // The delay is capped at size - 1; before prepare, when size is 0, this still gives 1.
    const auto longest = std::max (size - 1, 1);
    delaySamples = wanted > 0.0 ? static_cast<int> (std::min (wanted, static_cast<double> (longest))) : 1;
}

void DelayLine::setFeedbackAndMix (float newFeedback, float newMix) noexcept
{
    feedback = juce::jlimit (0.0f, 0.95f, newFeedback);
    mix = juce::jlimit (0.0f, 1.0f, newMix);
}

void DelayLine::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (size < 2 || buffer.getNumChannels() < 1)
        return;

    auto* l = buffer.getWritePointer (0);
    auto* r = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    auto* lineL = left.data();
    auto* lineR = right.data();

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // Adding size before the modulo keeps the left operand non-negative: writeIndex 10, size
        // 48000 and delay 16800 give 31210.
        const auto readIndex = (writeIndex + size - delaySamples) % size;

        const auto xL = std::isfinite (l[i]) ? l[i] : 0.0f;
        const auto dL = lineL[readIndex];
        lineL[writeIndex] = dL * feedback + xL;
        // This is dry + mix × (wet - dry): mix 0 returns the input unchanged and mix 1 returns
        // only the delayed sample.
        l[i] = (dL - xL) * mix + xL;

        if (r != nullptr)
        {
            const auto xR = std::isfinite (r[i]) ? r[i] : 0.0f;
            const auto dR = lineR[readIndex];
            lineR[writeIndex] = dR * feedback + xR;
            r[i] = (dR - xR) * mix + xR;
        }
        else
        {
            // With no second channel, the right line takes a copy of what the left line just
            // stored, so both lines hold the same history.
            lineR[writeIndex] = lineL[writeIndex];
        }

        if (++writeIndex >= size)
            writeIndex = 0;
    }
}
} // namespace fenro
