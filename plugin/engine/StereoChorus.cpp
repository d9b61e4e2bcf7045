/*
 * Runs a chorus with one modulated delay line per channel. prepare sizes two circular buffers and
 * must run first: until then bufferSize is 0 and process returns at once. setParameters clamps the
 * settings. process advances one sine LFO per sample, turns it into a delay for each channel (the
 * right a quarter cycle ahead) and passes each sample through runLine, which reads, writes and
 * mixes in one step.
 */
#include "StereoChorus.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
namespace
{
    /** One sample through a modulated line: interpolated read, feedback write, mix. */
    float runLine (float* line, int size, int& write, float delay, float feedback, float mix, float input) noexcept
    {
        const auto x = std::isfinite (input) ? input : 0.0f;
        // The read point is `delay` samples behind the write index; the loop wraps a negative
        // position back into the buffer.
        auto q = static_cast<float> (write) - delay;
        while (q < 0.0f)
            q += static_cast<float> (size);
        auto i = static_cast<int> (q);
        const auto f = q - static_cast<float> (i);
        // A q that reaches size after the float addition maps back to index 0.
        if (i >= size)
            i -= size;
        const auto next = i + 1 < size ? i + 1 : 0;
        // Linear interpolation: q = 10.25 reads 0.75 x line[10] + 0.25 x line[11].
        const auto d = (1.0f - f) * line[i] + f * line[next];
        // The line stores the delayed sample times feedback plus the dry input, so the repeats
        // recirculate; setParameters keeps feedback inside -0.95..0.95.
        line[write] = d * feedback + x;
        if (++write >= size)
            write = 0;
        // mix 0 returns the dry input, mix 1 only the delayed signal.
        return (d - x) * mix + x;
    }
} // namespace

void StereoChorus::prepare (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    // At 48000 Hz this is ceil(2400) + 4 = 2404 samples.
    bufferSize = static_cast<int> (std::ceil (0.05 * sampleRate)) + 4;
    left.assign (static_cast<size_t> (bufferSize), 0.0f);
    right.assign (static_cast<size_t> (bufferSize), 0.0f);
    writeLeft = writeRight = 0;
    lfoPhase = 0.0f;
}

void StereoChorus::reset() noexcept
{
    std::fill (left.begin(), left.end(), 0.0f);
    std::fill (right.begin(), right.end(), 0.0f);
    writeLeft = writeRight = 0;
    lfoPhase = 0.0f;
}

void StereoChorus::setParameters (float baseMs, float newDepthMs, float newRateHz, float newFeedback,
                                  float newMix) noexcept
{
    baseDelayMs = juce::jlimit (0.2f, 30.0f, baseMs);
    depthMs = juce::jlimit (0.0f, 15.0f, newDepthMs);
    rateHz = juce::jlimit (0.01f, 10.0f, newRateHz);
    feedback = juce::jlimit (-0.95f, 0.95f, newFeedback);
    mix = juce::jlimit (0.0f, 1.0f, newMix);
}

void StereoChorus::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (bufferSize < 4 || buffer.getNumChannels() < 1)
        return;

    constexpr auto twoPi = juce::MathConstants<float>::twoPi;
    constexpr auto halfPi = juce::MathConstants<float>::halfPi;
    // At 0.6 Hz and 48000 Hz the phase moves about 7.85e-5 radians per sample.
    const auto phaseStep = static_cast<float> (twoPi * rateHz / sampleRate);
    const auto samplesPerMs = static_cast<float> (0.001 * sampleRate);
    // Capping the delay two samples short of the buffer keeps both interpolated taps off the slot
    // about to be written.
    const auto longest = static_cast<float> (bufferSize - 2);

    auto* l = buffer.getWritePointer (0);
    auto* r = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto sL = std::sin (lfoPhase);
        const auto sR = std::sin (lfoPhase + halfPi);
        lfoPhase += phaseStep;
        if (lfoPhase > twoPi)
            lfoPhase -= twoPi;

        // The sine sweeps from base to base + depth: with base 7 ms and depth 3 ms the delay runs
        // 7..10 ms, at 48000 Hz 336..480 samples.
        const auto delayL = juce::jlimit (1.0f, longest, (depthMs * 0.5f * (sL + 1.0f) + baseDelayMs) * samplesPerMs);
        l[i] = runLine (left.data(), bufferSize, writeLeft, delayL, feedback, mix, l[i]);

        if (r != nullptr)
        {
            const auto delayR = juce::jlimit (1.0f, longest, (depthMs * 0.5f * (sR + 1.0f) + baseDelayMs) * samplesPerMs);
            r[i] = runLine (right.data(), bufferSize, writeRight, delayR, feedback, mix, r[i]);
        }
    }
}
} // namespace fenro
