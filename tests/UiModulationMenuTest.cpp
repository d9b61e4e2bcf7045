/*
 * Checks ModulationMenu::build and applyModulationMenuResult. build takes a route list and a
 * knob's parameter id, refuses ids it cannot map to a destination, and otherwise fills a header
 * with the destination's name, an "Assign modulation" sub-menu of every source, and a "Remove"
 * item for each route to that destination, recording those routes in listed.
 * applyModulationMenuResult then turns a chosen item id into an edit of a route list and a
 * returned choice: item ids from 1 remove a listed route, removeAllId removes them all, and ids
 * from 2000 name a source to assign.
 */
#include "ModulationMenu.h"

#include <gtest/gtest.h>

#include <limits>

using namespace fenro;

namespace
{
// Flattens the PopupMenu item fields the tests compare.
struct Item
{
    int id;
    juce::String text;
    bool header, separator, subMenu;
};

std::vector<Item> topLevelItems (const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    // false keeps MenuItemIterator from descending into sub-menus, so only this menu's own items
    // are collected.
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.itemID, item.text, item.isSectionHeader, item.isSeparator, item.subMenu != nullptr });
    }
    return items;
}

// Joins each route as "source>destination" so whole lists, in order, compare as string arrays.
juce::StringArray sourcesOf (const ModRouteList& routes)
{
    juce::StringArray ids;
    for (const auto& route : routes)
        ids.add (route.sourceId + ">" + route.destinationId);
    return ids;
}

// Three routes target F1_CUTOFF: enabled LFO1, disabled MAC3 and an unknown source with a NaN
// depth; two others target elsewhere.
ModRouteList mixedRoutes()
{
    return { { "LFO1", "F1_CUTOFF", 0.5f, true },   { "ENV2", "OSCA_PITCH", 0.2f, true },
             { "MAC3", "F1_CUTOFF", -0.25f, false }, { "LFO2", "PAN", 0.1f, true },
             { "XYZ", "F1_CUTOFF", std::numeric_limits<float>::quiet_NaN(), true } };
}
} // namespace

TEST (UiModulationMenu, ContentForOneRoute)
{
    const ModRouteList routes { { "LFO1", "F1_CUTOFF", 0.5f, true }, { "LFO2", "F2_CUTOFF", 0.3f, true } };
    ModulationMenu menu;
    // The knob id "filterCutoff" is shown as "Filter 1 Cutoff", and only the LFO1 route is listed;
    // the F2_CUTOFF route is left out.
    ASSERT_TRUE (menu.build (routes, "filterCutoff"));

    const auto items = topLevelItems (menu.menu);
    ASSERT_EQ (items.size(), 4u);
    EXPECT_TRUE (items[0].header);
    EXPECT_EQ (items[0].text, "Filter 1 Cutoff");
    EXPECT_TRUE (items[1].subMenu);
    EXPECT_EQ (items[1].text, "Assign modulation");
    EXPECT_TRUE (items[2].separator);
    EXPECT_EQ (items[3].id, 1);
    EXPECT_EQ (items[3].text, "Remove  LFO 1   (depth 0.50)");
    ASSERT_EQ (menu.listed.size(), 1u);
    // listed keeps each shown route's position in the list; item id 1 stands for listed[0].
    EXPECT_EQ (menu.listed[0].index, 0);

}

TEST (UiModulationMenu, AssignSubMenuListsEverySource)
{
    ModulationMenu menu;
    ASSERT_TRUE (menu.build ({}, "lfo3Rate"));

    const juce::PopupMenu* sub = nullptr;
    for (juce::PopupMenu::MenuItemIterator it (menu.menu, false); it.next();)
        if (it.getItem().subMenu != nullptr)
            sub = it.getItem().subMenu.get();
    ASSERT_NE (sub, nullptr);

    const auto items = topLevelItems (*sub);
    // 26 sources with ids 2000 plus their position, 2000 to 2025.
    ASSERT_EQ (items.size(), 26u);
    EXPECT_EQ (items[0].id, 2000);
    EXPECT_EQ (items[0].text, "LFO 1");
    EXPECT_EQ (items[5].id, 2005);
    EXPECT_EQ (items[5].text, "CAP AMP");
    EXPECT_EQ (items[25].id, 2025);
    EXPECT_EQ (items[25].text, "NOTE");

    EXPECT_EQ (topLevelItems (menu.menu).size(), 2u) << "no route: header and sub-menu only";
    EXPECT_EQ (topLevelItems (menu.menu)[0].text, "LFO 3 Rate");
}

TEST (UiModulationMenu, NoMenuForAKnobThatIsNoDestination)
{
    // The empty id, an unknown id and a destination id rather than a knob id all make build fail
    // and leave the menu and listed empty.
    for (const char* id : { "", "masterGain", "F1_CUTOFF" })
    {
        ModulationMenu menu;
        EXPECT_FALSE (menu.build (mixedRoutes(), id)) << id;
        EXPECT_EQ (menu.menu.getNumItems(), 0) << id;
        EXPECT_TRUE (menu.listed.empty());
    }
}

