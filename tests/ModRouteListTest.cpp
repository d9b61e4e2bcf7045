/*
 * Tests the editable modulation route list: adding or updating a source–destination pair, removing
 * by index, and finding a route again after the list has changed. It also covers looking up a
 * modulation destination from a knob's parameter ID, and the depth that is shown when the stored
 * depth is not finite. Cases are built from makeRoutes, whose pairs are all distinct, and compared
 * field by field.
 */
#include "ModDestinationInfo.h"
#include "ModRouteList.h"

#include <gtest/gtest.h>

#include <limits>

using namespace fenro;

namespace
{
// Route i uses source MAC(1 + i % 8) and destination LFO(1 + i / 8)_RATE, with depth 0.1 * i and
// enabled unless i is a multiple of 3. For i = 9 this gives MAC2 → LFO2_RATE, depth 0.9, enabled.
// No two routes share a pair.
ModRouteList makeRoutes (int count)
{
    ModRouteList routes;
    for (int i = 0; i < count; ++i)
        routes.push_back ({ "MAC" + juce::String (1 + i % 8), "LFO" + juce::String (1 + i / 8) + "_RATE", 0.1f * (float) i, i % 3 != 0 });
    return routes;
}

// Depths are compared exactly, because the list stores the given floats and does not recompute
// them.
void expectSame (const ModRouteList& actual, const ModRouteList& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (actual[i].sourceId, expected[i].sourceId);
        EXPECT_EQ (actual[i].destinationId, expected[i].destinationId);
        EXPECT_EQ (actual[i].depth, expected[i].depth);
        EXPECT_EQ (actual[i].enabled, expected[i].enabled);
    }
}
} // namespace

