#pragma once

#include "ModRoute.h"

#include <vector>

namespace fenro
{
/**
    The processor's editable routes, in order, at most maxModRoutes: a vector of ModRoute with the
    two edits every route change of the window goes through. Message thread only; after a change
    the caller publishes the list with publishModRoutes.
*/
class ModRouteList : public std::vector<ModRoute>
{
public:
    using std::vector<ModRoute>::vector;

    /** Index of the first route whose source and destination IDs are exactly these, or -1. */
    int indexOf (const juce::String& sourceId, const juce::String& destinationId) const noexcept;

    /** Where the route {sourceId, destinationId} that was at `expectedIndex` is now: `expectedIndex`
        when the route there still has these IDs, else the first route that has them, else -1 (the
        route is gone). For edits whose index was taken before the list may have changed. */
    int locate (int expectedIndex, const juce::String& sourceId, const juce::String& destinationId) const noexcept;

    /** When a route with exactly this source and destination exists (the first in list order), it
        is enabled, takes `depth` (stored as given, not clamped) and its index is returned, whatever
        the list's size. Otherwise, with maxModRoutes routes already held, nothing changes and -1 is
        returned; else {sourceId, destinationId, depth, enabled} is appended and its index returned. */
    int addOrUpdate (const juce::String& sourceId, const juce::String& destinationId, float depth);

    /** Erases the route at `index`, keeping the others in order; an index outside the list is ignored. */
    void remove (int index);
};
} // namespace fenro