TEST (UiModulationMenu, ListsEveryRouteToTheDestinationWithRemoveAll)
{
    ModulationMenu menu;
    ASSERT_TRUE (menu.build (mixedRoutes(), "filterCutoff"));

    const auto items = topLevelItems (menu.menu);
    // Header, sub-menu, separator, three removes, separator and "Remove all"; the single-route
    // menu above had no "Remove all".
    ASSERT_EQ (items.size(), 8u);
    EXPECT_EQ (items[3].text, "Remove  LFO 1   (depth 0.50)");
    EXPECT_EQ (items[4].text, "Remove  MACRO 3   (depth -0.25)");
    EXPECT_EQ (items[5].text, "Remove  XYZ   (depth 0.00)") << "unknown source by its id; a non-finite depth shows 0";
    EXPECT_EQ (items[5].id, 3);
    EXPECT_TRUE (items[6].separator);
    EXPECT_EQ (items[7].id, ModulationMenu::removeAllId);
    EXPECT_EQ (items[7].text, "Remove all");
}

TEST (UiModulationMenu, ResultTable)
{
    struct Case
    {
        const char* what;
        int result;
        bool removed;
        const char* assign;
        juce::StringArray after;
    };

    // Ids 0, negative, 4 past the three listed, 1999 and 2026 change nothing. 999 removes the
    // three F1_CUTOFF routes and keeps ENV2 and LFO2. Assign ids return the source id, "CAPAMP"
    // for the label "CAP AMP", and leave the routes alone.
    const Case cases[] = {
        { "dismissed", 0, false, "", sourcesOf (mixedRoutes()) },
        { "negative", -3, false, "", sourcesOf (mixedRoutes()) },
        { "first listed", 1, true, "", { "ENV2>OSCA_PITCH", "MAC3>F1_CUTOFF", "LFO2>PAN", "XYZ>F1_CUTOFF" } },
        { "second listed", 2, true, "", { "LFO1>F1_CUTOFF", "ENV2>OSCA_PITCH", "LFO2>PAN", "XYZ>F1_CUTOFF" } },
        { "past the listed", 4, false, "", sourcesOf (mixedRoutes()) },
        { "remove all", 999, true, "", { "ENV2>OSCA_PITCH", "LFO2>PAN" } },
        { "between ranges", 1999, false, "", sourcesOf (mixedRoutes()) },
        { "first source", 2000, false, "LFO1", sourcesOf (mixedRoutes()) },
        { "amplitude follower", 2005, false, "CAPAMP", sourcesOf (mixedRoutes()) },
        { "last source", 2025, false, "NOTE", sourcesOf (mixedRoutes()) },
        { "past the sources", 2026, false, "", sourcesOf (mixedRoutes()) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh list each case, since a removal edits it in place.
        auto routes = mixedRoutes();
        ModulationMenu menu;
        ASSERT_TRUE (menu.build (routes, "filterCutoff"));
        const auto choice = applyModulationMenuResult (c.result, menu, routes);
        EXPECT_EQ (choice.removed, c.removed);
        EXPECT_EQ (choice.sourceToAssign, c.assign);
        EXPECT_EQ (sourcesOf (routes), c.after);
    }
}

TEST (UiModulationMenu, RemovalAfterTheListChangedRemovesTheShownRouteOrNothing)
{
    auto routes = mixedRoutes();
    ModulationMenu menu;
    ASSERT_TRUE (menu.build (routes, "filterCutoff"));

    // The matrix panel removes the first route while the menu is open: "MAC3" moved from 2 to 1.
    routes.remove (0);
    // Item 2 was recorded at index 2, which now holds LFO2>PAN, yet MAC3 is removed: the shown
    // route is matched, not the stored position.
    auto choice = applyModulationMenuResult (2, menu, routes);
    EXPECT_TRUE (choice.removed);
    EXPECT_EQ (sourcesOf (routes), juce::StringArray ({ "ENV2>OSCA_PITCH", "LFO2>PAN", "XYZ>F1_CUTOFF" }));

    // The shown "LFO1" route is gone: its item removes nothing, even though index 0 now holds another.
    choice = applyModulationMenuResult (1, menu, routes);
    EXPECT_FALSE (choice.removed);
    EXPECT_EQ (routes.size(), 3u);

    // A state restore replaced everything: "Remove all" removes only what is still there of the listed.
    routes = { { "LFO2", "PAN", 0.1f, true }, { "XYZ", "F1_CUTOFF", 0.0f, true }, { "LFO1", "F2_CUTOFF", 0.5f, true } };
    // Of the replaced list only XYZ>F1_CUTOFF matches a listed route; LFO1>F2_CUTOFF differs in
    // destination and stays.
    choice = applyModulationMenuResult (ModulationMenu::removeAllId, menu, routes);
    EXPECT_TRUE (choice.removed);
    EXPECT_EQ (sourcesOf (routes), juce::StringArray ({ "LFO2>PAN", "LFO1>F2_CUTOFF" }));

    routes.clear();
    choice = applyModulationMenuResult (ModulationMenu::removeAllId, menu, routes);
    // Nothing listed remains in an empty list, so removed is false.
    EXPECT_FALSE (choice.removed);
}
