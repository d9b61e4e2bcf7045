#pragma once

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
} // namespace fenro
