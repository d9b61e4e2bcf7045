/*
 * Maps envelope times to and from a 0..1 position on the node display's log scale, formats times
 * for the readout, and interpolates heights along straight curve segments. Both mappings use the
 * same span constant, so each inverts the other within the clamped range.
 */
#include "EnvelopeTime.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
namespace
{
    // The display's span: 8 s over 1 ms, as the log scale has always been written.
    constexpr double logSpan = 7999.9995;
}

float normalisedLogTime (float seconds) noexcept
{
    if (std::isnan (seconds))
        return 0.0f;

    // For example, 0.1 s gives ln 100 / ln logSpan ≈ 4.61 / 8.99 ≈ 0.51.
    const auto t = std::clamp (seconds, minEnvelopeTime, maxEnvelopeTime);
    return static_cast<float> (std::log (static_cast<double> (t) / static_cast<double> (minEnvelopeTime))
                               / std::log (logSpan));
}

float envelopeTimeAtLogPosition (float position) noexcept
{
    const auto p = std::isnan (position) ? 0.0f : std::clamp (position, 0.0f, 1.0f);
    return static_cast<float> (static_cast<double> (minEnvelopeTime) * std::pow (logSpan, static_cast<double> (p)));
}

juce::String formatEnvelopeTime (float seconds)
{
    if (seconds >= 1.0f)
        return juce::String (seconds, 2) + " s";

    return juce::String (seconds * 1000.0f, 0) + " ms";
}

float interpolateSegment (float x, juce::Point<float> p0, juce::Point<float> p1) noexcept
{
    // The 1e-6 floor keeps a vertical or reversed segment from dividing by zero. The clamp returns
    // an endpoint's height for any x outside the segment.
    const auto t = std::clamp ((x - p0.x) / std::max (p1.x - p0.x, 0.000001f), 0.0f, 1.0f);
    return p0.y + (p1.y - p0.y) * t;
}
} // namespace fenro
