#pragma once

#include "PitchDetector.h"

#include <cmath>

namespace fenro
{
/** Highest sample rate, in Hz, that the capture engine sizes memory for. A file header or a
    host may claim any rate; above this one the claim is not believed when sizing buffers. */
constexpr double maxCaptureSampleRate = 384000.0;

/** Longest sound, in seconds, that the capture engine keeps or analyses. */
constexpr double maxCaptureSeconds = 10.0;

/** Most samples per channel kept for a sound recorded at sampleRate: 10 s at that rate, where a
    rate that is not a positive finite number counts as 44100 Hz and a rate above
    maxCaptureSampleRate counts as that maximum. Always 1..3840000. Any thread. */
inline int captureSampleLimit (double sampleRate) noexcept
{
    double rate = std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : 44100.0;
    rate = rate < maxCaptureSampleRate ? rate : maxCaptureSampleRate;
    const auto limit = static_cast<int> (std::ceil (rate * maxCaptureSeconds));
    return limit > 0 ? limit : 1;
}

/** Whether a recording that holds `recorded` samples of the `requested` it was armed for is too
    short to analyse: it was stopped before it filled and holds fewer samples than the pitch
    detector reads for one window (yinReadLength), none included. Such a recording is dropped and
    the stored capture stays as it was; a recording that filled is always analysed. Any thread. */
inline bool isTooShortToAnalyse (int recorded, int requested) noexcept
{
    return recorded < requested && recorded < yinReadLength;
}
} // namespace fenro
