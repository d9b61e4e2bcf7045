/*
 * Estimates the fundamental of one 4096-sample window with YIN. yinEstimateWindow skips quiet
 * windows and maps the frequency limits to a lag range. It feeds differenceFunction into
 * cumulativeMeanNormalise and finds the first dip with findThresholdDip. It may then move to a
 * deeper minimum near two or three times that lag, refines the lag with parabolicPeakOffset, and
 * grades confidence from d' at the chosen lag.
 */
#include "PitchDetector.h"

#include "CaptureSignal.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
namespace
{
    // A dip whose d' is already at or below this is kept without looking for a sub-octave minimum.
    constexpr float subOctaveCheckAbove = 0.05f;
    // d' at the chosen lag below 0.1 gives confidence 1, below 0.3 gives 0.5, and anything higher
    // gives no estimate.
    constexpr float fullConfidenceBelow = 0.1f;
    constexpr float halfConfidenceBelow = 0.3f;

    /** A lag bound from a rate ratio, clamped before the cast so that no rate or frequency
        (zero, huge, not a number) can overflow the conversion. */
    int lagFrom (double lag) noexcept
    {
        // Example: 48000 / 4000 = 12 passes through, an infinite ratio clamps to 4096, and NaN
        // becomes 0.
        return static_cast<int> (std::fmin (std::fmax (lag, 0.0), static_cast<double> (yinReadLength)));
    }
} // namespace

std::vector<float> differenceFunction (const float* x)
{
    // Loop over j outside and the lag inside: every lag keeps its own double sum in the same
    // order as the direct formula, and the inner loop has no dependency between lags.
    std::vector<double> sums (yinWindowSize + 1, 0.0);
    // The highest index read is x[2047 + 2048] = x[4095], and sums[0] is never added to, so d(0)
    // stays 0.
    for (int j = 0; j < yinWindowSize; ++j)
    {
        const double xj = x[j];
        const float* shifted = x + j;
        for (int tau = 1; tau <= yinWindowSize; ++tau)
        {
            const double diff = xj - static_cast<double> (shifted[tau]);
            sums[static_cast<size_t> (tau)] += diff * diff;
        }
    }

    std::vector<float> d (sums.size());
    for (size_t tau = 0; tau < sums.size(); ++tau)
        d[tau] = static_cast<float> (sums[tau]);
    return d;
}

std::vector<float> cumulativeMeanNormalise (const std::vector<float>& d)
{
    std::vector<float> dPrime (d.size(), 1.0f);
    double running = 0.0;
    for (size_t tau = 1; tau < d.size(); ++tau)
    {
        running += d[tau];
        // While every d so far is zero the entry keeps 1, with no division. Example: d(1) = 2 and
        // d(2) = 6 give d'(1) = 1 and d'(2) = 6 * 2 / 8 = 1.5.
        if (running > 0.0)
            dPrime[tau] = static_cast<float> (d[tau] * static_cast<double> (tau) / running);
    }
    return dPrime;
}

int findThresholdDip (const std::vector<float>& dPrime, int minLag, int endLag, float threshold) noexcept
{
    const int last = std::min (endLag, static_cast<int> (dPrime.size()) - 1);
    for (int tau = std::max (minLag, 0); tau <= last; ++tau)
    {
        if (dPrime[static_cast<size_t> (tau)] < threshold)
        {
            // Walks downhill while the next value is smaller, so the bottom of the dip is
            // returned, never beyond last.
            while (tau + 1 <= last && dPrime[static_cast<size_t> (tau + 1)] < dPrime[static_cast<size_t> (tau)])
                ++tau;
            return tau;
        }
    }
    return -1;
}

double parabolicPeakOffset (float a, float b, float c) noexcept
{
    const double den = static_cast<double> (a) + c - 2.0 * b;
    if (std::abs (den) < 1.0e-12)
        return 0.0;

    // Example: a = 1, b = 0, c = 3 give den = 4 and an offset of -0.25.
    const double offset = 0.5 * (static_cast<double> (a) - c) / den;
    return (offset >= -1.0 && offset <= 1.0) ? offset : 0.0;
}

PitchEstimate yinEstimateWindow (const PitchDetectorSettings& settings, const float* window, double sampleRate)
{
    if (window == nullptr || ! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        return {};

    if (rmsOf (window, yinWindowSize) < yinLevelGate)
        return {};

    // At 48000 Hz with the defaults, minLag = 12 and maxLag = 960.
    const int minLag = std::max (2, lagFrom (std::floor (sampleRate / settings.maxFrequency)));
    const int maxLag = std::min (yinWindowSize, lagFrom (std::ceil (sampleRate / settings.minFrequency)));
    if (minLag >= maxLag)
        return {};

    const auto dPrime = cumulativeMeanNormalise (differenceFunction (window));
    const auto at = [&dPrime] (int lag) { return dPrime[static_cast<size_t> (lag)]; };

    // Stopping at 2047 leaves lag best + 1 readable for the parabola.
    const int endLag = std::min (maxLag, yinWindowSize - 1);
    const int dip = findThresholdDip (dPrime, minLag, endLag, settings.threshold);
    if (dip < 0)
        return {};

    int best = dip;
    if (at (dip) > subOctaveCheckAbove)
    {
        for (int k = 2; k <= 3; ++k)
        {
            // Each multiple is compared with the first dip, not with an earlier replacement, so a
            // passing 3x lag overrides a 2x one.
            const int h = k * dip;
            if (h > maxLag || h >= yinWindowSize)
                break;

            int lowest = h;
            float m = at (h);
            for (int lag = std::max (h - 1, 2); lag <= std::min (h + 1, yinWindowSize - 1); ++lag)
            {
                if (at (lag) < m)
                {
                    m = at (lag);
                    lowest = lag;
                }
            }

            const bool localMinimum = at (lowest - 1) >= m && at (lowest + 1) >= m;
            // lowest stays within 2..2047, so both of its neighbours exist.
            if (localMinimum && m < 0.5f * at (dip))
                best = lowest;
        }
    }

    double tau = best;
    if (best > 0 && best < yinWindowSize)
        tau += parabolicPeakOffset (at (best - 1), at (best), at (best + 1));

    if (! (tau > 0.0))
        return {};

    const auto frequency = static_cast<float> (sampleRate / tau);
    if (frequency < 0.5f * settings.minFrequency || frequency > 2.0f * settings.maxFrequency)
        return {};

    const float quality = at (best);
    if (quality < fullConfidenceBelow)
        return { frequency, 1.0f };
    if (quality < halfConfidenceBelow)
        return { frequency, 0.5f };
    return {};
}
} // namespace fenro
