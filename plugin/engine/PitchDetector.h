#pragma once

#include <vector>

namespace fenro
{
/** Settings of the YIN pitch detector. */
struct PitchDetectorSettings
{
    float threshold = 0.15f;     ///< absolute threshold on the normalised difference
    float minFrequency = 50.0f;  ///< lowest fundamental searched, Hz
    float maxFrequency = 4000.0f; ///< highest fundamental searched, Hz
};

/** One window's estimate; {0, 0} means the window gave none. */
struct PitchEstimate
{
    float frequencyHz = 0.0f; ///< fundamental, Hz
    float confidence = 0.0f;  ///< 1, 0.5 or 0
};

/** Integration window of the detector; it reads twice as many samples (lags up to 2048). */
constexpr int yinWindowSize = 2048;
constexpr int yinReadLength = 2 * yinWindowSize;

/** Smallest RMS of a window's first 2048 samples that the detector analyses. */
constexpr float yinLevelGate = 1.0e-4f;

/**
    YIN fundamental estimate (de Cheveigne and Kawahara) of one window of 4096 samples:
    difference function over lags 1..2048 (direct sums in double), cumulative mean
    normalisation, the first dip below the absolute threshold within the lag range
    [sampleRate / maxFrequency, sampleRate / minFrequency], a sub-octave check at two and
    three times that lag, and parabolic refinement. Message thread; allocates.
*/
PitchEstimate yinEstimateWindow (const PitchDetectorSettings& settings, const float* window, double sampleRate);

/** d(tau) = sum_{j<2048} (x[j] - x[j+tau])^2 for tau = 0..2048 (d(0) = 0), accumulated in double
    for every lag, stored as float. Reads x[0..4096). */
std::vector<float> differenceFunction (const float* x);

/** d'(0) = 1; d'(tau) = d(tau) tau / sum_{k=1..tau} d(k), or 1 where that sum is not positive. */
std::vector<float> cumulativeMeanNormalise (const std::vector<float>& d);

/** First lag in minLag..endLag with d' below threshold, moved forward to the bottom of its dip;
    -1 when there is none. */
int findThresholdDip (const std::vector<float>& dPrime, int minLag, int endLag, float threshold) noexcept;

/** Vertex offset -1..1 of the parabola through (a, b, c) at lags -1, 0, +1; 0 when the parabola
    is flat or its vertex lies outside that span. */
double parabolicPeakOffset (float a, float b, float c) noexcept;
} // namespace fenro
