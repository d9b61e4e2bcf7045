#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

namespace fenro
{
/** Shortest and longest envelope time in seconds, the ends of the node display's log scale. */
inline constexpr float minEnvelopeTime = 0.001f;
inline constexpr float maxEnvelopeTime = 8.0f;

/** A time's position 0..1 on the envelope display's log scale: ln (t / 0.001) / ln (7999.9995) with
    t clamped to 0.001..8 s (8 s gives 1). A NaN time counts as the shortest (0). Any thread. */
float normalisedLogTime (float seconds) noexcept;

/** The inverse of normalisedLogTime: 0.001 x 7999.9995^clamp (position, 0, 1) seconds. A NaN
    position gives the shortest time. Any thread. */
float envelopeTimeAtLogPosition (float position) noexcept;

/** A time for the readout: "1.50 s" from one second up, else milliseconds with up to six
    significant digits and no trailing zeros ("250 ms", "12.3 ms"). Any thread. */
juce::String formatEnvelopeTime (float seconds);

/** The height at x on the straight segment p0 -> p1: p0.y + (p1.y - p0.y) x clamp ((x - p0.x) /
    max (p1.x - p0.x, 1e-6), 0, 1). Any thread. */
float interpolateSegment (float x, juce::Point<float> p0, juce::Point<float> p1) noexcept;
} // namespace fenro
