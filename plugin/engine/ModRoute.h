#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace fenro
{
/** Most routes a route list holds (and a compiled table carries). */
constexpr int maxModRoutes = 24;

/**
    A modulation route as the user edits it and the state stores it: source and destination by
    their text IDs, a depth (the interface keeps it within -1..1; a depth read from a state is kept
    as stored) and an on/off flag. Message thread.
*/
struct ModRoute
{
    juce::String sourceId;
    juce::String destinationId;
    float depth = 0.0f;
    bool enabled = true;

    /** The depth as the window shows and edits it: `depth`, or 0 when that is not finite. */
    float finiteDepth() const noexcept { return std::isfinite (depth) ? depth : 0.0f; }
};
} // namespace fenro
