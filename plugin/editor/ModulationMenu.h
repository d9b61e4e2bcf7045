#pragma once

#include "ModRouteList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace fenro
{
/**
    The content of a knob's modulation menu and what it captured when it opened. The menu is built
    here, without showing anything, so that it can be inspected without a display; the editor shows
    it and hands the chosen item back to applyModulationMenuResult. Message thread.
*/
struct ModulationMenu
{
    /** Item id of "Remove all". */
    static constexpr int removeAllId = 999;
    /** Item id of the first source of "Assign modulation"; source row i has firstSourceId + i. */
    static constexpr int firstSourceId = 2000;

    /** A route listed with a "Remove" item: where it was and which route it was when the menu opened. */
    struct ListedRoute
    {
        int index;
        juce::String sourceId;
        juce::String destinationId;
    };

    /** The knob's parameter ID. */
    juce::String parameterId;
    /** The routes to the knob's destination, in list order; "Remove" item n is listed[n - 1]. */
    std::vector<ListedRoute> listed;
    /** The menu to show: the destination's label as a header, "Assign modulation" with every source,
        one "Remove" item per listed route and "Remove all" when two or more are listed. */
    juce::PopupMenu menu;

    /** Builds the menu for the knob on `parameterId` from `routes`. Returns false, with an empty
        menu, when the parameter is no modulation destination. */
    bool build (const ModRouteList& routes, const juce::String& parameterId);
};

/** What a chosen menu item asks for. */
struct ModulationMenuChoice
{
    /** At least one listed route was removed from the list. */
    bool removed = false;
    /** A source to assign to the knob's destination ("" for none). */
    juce::String sourceToAssign;
};

/**
    Carries out the removals that `result` asks for on `routes` and says what else to do. Each
    listed route is removed by its identity: the route at its old index when that still is the same
    source and destination, else the first route with them, else nothing (it is gone). "Remove all"
    removes every listed route still there, last listed first. 0 (dismissed) and unknown ids do
    nothing. Message thread.
*/
ModulationMenuChoice applyModulationMenuResult (int result, const ModulationMenu& menu, ModRouteList& routes);
} // namespace fenro
