#pragma once

#include "ModDestinationInfo.h"
#include "ModMatrixRoute.h"
#include "ModSourceInfo.h"
#include "ModulationSource.h"

#include <array>
#include <cstdint>
#include <vector>

namespace fenro
{
/**
    Sums modulation: every enabled route adds its source's value times its depth to its
    destination. Values are plain sums; whoever applies a destination clamps it.

    Sources are bound by index (like modSourceTable); an unbound source contributes nothing.
    Holds at most 32 routes in storage reserved at construction, so nothing here allocates on
    the audio thread. Construct on any thread; everything else is audio-thread only.
*/
class ModulationMatrix
{
public:
    /** Most routes a matrix holds. */
    static constexpr int maxRoutes = 32;

    /** Number of fixed routes a voice keeps in front of the compiled ones. */
    static constexpr int numFixedRoutes = 9;

    /** All sources unbound, no routes (room for maxRoutes), all values 0. */
    ModulationMatrix();

    /** Binds `source` (may be null: unbound) at `index` when index < numModSources; else ignored. */
    void modMatrixSetSource (uint8_t index, ModulationSource* source) noexcept;

    /** Appends a route and returns its index; when maxRoutes are held the route is refused and
        maxRoutes returned. A non-finite depth counts as 0. */
    int modMatrixAddRoute (uint8_t source, uint8_t destination, float depth, bool enabled) noexcept;

    /** Sets the depth of route `index` when it exists (a non-finite depth counts as 0). */
    void modMatrixSetRouteAmount (int index, float depth) noexcept;

    /** Keeps only the first numFixedRoutes routes. */
    void modMatrixKeepFixedRoutes() noexcept;

    /** Removes every route and zeroes every value. */
    void modMatrixClearRoutes() noexcept;

    /** Zeroes every destination value. */
    void modMatrixClearValues() noexcept;

    /** Writes `value` into all destinations. */
    void fillDestinationValues (float value) noexcept;

    /** Zeroes all values, then adds source value x depth of every enabled route whose source is
        bound and whose destination exists. Each route queries its source once. */
    void modMatrixProcess() noexcept;

    /** The summed value of a destination (0 for an index beyond the table). */
    float modMatrixGetValue (uint8_t destination) const noexcept;

    /** Number of routes held and read access to one of them (index 0..getNumRoutes()-1). */
    int getNumRoutes() const noexcept { return static_cast<int> (routes.size()); }
    const ModMatrixRoute& getRoute (int index) const noexcept { return routes[static_cast<size_t> (index)]; }

private:
    std::array<ModulationSource*, numModSources> sources {};
    std::vector<ModMatrixRoute> routes;
    std::array<float, numModDestinations> values {};
};
} // namespace fenro
