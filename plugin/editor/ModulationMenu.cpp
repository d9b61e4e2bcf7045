/*
 * Builds the right-click menu for one modulation destination and later turns its result into a
 * change to the route list. build fills a section header, an "Assign modulation" submenu of every
 * source, and one remove item per route aimed at the destination, remembering each route's index
 * and ids in listed. applyModulationMenuResult maps the chosen item back through listed to remove
 * routes, or returns the chosen source for the editor to assign.
 */
#include "ModulationMenu.h"

#include "ModDestinationInfo.h"
#include "ModSourceInfo.h"

namespace fenro
{
namespace
{
// Falls back to the raw id when the source is not in the table.
juce::String sourceLabel (const juce::String& sourceId)
{
    const auto* source = findModSourceById (sourceId);
    return source != nullptr ? juce::String (source->label) : sourceId;
}

// The saved index and ids are checked again through locate, so a route that cannot be found is
// reported as not removed.
bool removeListed (const ModulationMenu::ListedRoute& listed, ModRouteList& routes)
{
    const auto index = routes.locate (listed.index, listed.sourceId, listed.destinationId);

    if (index < 0)
        return false;

    routes.remove (index);
    return true;
}
} // namespace

bool ModulationMenu::build (const ModRouteList& routes, const juce::String& knobParameterId)
{
    parameterId = knobParameterId;
    listed.clear();
    menu = juce::PopupMenu();

    const auto* destination = findModDestination (knobParameterId);

    if (destination == nullptr)
        return false;

    menu.addSectionHeader (destination->label);

    juce::PopupMenu sources;
    for (const auto& source : modSourceTable)
        sources.addItem (firstSourceId + source.index, source.label);
    menu.addSubMenu ("Assign modulation", sources);

    // Remove items get ids 1, 2, 3 and so on by their position in listed, so a result of 0 never
    // names a route; the separator goes in only before the first one.
    for (size_t i = 0; i < routes.size(); ++i)
    {
        const auto& route = routes[i];

        if (route.destinationId != destination->id)
            continue;

        if (listed.empty())
            menu.addSeparator();

        listed.push_back ({ (int) i, route.sourceId, route.destinationId });
        menu.addItem ((int) listed.size(),
                      "Remove  " + sourceLabel (route.sourceId) + "   (depth " + juce::String (route.finiteDepth(), 2) + ")");
    }

    // "Remove all" is offered only when at least two routes are listed.
    if (listed.size() >= 2)
    {
        menu.addSeparator();
        menu.addItem (removeAllId, "Remove all");
    }

    return true;
}

ModulationMenuChoice applyModulationMenuResult (int result, const ModulationMenu& menu, ModRouteList& routes)
{
    ModulationMenuChoice choice;

    // Zero or negative means the menu was dismissed, and the choice stays empty.
    if (result <= 0)
        return choice;

    if (result == ModulationMenu::removeAllId)
    {
        // Walks listed from last to first so higher indices are removed before lower ones;
        // removeListed is called before the || so every route is tried even after one succeeds.
        for (auto it = menu.listed.rbegin(); it != menu.listed.rend(); ++it)
            choice.removed = removeListed (*it, routes) || choice.removed;
    }
    else if (result <= (int) menu.listed.size())
    {
        // Remove item n maps to listed[n - 1].
        choice.removed = removeListed (menu.listed[(size_t) (result - 1)], routes);
    }
    else if (result >= ModulationMenu::firstSourceId && result < ModulationMenu::firstSourceId + numModSources)
    {
        // The offset from firstSourceId indexes modSourceTable directly.
        choice.sourceToAssign = modSourceTable[(size_t) (result - ModulationMenu::firstSourceId)].id;
    }

    return choice;
}
} // namespace fenro
