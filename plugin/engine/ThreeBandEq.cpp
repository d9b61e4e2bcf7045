/*
 * Runs the three EQ bands sample by sample. setParameters stores clamped frequencies and gains and
 * marks the coefficients dirty; the next process call that is not flat recomputes them, then feeds
 * each sample of channels 0 and 1 through the low shelf, the bell and the high shelf in turn. Each
 * band keeps its own history per channel. prepare sets the rate, clears the states and builds the
 * first coefficients.
 */
#include "ThreeBandEq.h"

#include <cmath>

namespace fenro
{
namespace
{
    // Divides by a0 so the stored set has a leading output coefficient of 1, which tick relies on.
    ThreeBandEq::Coefficients normalised (float b0, float b1, float b2, float a0, float a1, float a2) noexcept
    {
        return { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
    }

    // Angular frequency per sample, e.g. 1000 Hz at 48000 Hz gives 2 pi / 48, about 0.1309 rad.
    float omega (float frequency, double sampleRate) noexcept
    {
        return static_cast<float> (juce::MathConstants<double>::twoPi * frequency / sampleRate);
    }

    float tick (const ThreeBandEq::Coefficients& c, ThreeBandEq::BandState& s, float x) noexcept
    {
        auto y = c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 - c.a1 * s.y1 - c.a2 * s.y2;
        if (! std::isfinite (y))
            y = 0.0f;
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        return y;
    }
} // namespace

void ThreeBandEq::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    reset();
    updateCoefficients();
}

void ThreeBandEq::reset() noexcept
{
    for (auto& channel : state)
        for (auto& band : channel)
            band = {};
}

void ThreeBandEq::setParameters (float lowGainDb, float bellFrequency, float bellGainDb, float highGainDb) noexcept
{
    // The 0.45 ceiling keeps every centre below Nyquist; at an 8000 Hz rate the top is 3600 Hz, so
    // the high shelf moves from 8000 to 3600 Hz.
    const auto top = static_cast<float> (0.45 * sampleRate);
    lowHz = std::min (top, 120.0f);
    lowDb = lowGainDb;
    bellHz = bellFrequency < 20.0f ? 20.0f : std::min (bellFrequency, top);
    bellDb = bellGainDb;
    bellQ = 1.0f;
    highHz = std::min (top, 8000.0f);
    highDb = highGainDb;
    dirty = true;
}

void ThreeBandEq::updateCoefficients() noexcept
{
    const auto rootTwo = std::sqrt (2.0f);

    {
        const auto w0 = omega (lowHz, sampleRate);
        // A is the square root of the linear gain: +6 dB gives 10^(6/40), about 1.413.
        const auto A = std::pow (10.0f, lowDb / 40.0f);
        const auto cosW = std::cos (w0);
        const auto t = std::sqrt (A) * std::sin (w0) / rootTwo;
        low = normalised (A * ((A + 1) - (A - 1) * cosW + t), 2 * A * ((A - 1) - (A + 1) * cosW),
                          A * ((A + 1) - (A - 1) * cosW - t), (A + 1) + (A - 1) * cosW + t,
                          -2 * ((A - 1) + (A + 1) * cosW), (A + 1) + (A - 1) * cosW - t);
    }
    {
        const auto w0 = omega (bellHz, sampleRate);
        const auto A = std::pow (10.0f, bellDb / 40.0f);
        const auto cosW = std::cos (w0);
        // With Q 1, alpha is sin(w0)/2. At 0 dB A is 1, the numerator equals the denominator and
        // the bell passes the signal unchanged.
        const auto alpha = std::sin (w0) / (2.0f * bellQ);
        bell = normalised (1 + alpha * A, -2 * cosW, 1 - alpha * A, 1 + alpha / A, -2 * cosW, 1 - alpha / A);
    }
    {
        const auto w0 = omega (highHz, sampleRate);
        const auto A = std::pow (10.0f, highDb / 40.0f);
        const auto cosW = std::cos (w0);
        const auto t = std::sqrt (A) * std::sin (w0) / rootTwo;
        high = normalised (A * ((A + 1) + (A - 1) * cosW + t), -2 * A * ((A - 1) + (A + 1) * cosW),
                           A * ((A + 1) + (A - 1) * cosW - t), (A + 1) - (A - 1) * cosW + t,
                           2 * ((A - 1) - (A + 1) * cosW), (A + 1) - (A - 1) * cosW - t);
    }
    dirty = false;
}

void ThreeBandEq::process (juce::AudioBuffer<float>& buffer) noexcept
{
    // While flat, the states are left untouched, so a later non-flat call resumes from the old
    // history.
    constexpr float flat = 0.01f;
    if (! (std::abs (lowDb) > flat || std::abs (bellDb) > flat || std::abs (highDb) > flat))
        return;

    // Recomputes only after setParameters has marked a change.
    if (dirty)
        updateCoefficients();

    // Only two channels have state; any further channels pass through unchanged.
    const auto numChannels = std::min (2, buffer.getNumChannels());
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);
        auto* bands = state[ch];
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // Non-finite input enters the chain as 0.
            const auto x = std::isfinite (samples[i]) ? samples[i] : 0.0f;
            samples[i] = tick (high, bands[2], tick (bell, bands[1], tick (low, bands[0], x)));
        }
    }
}
} // namespace fenro
