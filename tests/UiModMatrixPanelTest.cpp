// The MATRIX tab's panel on a route list: chip row and row layout, the depth bar's clicks and drags,
// the "X" (which deletes the row that was pressed), rows acting on the route they show, and pictures.

#include "ModMatrixPanel.h"
#include "Palette.h"
#include "UiPeerInput.h"
#include "UiTestRig.h"

#include <limits>

using namespace fenro;
using namespace fenro::testing;

namespace
{
struct UiModMatrixPanel : ::testing::Test
{
    ModRouteList routes { { "LFO1", "F1_CUTOFF", 0.5f, true },
                          { "ENV2", "OSCA_PITCH", -0.35f, true },
                          { "MAC3", "LFO2_RATE", 0.25f, false } };
    int changes = 0;
    ModMatrixPanel panel { routes, [this] { ++changes; } };

    UiModMatrixPanel() { panel.setSize (1260, 620); }

    ModRouteRow& row (size_t i) { return *panel.getRows().at (i); }
};
} // namespace

TEST_F (UiModMatrixPanel, LaysOutChipsAndRows)
{
    const auto& chips = panel.getChips();
    ASSERT_EQ (chips.size(), 25u);
    EXPECT_EQ (chips.front()->getSourceId(), "LFO1");
    EXPECT_EQ (chips[13]->getSourceId(), "ENV4");
    EXPECT_EQ (chips[21]->getLabel(), "MAC 8");
    EXPECT_EQ (chips[22]->getLabel(), "VELO");
    EXPECT_EQ (chips.back()->getSourceId(), "BEND");
    EXPECT_EQ (chips.front()->getBounds(), juce::Rectangle<int> (12, 44, 50, 16));
    EXPECT_EQ (chips[21]->getBounds(), juce::Rectangle<int> (12 + 21 * 54, 44, 50, 16));
    EXPECT_EQ (chips[22]->getBounds(), juce::Rectangle<int> (12, 64, 50, 16)) << "a chip past the right edge starts a new line";

    ASSERT_EQ (panel.getRows().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (row (i).getBounds(), juce::Rectangle<int> (12, 248 + 27 * (int) i, 1236, 24)) << i;

    EXPECT_EQ (row (0).getSourceName(), "LFO 1");
    EXPECT_EQ (row (0).getDestinationName(), "Filter 1 Cutoff");
    EXPECT_EQ (row (1).getDepth(), -0.35f);
    EXPECT_FALSE (row (2).isRouteEnabled());
    EXPECT_EQ (row (0).getRemoveArea(), juce::Rectangle<int> (1214, 0, 22, 24));
    EXPECT_EQ (row (0).getBarArea(), juce::Rectangle<int> (810, 0, 404, 24));
    EXPECT_EQ (row (0).getTextArea(), juce::Rectangle<int> (0, 0, 810, 24));
}

TEST_F (UiModMatrixPanel, TooShortLeavesLaterRowsEmpty)
{
    for (int i = 0; i < 3; ++i)
        routes.push_back ({ "LFO" + juce::String (3 + i), "PAN", 0.1f, true });
    panel.rebuildRows();
    panel.setSize (600, 200);

    // 200 px: body 164, chips 59, room 93 below the chips: two full steps and one row in the last 39 px.
    const juce::Rectangle<int> expected[] = { { 12, 97, 576, 24 }, { 12, 124, 576, 24 }, { 12, 151, 576, 24 }, {}, {}, {} };
    ASSERT_EQ (panel.getRows().size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (row (i).getBounds(), expected[i]) << i;

    panel.setSize (0, 0);
    for (const auto& r : panel.getRows())
        EXPECT_TRUE (r->getBounds().isEmpty());
}

TEST_F (UiModMatrixPanel, ShowsUnknownIdsAndNonFiniteDepthAsZero)
{
    routes = { { "XYZ", "NOWHERE", std::numeric_limits<float>::quiet_NaN(), true },
               { "LFO1", "PAN", std::numeric_limits<float>::infinity(), true } };
    panel.rebuildRows();

    EXPECT_EQ (row (0).getSourceName(), "XYZ");
    EXPECT_EQ (row (0).getDestinationName(), "NOWHERE");
    EXPECT_EQ (row (0).getDepth(), 0.0f);
    EXPECT_EQ (row (1).getDepth(), 0.0f);
}

TEST_F (UiModMatrixPanel, DepthBarClickAndDrag)
{
    // Bar (810, 0, 404, 24): inner width 396, half 198, centre at x 1012.
    struct Case
    {
        const char* what;
        float x;
        bool drag;
        float expected;
    };
    const Case cases[] = {
        { "centre", 1012.0f, false, 0.0f },
        { "right end", 1210.0f, false, 1.0f },
        { "left end", 814.0f, false, -1.0f },
        { "half right", 1111.0f, false, 0.5f },
        { "fractional pixel", 1012.5f, false, 0.5f / 198.0f },
        { "drag past right end inside the bar", 1213.0f, true, 1.0f },
        { "drag past left end inside the bar", 810.0f, true, -1.0f },
        { "drag off the bar changes nothing", 1220.0f, true, -1.0f },
        { "drag onto the text changes nothing", 300.0f, true, -1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& r = row (2);
        if (c.drag)
            moveTo (r, { 1012.0f, 12.0f }, { c.x, 12.0f });
        else
            press (r, { c.x, 12.0f });
        EXPECT_NEAR (r.getDepth(), c.expected, 1.0e-6f);
        EXPECT_NEAR (routes[2].depth, c.expected, 1.0e-6f);
        EXPECT_FALSE (routes[2].enabled) << "a depth edit keeps a disabled route disabled";
    }

    EXPECT_EQ (changes, 7) << "every bar edit is reported; drags off the bar are not";
    EXPECT_EQ (routes[0].depth, 0.5f);
    EXPECT_EQ (routes[1].depth, -0.35f);
    EXPECT_EQ (panel.getRows().size(), 3u);
}

TEST_F (UiModMatrixPanel, BarWithoutWidthIgnoresPress)
{
    panel.setSize (54, 620); // rows 30 px wide: "X" 22, bar 8, no inner width
    auto& r = row (0);
    ASSERT_EQ (r.getBarArea(), juce::Rectangle<int> (0, 0, 8, 24));
    press (r, { (float) r.getBarArea().getX(), 12.0f });
    EXPECT_EQ (routes[0].depth, 0.5f);
    EXPECT_EQ (changes, 0);
}

TEST_F (UiModMatrixPanel, RemoveButtonRemovesExactlyItsRoute)
{
    // The press deletes the row that received it: the test touches that row no more.
    {
        auto& pressed = row (1);
        press (pressed, { 1225.0f, 12.0f });
    }

    ASSERT_EQ (routes.size(), 2u);
    EXPECT_EQ (routes[0].sourceId, "LFO1");
    EXPECT_EQ (routes[1].sourceId, "MAC3");
    EXPECT_EQ (changes, 1);
    ASSERT_EQ (panel.getRows().size(), 2u);
    EXPECT_EQ (row (1).getSourceName(), "MACRO 3");
    EXPECT_EQ (row (1).getBounds().getY(), 248 + 27);

    // The rows left work with their new places.
    press (row (1), { 1012.0f, 12.0f });
    EXPECT_EQ (routes[1].depth, 0.0f);
    {
        auto& first = row (0);
        press (first, { 1225.0f, 12.0f });
    }
    ASSERT_EQ (routes.size(), 1u);
    EXPECT_EQ (routes[0].sourceId, "MAC3");
    EXPECT_EQ (changes, 3);
}

TEST_F (UiModMatrixPanel, RowActsOnTheRouteItShows)
{
    // The list changes underneath without a rebuild (a state restore): each row still acts on its own
    // route, or on nothing when it is gone.
    auto& shown = row (2); // MAC3 > LFO2_RATE
    routes.erase (routes.begin());
    press (shown, { 1012.0f, 12.0f });
    EXPECT_EQ (routes[0].depth, -0.35f);
    EXPECT_EQ (routes[1].depth, 0.0f);

    routes.clear();
    routes.push_back ({ "LFO4", "PAN", 0.7f, true });
    {
        auto& gone = row (0);
        press (gone, { 1225.0f, 12.0f });
    }
    ASSERT_EQ (routes.size(), 1u) << "a route that no longer exists is left alone";
    EXPECT_EQ (routes[0].sourceId, "LFO4");
    ASSERT_EQ (panel.getRows().size(), 1u) << "the rows were rebuilt from the list";
    EXPECT_EQ (row (0).getSourceName(), "LFO 4");
}

TEST_F (UiModMatrixPanel, RemoveThroughRealMouseDispatchLeavesTwoWorkingRows)
{
    // JUCE's own dispatch delivers the press to the row that the handler deletes; run under
    // AddressSanitizer this shows that nothing of the deleted row is touched afterwards.
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display for real mouse events";

    auto* peer = putOnDesktop (panel);
    ASSERT_NE (peer, nullptr);
    const auto rowOrigin = [this] (size_t i) { return row (i).getPosition().toFloat(); };

    clickThroughPeer (*peer, rowOrigin (1) + juce::Point<float> (1225.0f, 12.0f));
    ASSERT_EQ (routes.size(), 2u);
    EXPECT_EQ (routes[0].sourceId, "LFO1");
    EXPECT_EQ (routes[1].sourceId, "MAC3");
    ASSERT_EQ (panel.getRows().size(), 2u);
    EXPECT_EQ (changes, 1);

    // Both rows left answer the mouse: a bar press on each, then the "X" of the second.
    clickThroughPeer (*peer, rowOrigin (0) + juce::Point<float> (1111.0f, 12.0f));
    clickThroughPeer (*peer, rowOrigin (1) + juce::Point<float> (913.0f, 12.0f));
    EXPECT_NEAR (routes[0].depth, 0.5f, 1.0e-6f);
    EXPECT_NEAR (routes[1].depth, -0.5f, 1.0e-6f);
    EXPECT_FALSE (routes[1].enabled);
    clickThroughPeer (*peer, rowOrigin (1) + juce::Point<float> (1225.0f, 12.0f));
    ASSERT_EQ (routes.size(), 1u);
    EXPECT_EQ (routes[0].sourceId, "LFO1");
    EXPECT_EQ (panel.getRows().size(), 1u);
    EXPECT_EQ (changes, 4);

    panel.removeFromDesktop();
}

TEST_F (UiModMatrixPanel, PicturePositiveNegativeAndDisabledRoutes)
{
    const auto image = snapshot (panel, "UiModMatrixPanel_routes");

    // Row bars: inner well x 826..1222, y 254..266 in the panel, centre 1024.
    EXPECT_TRUE (pixelNear (image, 1100, 260, Palette::brightGold)) << "+0.50 grows right of the centre";
    EXPECT_TRUE (pixelNear (image, 1000, 260, Palette::insetBackground)) << "and nothing left of it";
    EXPECT_TRUE (pixelNear (image, 975, 287, over (Palette::insetBackground, Palette::errorRed.withAlpha ((juce::uint8) 0xcc))))
        << "-0.35 grows left in red";
    EXPECT_TRUE (pixelNear (image, 1060, 287, Palette::insetBackground));
    EXPECT_TRUE (pixelNear (image, 600, 251, Palette::raisedBackground)) << "an enabled row is raised";
    EXPECT_TRUE (pixelNear (image, 600, 305, Palette::trackBackground)) << "a disabled row is flat";
    EXPECT_TRUE (pixelNear (image, 600, 150, Palette::sectionBackground));

    routes.clear();
    panel.rebuildRows();
    const auto empty = snapshot (panel, "UiModMatrixPanel_empty");
    EXPECT_TRUE (pixelNear (empty, 1100, 260, Palette::sectionBackground)) << "no rows drawn";
    EXPECT_EQ (panel.getEmptyTextArea(), juce::Rectangle<int> (10, 246, 1240, 366));
}