// expectedIndex is what addOrUpdate returns: the slot written, or -1 when a full list refuses a
// new pair. An existing pair gets the new depth and is enabled. Depths are not clamped, ids match
// case-sensitively, and only the first of duplicate pairs changes.
TEST (ModRouteList, AddOrUpdate)
{
    struct Case
    {
        const char* what;
        ModRouteList before;
        const char* source;
        const char* destination;
        float depth;
        int expectedIndex;
        ModRouteList after;
    };

    const ModRoute disabled { "LFO1", "F1_CUTOFF", -0.25f, false };
    const ModRoute other { "LFO2", "F1_CUTOFF", 0.4f, true };
    // Route 5 is already enabled (5 % 3 != 0), so the update of a full list changes only its
    // depth.
    auto full = makeRoutes (maxModRoutes);
    auto fullUpdated = full;
    fullUpdated[5].depth = -0.75f;
    fullUpdated[5].enabled = true;

    const Case cases[] = {
        { "appends to an empty list", {}, "LFO1", "F1_CUTOFF", 0.5f, 0, { { "LFO1", "F1_CUTOFF", 0.5f, true } } },
        { "re-enables an existing pair", { other, disabled }, "LFO1", "F1_CUTOFF", 0.5f, 1,
          { other, { "LFO1", "F1_CUTOFF", 0.5f, true } } },
        { "keeps a depth out of range", {}, "MAC1", "PAN", 5.0f, 0, { { "MAC1", "PAN", 5.0f, true } } },
        { "ids compare exactly", { disabled }, "lfo1", "F1_CUTOFF", 0.5f, 1,
          { disabled, { "lfo1", "F1_CUTOFF", 0.5f, true } } },
        { "first of two equal pairs", { disabled, disabled }, "LFO1", "F1_CUTOFF", 0.3f, 0,
          { { "LFO1", "F1_CUTOFF", 0.3f, true }, disabled } },
        { "full list refuses a new pair", full, "LFO1", "F1_CUTOFF", 0.5f, -1, full },
        { "full list updates an existing pair", full, full[5].sourceId.toRawUTF8(), full[5].destinationId.toRawUTF8(),
          -0.75f, 5, fullUpdated },
        { "23 routes take a 24th", makeRoutes (23), "LFO1", "F1_CUTOFF", 0.5f, 23, [] {
              auto r = makeRoutes (23);
              r.push_back ({ "LFO1", "F1_CUTOFF", 0.5f, true });
              return r;
          }() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto routes = c.before;
        EXPECT_EQ (routes.addOrUpdate (c.source, c.destination, c.depth), c.expectedIndex);
        expectSame (routes, c.after);
    }
}

// A valid index erases that route and keeps the others in order. Any index outside 0..size-1,
// including INT_MIN and INT_MAX, leaves the list untouched.
TEST (ModRouteList, RemoveKeepsOrderAndIgnoresBadIndices)
{
    const auto three = makeRoutes (3);

    struct Case
    {
        int index;
        std::vector<int> kept;
    };
    const Case cases[] = { { 0, { 1, 2 } }, { 1, { 0, 2 } }, { 2, { 0, 1 } }, { 3, { 0, 1, 2 } },
                           { -1, { 0, 1, 2 } }, { std::numeric_limits<int>::min(), { 0, 1, 2 } },
                           { std::numeric_limits<int>::max(), { 0, 1, 2 } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        auto routes = three;
        routes.remove (c.index);
        ModRouteList expected;
        for (auto k : c.kept)
            expected.push_back (three[(size_t) k]);
        expectSame (routes, expected);
    }

    ModRouteList empty;
    empty.remove (0);
    EXPECT_TRUE (empty.empty());

    // After removing the last and then the first route, route 1 (MAC2) is at the front.
    auto full = makeRoutes (maxModRoutes);
    full.remove (maxModRoutes - 1);
    full.remove (0);
    EXPECT_EQ (full.size(), (size_t) maxModRoutes - 2);
    EXPECT_EQ (full.front().sourceId, "MAC2");
}

// locate keeps the remembered index while the route there still has the pair, even when a
// duplicate comes earlier. Otherwise it returns the first route with the pair, or -1. Indices 7
// and -1 are out of range and fall back to the search.
TEST (ModRouteList, LocateFindsTheRouteThatWasShown)
{
    ModRouteList routes { { "LFO1", "F1_CUTOFF", 0.3f, true }, { "LFO2", "F1_CUTOFF", 0.4f, true },
                          { "LFO2", "F1_CUTOFF", 0.6f, true } };

    EXPECT_EQ (routes.locate (2, "LFO2", "F1_CUTOFF"), 2) << "an unchanged list keeps the index, even for a duplicate pair";
    EXPECT_EQ (routes.locate (0, "LFO2", "F1_CUTOFF"), 1) << "a moved route is found by its pair";
    EXPECT_EQ (routes.locate (7, "LFO1", "F1_CUTOFF"), 0);
    EXPECT_EQ (routes.locate (0, "ENV1", "F1_CUTOFF"), -1) << "a route that is gone is not found";
    EXPECT_EQ (routes.locate (-1, "LFO1", "F2_CUTOFF"), -1);
}

// Lookup is by the knob's exact parameter ID. Wrong case, a destination id itself, an unmodulated
// knob and an unknown LFO number all return nullptr.
TEST (ModRouteList, FindModDestinationByKnobParameter)
{
    const auto* lfo3Rate = findModDestination ("lfo3Rate");
    ASSERT_NE (lfo3Rate, nullptr);
    EXPECT_STREQ (lfo3Rate->id, "LFO3_RATE");
    EXPECT_EQ (lfo3Rate->index, lfoRateDestination (3));

    ASSERT_NE (findModDestination ("filterCutoff"), nullptr);
    EXPECT_STREQ (findModDestination ("filterCutoff")->id, "F1_CUTOFF");

    for (const char* none : { "", "FilterCutoff", "masterGain", "F1_CUTOFF", "lfo11Rate" })
        EXPECT_EQ (findModDestination (none), nullptr) << none;
}

// Only non-finite depths are replaced by 0; a finite depth outside the usual range, such as -5, is
// returned as stored.
TEST (ModRouteList, FiniteDepthShowsNonFiniteAsZero)
{
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity() })
        EXPECT_EQ ((ModRoute { "LFO1", "PAN", bad, true }.finiteDepth()), 0.0f);
    EXPECT_EQ ((ModRoute { "LFO1", "PAN", -5.0f, true }.finiteDepth()), -5.0f);
}
