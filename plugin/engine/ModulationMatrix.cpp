/*
 * Sums routes into one value per destination on each modMatrixProcess call: every enabled route
 * adds its source's getValue times its depth to its destination slot. Sources are registered by
 * index as pointers, and a null slot is skipped. Routes live in a vector reserved to maxRoutes,
 * and every stored depth is finite.
 */
#include "ModulationMatrix.h"

#include <cmath>

namespace fenro
{
namespace
{
    float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }
}

ModulationMatrix::ModulationMatrix()
{
    // Reserved once so that later adds on the audio thread stay within capacity.
    routes.reserve (maxRoutes);
}

void ModulationMatrix::modMatrixSetSource (uint8_t index, ModulationSource* source) noexcept
{
    if (index < numModSources)
        sources[index] = source;
}

int ModulationMatrix::modMatrixAddRoute (uint8_t source, uint8_t destination, float depth, bool enabled) noexcept
{
    // A full table returns maxRoutes rather than -1; a new route's index is 0..maxRoutes-1.
    if (routes.size() >= static_cast<size_t> (maxRoutes))
        return maxRoutes;

    ModMatrixRoute route;
    route.source = source;
    route.destination = destination;
    route.depth = finiteOrZero (depth);
    route.enabled = enabled;
    routes.push_back (route); // within the reserved capacity: no allocation
    return static_cast<int> (routes.size()) - 1;
}

void ModulationMatrix::modMatrixSetRouteAmount (int index, float depth) noexcept
{
    if (index >= 0 && index < getNumRoutes())
        routes[static_cast<size_t> (index)].depth = finiteOrZero (depth);
}

// Keeps the first numFixedRoutes routes; shrinking never allocates.
void ModulationMatrix::modMatrixKeepFixedRoutes() noexcept
{
    if (routes.size() > static_cast<size_t> (numFixedRoutes))
        routes.resize (numFixedRoutes);
}

void ModulationMatrix::modMatrixClearRoutes() noexcept
{
    routes.clear();
    modMatrixClearValues();
}

void ModulationMatrix::modMatrixClearValues() noexcept
{
    fillDestinationValues (0.0f);
}

void ModulationMatrix::fillDestinationValues (float value) noexcept
{
    values.fill (value);
}

void ModulationMatrix::modMatrixProcess() noexcept
{
    // Values are rebuilt on each call, and routes to one destination add up: depth 0.5 from
    // sources at 1.0 and -0.4 gives 0.5 - 0.2 = 0.3. Out-of-range indices are skipped.
    values.fill (0.0f);
    for (const auto& route : routes)
    {
        if (! route.enabled || route.source >= numModSources || route.destination >= numModDestinations)
            continue;
        if (const auto* source = sources[route.source])
            values[route.destination] += source->getValue() * route.depth;
    }
}

float ModulationMatrix::modMatrixGetValue (uint8_t destination) const noexcept
{
    // Out-of-range destinations read as 0.
    return destination < numModDestinations ? values[destination] : 0.0f;
}
} // namespace fenro
