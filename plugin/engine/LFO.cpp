/*
 * Implements a block-rate LFO. advance moves the phase by numSamples times the increment and
 * computes one output for the whole block. That output comes from the custom table when it is
 * enabled and valid, otherwise from a fresh random value per cycle for sample-and-hold, otherwise
 * from lfoShapeValue. prepare sets the rate and recomputes the increment, so it must run before
 * advance. getLfoRateHz turns a tempo-sync index and a tempo into a rate in Hz.
 */
#include "LFO.h"

#include "UsableSampleRate.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
namespace
{
    constexpr float minRate = 0.01f;
    constexpr float maxRate = 50.0f;
    constexpr double twoPi = 6.283185307179586476925286766559;

    double fraction (double x) noexcept { return x - std::floor (x); }
}

void LFO::prepare (double newSampleRate) noexcept
{
    sampleRate = usableSampleRate (newSampleRate);
    // The stored rate is reapplied so that the increment matches the new sample rate.
    setRate (rate);

    // Whatever an earlier run left behind, the next block starts from finite state.
    if (! std::isfinite (phase) || ! std::isfinite (output) || ! std::isfinite (heldValue))
    {
        phase = 0.0;
        output = 0.0f;
        heldValue = 0.0f;
        completedCycles = 0;
        lastCycle = -1;
    }
}

void LFO::reset() noexcept
{
    // heldValue and the cycle counters are kept, so a sample-and-hold value persists until the
    // next cycle change.
    phase = 0.0;
    output = 0.0f;
}

void LFO::setRate (float hz) noexcept
{
    // NaN keeps the previous rate, and other values are clamped, so 100 Hz becomes 50 Hz. The
    // increment is then recomputed from whatever rate resulted.
    if (! std::isnan (hz))
        rate = std::max (minRate, std::min (maxRate, hz));
    increment = rate / sampleRate;
}

float LFO::wrapPhaseOffset (float x) noexcept
{
    const auto f = x - std::floor (x);
    // NaN or infinite input yields a NaN f and returns 0. So does a tiny negative x such as
    // -1e-9f, whose fraction rounds up to exactly 1.0f.
    return (f >= 0.0f && f < 1.0f) ? f : 0.0f;
}

void LFO::setCustomTable (const float* table) noexcept
{
    if (table == nullptr)
    {
        customValid = false;
        return;
    }

    for (int i = 0; i < customTableSize; ++i)
    {
        const auto v = table[i];
        // Non-finite entries become 0 and finite ones are clamped to -1..1, so lookups always
        // return finite values in range.
        customTable[static_cast<size_t> (i)] = std::isfinite (v) ? std::clamp (v, -1.0f, 1.0f) : 0.0f;
    }
    customValid = true;
}

float LFO::readCustomTable (const std::array<float, customTableSize>& table, float p) noexcept
{
    // Linear interpolation in a periodic table of customTableSize entries.
    const auto a = (p - std::floor (p)) * static_cast<float> (customTableSize);
    // An infinite or NaN phase gives a non-finite a, and the first entry is returned.
    if (! std::isfinite (a))
        return table[0];

    // Example: a = 3.25 gives i = 3, j = 4 and t = 0.25, so the result is a quarter of the way
    // from table[3] to table[4]. The mask wraps j back to the first entry after the last.
    const auto i = static_cast<int> (a) & (customTableSize - 1);
    const auto j = (i + 1) & (customTableSize - 1);
    const auto t = a - std::floor (a);
    return table[static_cast<size_t> (i)] + t * (table[static_cast<size_t> (j)] - table[static_cast<size_t> (i)]);
}

float LFO::nextRandom() noexcept
{
    // 32-bit xorshift (13, 17, 5), mapped to -1..1.
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    // A state of 0 maps to -1, and the largest 32-bit state maps to just under 1.
    return static_cast<float> (static_cast<double> (randomState) * (1.0 / 2147483648.0) - 1.0);
}

void LFO::advance (int numSamples) noexcept
{
    // Zero or negative counts leave both the phase and the output unchanged.
    if (numSamples < 1)
        return;

    phase += numSamples * increment;
    if (phase >= 1.0)
    {
        // Example: a phase of 0.9 plus an advance of 0.25 gives 1.15. One completed cycle is
        // counted, and the phase becomes 0.15.
        completedCycles += static_cast<int64_t> (std::floor (phase));
        phase = std::fmod (phase, 1.0);
    }

    const auto shifted = static_cast<double> (phaseOffset) + phase;
    const auto p = static_cast<float> (fraction (shifted));

    if (customEnabled && customValid)
    {
        output = lookupCustomTable (p);
    }
    else if (shape == sampleAndHold)
    {
        // A new value each time frac(offset + phase) wraps into a new cycle, and at the first step.
        const auto cycle = completedCycles + static_cast<int64_t> (std::floor (shifted));
        if (cycle != lastCycle)
        {
            heldValue = nextRandom();
            lastCycle = cycle;
        }
        output = heldValue;
    }
    else
    {
        output = lfoShapeValue (*this, p);
    }
}

float LFO::valueAtPhase (float x) const noexcept
{
    const auto p = static_cast<float> (fraction (static_cast<double> (phaseOffset) + x));
    // Sample-and-hold without a custom table reports the held value, not the fixed stepped pattern
    // lfoShapeValue gives for that shape.
    if (! (customEnabled && customValid) && shape == sampleAndHold)
        return heldValue;
    return lfoShapeValue (*this, p);
}

float lfoShapeValue (const LFO& lfo, float p) noexcept
{
    if (lfo.customEnabled && lfo.customValid)
        return lfo.lookupCustomTable (p);

    switch (lfo.shape)
    {
        case LFO::sine:          return static_cast<float> (std::sin (twoPi * static_cast<double> (p)));
        case LFO::triangle:      return 1.0f - 4.0f * std::abs (p - 0.5f);
        case LFO::saw:           return 2.0f * p - 1.0f;
        case LFO::square:        return p < 0.5f ? 1.0f : -1.0f;
        case LFO::rampDown:      return 1.0f - 2.0f * p;
        // A fixed pattern of eight alternating steps per cycle. For example, p = 0.1 gives 0.8,
        // which is below 1, so 0.5; p = 0.2 gives 1.6, so -0.5.
        case LFO::sampleAndHold: return std::fmod (8.0f * p, 2.0f) < 1.0f ? 0.5f : -0.5f;
        default:                 return 0.0f;
    }
}

// Entry 0 is never read: getLfoRateHz uses only indices 1 to 13, and anything else falls back to
// the free rate.
const std::array<double, 14> lfoSyncBeats { 0.0, 32.0, 16.0, 8.0, 4.0, 2.0, 4.0 / 3.0, 1.0, 2.0 / 3.0,
                                            0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125 };

double getLfoRateHz (float syncValue, float rateValue, double bpm) noexcept
{
    // The sync value is truncated to an index, so 7.9 uses index 7. At 120 bpm, index 7 (1 beat)
    // gives 2 Hz, and index 1 (32 beats) gives 0.0625 Hz.
    if (syncValue >= 1.0f && syncValue < 14.0f)
        return bpm / 60.0 / lfoSyncBeats[static_cast<size_t> (syncValue)];
    return rateValue;
}
} // namespace fenro
