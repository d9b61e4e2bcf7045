/*
 * Compiles the route list into a fixed table of 64-bit words for the audio thread.
 * publishModRoutes turns IDs into indices and calls publish. publish puts the count in word 0 and
 * each packed route after it, then publishes all the words at once. copyIfChanged takes a complete
 * set of words from VersionedTable, clamps the count again and unpacks the routes below it.
 */
#include "CompiledModRoutes.h"

#include "ModDestinationInfo.h"
#include "ModSourceInfo.h"

#include <cmath>
#include <cstring>

namespace fenro
{
namespace
{
    float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }

    uint64_t pack (const ModMatrixRoute& route) noexcept
    {
        // The depth is stored as its float bit pattern. A non-finite depth becomes 0 first, so the
        // bits always decode to a finite value.
        const auto depth = finiteOrZero (route.depth);
        uint32_t depthBits = 0;
        std::memcpy (&depthBits, &depth, sizeof (depthBits));
        // Bit 16 holds enabled and bits 32..63 the depth; unpack reads 8 bits each for source and
        // destination. Example: source 2, destination 5, enabled gives a low part of 0x10502.
        return static_cast<uint64_t> (route.source)
               | (static_cast<uint64_t> (route.destination) << 8)
               | (static_cast<uint64_t> (route.enabled ? 1u : 0u) << 16)
               | (static_cast<uint64_t> (depthBits) << 32);
    }

    ModMatrixRoute unpack (uint64_t word) noexcept
    {
        const auto depthBits = static_cast<uint32_t> (word >> 32);
        float depth = 0.0f;
        std::memcpy (&depth, &depthBits, sizeof (depth));

        ModMatrixRoute route;
        route.source = static_cast<uint8_t> (word & 0xffu);
        route.destination = static_cast<uint8_t> ((word >> 8) & 0xffu);
        route.enabled = ((word >> 16) & 1u) != 0;
        // The depth is checked again on the reading side.
        route.depth = finiteOrZero (depth);
        return route;
    }
}

void CompiledModRoutes::publish (const Routes& routes, int count) noexcept
{
    decltype (table)::Words words {};
    // Only the count is clamped. All maxModRoutes entries are packed, including those past the
    // count.
    words[0] = static_cast<uint64_t> (count < 0 ? 0 : (count > maxModRoutes ? maxModRoutes : count));
    for (int i = 0; i < maxModRoutes; ++i)
        words[static_cast<size_t> (i) + 1] = pack (routes[static_cast<size_t> (i)]);
    table.publish (words);
}

bool CompiledModRoutes::copyIfChanged (int& versionSeen, Routes& routes, int& count) const noexcept
{
    decltype (table)::Words words;
    if (! table.copyIfChanged (versionSeen, words))
        return false;

    // A word 0 out of range is clamped again, and entries from count on are reset to default
    // routes instead of being unpacked.
    count = static_cast<int> (words[0] > maxModRoutes ? maxModRoutes : words[0]);
    for (int i = 0; i < maxModRoutes; ++i)
        routes[static_cast<size_t> (i)] = i < count ? unpack (words[static_cast<size_t> (i) + 1]) : ModMatrixRoute {};
    return true;
}

void publishModRoutes (CompiledModRoutes& compiledModRoutes, const ModRouteList& modRoutes)
{
    CompiledModRoutes::Routes compiled {};
    int count = 0;
    for (const auto& route : modRoutes)
    {
        // Stops once maxModRoutes routes have been compiled; later routes in the list are dropped.
        if (count == maxModRoutes)
            break;

        const auto* source = findModSourceById (route.sourceId);
        const auto* destination = findModDestinationById (route.destinationId);
        // A skipped route takes no entry, so the routes after it move up.
        if (source == nullptr || destination == nullptr)
            continue;

        auto& entry = compiled[static_cast<size_t> (count++)];
        entry.source = static_cast<uint8_t> (source->index);
        entry.destination = static_cast<uint8_t> (destination->index);
        entry.depth = finiteOrZero (route.depth);
        entry.enabled = route.enabled;
    }
    compiledModRoutes.publish (compiled, count);
}
} // namespace fenro
