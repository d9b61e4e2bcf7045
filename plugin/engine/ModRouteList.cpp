/*
 * Route look-ups and edits on top of std::vector, matching routes by the exact pair of source and
 * destination IDs. addOrUpdate folds a repeated pair into the existing route, and appends only
 * below maxModRoutes. remove shifts later routes down, so an index held elsewhere can go stale;
 * locate finds the route again by its IDs.
 */
#include "ModRouteList.h"

namespace fenro
{
// Linear scan in list order; with repeated pairs only the first is found.
int ModRouteList::indexOf (const juce::String& sourceId, const juce::String& destinationId) const noexcept
{
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i].sourceId == sourceId && (*this)[i].destinationId == destinationId)
            return (int) i;

    return -1;
}

int ModRouteList::locate (int expectedIndex, const juce::String& sourceId,
                          const juce::String& destinationId) const noexcept
{
    // Bounds checked before the route at expectedIndex is read.
    if (expectedIndex >= 0 && expectedIndex < (int) size())
    {
        const auto& route = (*this)[(size_t) expectedIndex];
        if (route.sourceId == sourceId && route.destinationId == destinationId)
            return expectedIndex;
    }

    return indexOf (sourceId, destinationId);
}

int ModRouteList::addOrUpdate (const juce::String& sourceId, const juce::String& destinationId, float depth)
{
    // An existing pair is updated even when the list is full.
    if (const auto existing = indexOf (sourceId, destinationId); existing >= 0)
    {
        auto& route = (*this)[(size_t) existing];
        route.enabled = true;
        route.depth = depth;
        return existing;
    }

    if ((int) size() >= maxModRoutes)
        return -1;

    push_back ({ sourceId, destinationId, depth, true });
    return (int) size() - 1;
}

// An out-of-range index leaves the list unchanged.
void ModRouteList::remove (int index)
{
    if (index < 0 || index >= (int) size())
        return;

    erase (begin() + index);
}
} // namespace fenro
