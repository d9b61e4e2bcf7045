#pragma once

#include "ModMatrixRoute.h"
#include "ModRouteList.h"
#include "VersionedTable.h"

#include <array>
#include <cstdint>

namespace fenro
{
/**
    The compiled route table that the processor's LFO matrix and every voice read: up to
    maxModRoutes index-based routes, their count, and the version that each publish increments.

    The message thread compiles the route list into it with publishModRoutes; audio-thread
    readers call copyIfChanged once per block (processor) or render call (voice) with the
    version they saw last (-1 at start) and rebuild their matrix when it returns true. A copy
    never mixes entries of two publishes (see VersionedTable).
*/
class CompiledModRoutes
{
public:
    using Routes = std::array<ModMatrixRoute, maxModRoutes>;

    /** Replaces the table by the first `count` entries of `routes` (count clamped to
        0..maxModRoutes; non-finite depths become 0) and increments the version. Message thread. */
    void publish (const Routes& routes, int count) noexcept;

    /** When the version differs from versionSeen: copies the routes and their count, sets
        versionSeen and returns true. Otherwise, or when a publish overlapped the copy, returns
        false and leaves everything untouched. Entries from `count` on are default routes.
        Audio thread; wait-free, no allocation. */
    bool copyIfChanged (int& versionSeen, Routes& routes, int& count) const noexcept;

    /** The route generation: number of publishes so far, 0 at construction (an empty table). Any thread. */
    int getVersion() const noexcept { return table.getVersion(); }

private:
    // Word 0 holds the count, words 1.. the routes packed as source | destination << 8 |
    // enabled << 16 | depth bits << 32.
    VersionedTable<uint64_t, maxModRoutes + 1> table;
};

/**
    Compiles `modRoutes` into `compiledModRoutes`: each route whose source and destination IDs
    both name a row of the modulation tables becomes {source index, destination index, depth,
    enabled}, in list order, up to maxModRoutes; routes naming unknown IDs are skipped. A
    non-finite depth is compiled as 0. The version is incremented after the table is complete,
    also for an empty list. Message thread.
*/
void publishModRoutes (CompiledModRoutes& compiledModRoutes, const ModRouteList& modRoutes);
} // namespace fenro
