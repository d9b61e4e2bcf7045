// The LFO panel wired to the real processor as the editor wires it: drawing, moving and removing
// nodes, RESET, switching LFOs, 10,000-node shapes, and the drawn shape heard through the filter.

#include "BareProcessor.h"
#include "FenroKnob.h"
#include "FenroSynthAudioProcessor.h"
#include "LfoNodeSprites.h"
#include "LfoPanel.h"
#include "LfoPanelTestRig.h"
#include "ModSourceChip.h"
#include "Palette.h"
#include "ProcessorTestHelpers.h"
#include "UiTestRig.h"

#include <cmath>
#include <iostream>
#include <random>

using namespace fenro;
using namespace fenro::testing;


//==============================================================================
TEST_F (UiLfoPanel, FirstPressTurnsTheShapeIntoNineNodesPlusThePressedOne)
{
    // Pins the display rectangle at the fixture's panel size (8, 24 to 475, 121), so a layout
    // change fails here first rather than as misplaced presses in the steps below.
    ASSERT_EQ (panel->getDisplayBounds(), juce::Rectangle<int> (8, 24, 467, 97));
    setPlain (processor, "lfo1Shape", 1.0f); // triangle
    // Before any press the built-in triangle is shown and no nodes exist yet.
    EXPECT_FALSE (panel->isDrawnShapeShown());

    press (*panel, screenOf (0.3f, 0.2f));

    std::vector<LfoPoint> expected;
    // The first press seeds nine nodes from the triangle at x = k/8, where y = 1 - 4|x - 0.5|: k =
    // 0 gives -1, k = 2 gives 0, k = 4 gives 1, and k = 8 gives -1 again.
    for (int k = 0; k <= 8; ++k)
        expected.push_back ({ (float) k / 8.0f, 1.0f - 4.0f * std::abs ((float) k / 8.0f - 0.5f) });
    // The pressed point is appended after the nine seeds rather than inserted in x order, so it is
    // the last entry in the list.
    expected.push_back ({ 0.3f, 0.2f });
    expectNodes (expected);
    EXPECT_TRUE (panel->isDrawnShapeShown());
    EXPECT_TRUE (processor.isCustomLfoActive (1));
    // activeCalls holds each (LFO number, active) pair the panel reported, so exactly one
    // switch-on for LFO 1 is expected from the press.
    EXPECT_EQ (activeCalls, (std::vector<std::pair<int, bool>> { { 1, true } }));

    // The pressed node follows the drag; the nine seeds stay.
    moveTo (*panel, screenOf (0.3f, 0.2f), screenOf (0.7f, -0.5f));
    // Each moveTo passes the original press position and the current one, as a real drag would;
    // only the latest position decides where the node ends up.
    moveTo (*panel, screenOf (0.3f, 0.2f), screenOf (0.75f, -0.6f));
    release (*panel, screenOf (0.3f, 0.2f), screenOf (0.75f, -0.6f));
    expected.back() = { 0.75f, -0.6f };
    expectNodes (expected);
    // Drags after the press do not report the drawn shape as active again.
    EXPECT_EQ (activeCalls.size(), 1u);
    // pointCalls gets one entry, the LFO number, per hand-over of the node list: the press and the
    // two moves give three, so the release hands nothing over.
    EXPECT_EQ (pointCalls, (std::vector<int> { 1, 1, 1 })); // press and each drag event

    // Further drags clamp to the display.
    drag (*panel, screenOf (0.75f, -0.6f), { 900.0f, -400.0f });
    // The target lies far right of and above the display, so the node clamps to x = 1 and to the
    // top value of +1.
    expected.back() = { 1.0f, 1.0f };
    expectNodes (expected);
}

TEST_F (UiLfoPanel, DragsMoveOnlyTheFirstNodeInReach)
{
    // Three nodes stored as LFO 1's active drawn shape; the first two differ by only 0.01 in x and
    // 0.02 in y, a few pixels apart on screen.
    storeShape (1, { { 0.5f, 0.0f }, { 0.51f, 0.02f }, { 0.2f, 0.5f } }, true);

    // Both first nodes lie within 11 px; the first created is taken, not the nearest.
    drag (*panel, screenOf (0.508f, 0.015f), screenOf (0.9f, -0.8f));
    // Only the first node moved, even though the press was slightly nearer the second one.
    expectNodes ({ { 0.9f, -0.8f }, { 0.51f, 0.02f }, { 0.2f, 0.5f } });

    // Dragged past its neighbours, the node keeps its place in the list; the curve follows x order.
    EXPECT_FLOAT_EQ (panel->getNodes().valueAt (0.1f), 0.5f);
    // Between x = 0.51 (y 0.02) and x = 0.9 (y -0.8), the value is interpolated linearly: at 0.7
    // it is 0.02 - 0.82 · (0.19 / 0.39), about -0.38.
    EXPECT_NEAR (panel->getNodes().valueAt (0.7f), 0.02f + (-0.82f) * (0.19f / 0.39f), 1.0e-4);
    // Right of the highest x (0.9), the curve holds that node's y.
    EXPECT_FLOAT_EQ (panel->getNodes().valueAt (0.95f), -0.8f);
    // The shape was already active when stored, so the drag reports no switch.
    EXPECT_TRUE (activeCalls.empty());
}

TEST_F (UiLfoPanel, RightAndDoubleClicksRemoveNodes)
{
    const std::vector<LfoPoint> three { { 0.1f, 0.5f }, { 0.5f, -0.5f }, { 0.9f, 0.25f } };
    // Each case names itself for SCOPED_TRACE, performs one gesture and lists the nodes that
    // should remain.
    struct Case
    {
        const char* name;
        std::function<void (LfoPanel&)> gesture;
        std::vector<LfoPoint> left;
    };
    // The 6, 5 px offset lies about 7.8 px from the node, within its reach. x = 3 is left of the
    // display, which starts at x = 8. A double-click on empty space adds a node and then takes it
    // away again.
    const Case cases[] {
        { "right-click on a node", [] (LfoPanel& p) { rightClick (p, screenOf (0.5f, -0.5f) + juce::Point<float> (6, 5)); },
          { three[0], three[2] } },
        { "right-click on empty space", [] (LfoPanel& p) { rightClick (p, screenOf (0.3f, 0.9f)); }, three },
        { "right-click outside the display", [] (LfoPanel& p) { rightClick (p, { 3.0f, 60.0f }); }, three },
        { "double-click on a node", [] (LfoPanel& p) { doubleClick (p, screenOf (0.9f, 0.25f)); }, { three[0], three[1] } },
        { "double-click on empty space adds and removes", [] (LfoPanel& p) { doubleClick (p, screenOf (0.3f, 0.9f)); }, three },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The three nodes are stored again for each case, so one case's removal does not carry
        // into the next.
        storeShape (1, three, true);
        c.gesture (*panel);
        expectNodes (c.left);
        // As long as a node remains, the drawn shape stays active.
        EXPECT_TRUE (processor.isCustomLfoActive (1));
    }

    // Removing the last node turns the drawn shape off.
    activeCalls.clear();
    // A single node, so removing it leaves the list empty.
    storeShape (1, { { 0.4f, 0.4f } }, true);
    rightClick (*panel, screenOf (0.4f, 0.4f));
    expectNodes ({});
    EXPECT_FALSE (panel->isDrawnShapeShown());
    EXPECT_FALSE (processor.isCustomLfoActive (1));
    // Emptying the list reports one switch-off for LFO 1.
    EXPECT_EQ (activeCalls, (std::vector<std::pair<int, bool>> { { 1, false } }));

    // With the built-in shape shown, a right-click removes nothing.
    storeShape (1, three, false);
    // storeShape's last argument is false here, so the built-in shape is shown and a right-click
    // on a stored node leaves all three in place.
    rightClick (*panel, screenOf (0.5f, -0.5f));
    EXPECT_EQ (panel->getNodes().size(), 3u);
}

TEST_F (UiLfoPanel, ResetReturnsToTheBuiltInShape)
{
    // A press and a release at the same spot create the drawn shape from the built-in one.
    press (*panel, screenOf (0.5f, 0.5f));
    release (*panel, screenOf (0.5f, 0.5f), screenOf (0.5f, 0.5f));
    ASSERT_TRUE (processor.isCustomLfoActive (1));
    // The switch-on from the press is cleared, so only the reset's own report is checked below.
    activeCalls.clear();

    ASSERT_TRUE (clickCentre (panel->getResetButton()));

    EXPECT_FALSE (panel->isDrawnShapeShown());
    EXPECT_TRUE (panel->getNodes().empty());
    EXPECT_FALSE (processor.isCustomLfoActive (1));
    // Reset also empties the processor's stored points; it does not only hide them.
    EXPECT_TRUE (processor.getCustomLfoPoints (1).empty());
    EXPECT_EQ (activeCalls, (std::vector<std::pair<int, bool>> { { 1, false } }));
}

TEST_F (UiLfoPanel, SwitchingToLfo7RebindsEverything)
{
    const std::vector<LfoPoint> lfo7Shape { { 0.2f, -0.4f }, { 0.8f, 0.6f } };
    // LFO 7's drawn shape, shape and sync are set in the processor before the switch, so the
    // rebind must read them from there.
    processor.setCustomLfoPoints (7, lfo7Shape);
    processor.setCustomLfoActive (7, true);
    setPlain (processor, "lfo7Shape", 5.0f);
    setPlain (processor, "lfo7Sync", 3.0f);

    // Tabs are counted from zero, so tab 6 is LFO 7.
    ASSERT_TRUE (clickCentre (panel->getTab (6)));

    EXPECT_EQ (panel->getSelectedLfo(), 6);
    // rebuilds counts onControlsRebuilt calls: one per LFO switch.
    EXPECT_EQ (rebuilds, 1);
    EXPECT_TRUE (panel->getTab (6).getToggleState());
    EXPECT_FALSE (panel->getTab (0).getToggleState());
    ASSERT_NE (panel->getChip(), nullptr);
    EXPECT_EQ (panel->getChip()->getDragDescription(), "MODSRC:LFO7");
    EXPECT_EQ (panel->getChip()->getLabel(), "LFO 7");

    ASSERT_NE (panel->getRateKnob(), nullptr);
    ASSERT_NE (panel->getPhaseKnob(), nullptr);
    EXPECT_EQ (panel->getRateKnob()->parameterId, "lfo7Rate");
    EXPECT_EQ (panel->getPhaseKnob()->parameterId, "lfo7Phase");

    EXPECT_EQ (panel->getShapeBox().getNumItems(), 6);
    EXPECT_EQ (panel->getShapeBox().getSelectedId(), 6);
    EXPECT_EQ (panel->getSyncBox().getNumItems(), 14);
    EXPECT_EQ (panel->getSyncBox().getSelectedId(), 4);

    // The boxes drive LFO 7's parameters now.
    panel->getShapeBox().setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ ((int) processor.apvts.getRawParameterValue ("lfo7Shape")->load(), 2);
    EXPECT_EQ ((int) processor.apvts.getRawParameterValue ("lfo1Shape")->load(), 0);

    // The display shows LFO 7's nodes, and edits go to LFO 7.
    EXPECT_TRUE (panel->isDrawnShapeShown());
    expectNodes (lfo7Shape);
    // The drag grabs LFO 7's first node at (0.2, -0.4).
    drag (*panel, screenOf (0.2f, -0.4f), screenOf (0.1f, 0.9f));
    expectNodes ({ { 0.1f, 0.9f }, { 0.8f, 0.6f } });
    // The edit did not reach LFO 1's stored points.
    EXPECT_TRUE (processor.getCustomLfoPoints (1).empty());
    // Every hand-over during the drag was addressed to LFO 7.
    EXPECT_EQ (pointCalls, std::vector<int> (pointCalls.size(), 7));

    // Back on LFO 1 (four shapes), the built-in shape shows again.
    ASSERT_TRUE (clickCentre (panel->getTab (0)));
    EXPECT_EQ (panel->getShapeBox().getNumItems(), 4);
    // LFO 1 never got a drawn shape, so going back shows its built-in shape.
    EXPECT_FALSE (panel->isDrawnShapeShown());
    EXPECT_EQ (rebuilds, 2);
}

TEST_F (UiLfoPanel, EmptyDisplayAddsNothing)
{
    // Sizes whose display area is empty or degenerate, down to 0 by 0.
    for (const auto size : { juce::Point<int> (483, 40), juce::Point<int> (12, 217), juce::Point<int> (0, 0) })
    {
        SCOPED_TRACE (size.toString());
        panel->setSize (size.x, size.y);
        for (const auto& at : { juce::Point<float> (0, 0), juce::Point<float> (9, 30), juce::Point<float> (100, 40) })
        {
            // Presses, drags and double-clicks on positions that fall outside any usable display.
            drag (*panel, at, at + juce::Point<float> (20, 20));
            doubleClick (*panel, at);
        }
        // Advancing the animation makes the snapshot include a playhead step.
        panel->advanceAnimation (0.033f);
        snapshot (*panel, "UiLfoPanel_empty_" + juce::String (size.x) + "x" + juce::String (size.y));
        EXPECT_TRUE (panel->getNodes().empty());
        EXPECT_FALSE (processor.isCustomLfoActive (1));
        // No gesture handed anything over to the processor.
        EXPECT_TRUE (pointCalls.empty());
    }
}

//==============================================================================
TEST_F (UiLfoPanel, TenThousandNodesStayResponsiveAndClean)
{
    // A stored shape from a hostile state: 10,000 nodes, some outside the ranges.
    std::mt19937 random (16);
    // These ranges extend past x 0..1 and y -1..1, so some stored nodes lie outside the display.
    std::uniform_real_distribution<float> wideX (-0.2f, 1.2f), wideY (-1.5f, 1.5f);
    std::vector<LfoPoint> stored (10000);
    for (auto& point : stored)
        point = { wideX (random), wideY (random) };
    storeShape (1, stored, true);

    // A reference into the panel's own node list; element 5000 is read from it before the drag
    // starts.
    const auto& nodes = panel->getNodes().get();
    ASSERT_EQ (nodes.size(), stored.size());
    for (const auto& node : nodes)
    {
        // Every node was clamped into range when the panel loaded the shape.
        ASSERT_TRUE (node.x >= 0.0f && node.x <= 1.0f && node.y >= -1.0f && node.y <= 1.0f);
    }

    // Returns how long the given work took, in milliseconds.
    const auto time = [] (auto&& work)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        work();
        return juce::Time::getMillisecondCounterHiRes() - start;
    };

    juce::Image canvas (juce::Image::ARGB, panel->getWidth(), panel->getHeight(), true);
    // Paints the whole panel into a fixed canvas, so repeated paints can be timed against each
    // other.
    const auto paint = [&] { juce::Graphics g (canvas); panel->paintEntireComponent (g, true); };

    const auto firstPaint = time (paint);
    double slowestTickPaint = 0.0; // nodes unchanged, the playhead moves
    for (int i = 0; i < 10; ++i)
    {
        // Only the playhead advances between these paints; the nodes stay the same.
        panel->advanceAnimation (0.033f);
        slowestTickPaint = std::max (slowestTickPaint, time (paint));
    }

    // Grab whichever node lies near the middle and drag it across in 30 events, each repainted.
    const auto from = screenOf (nodes[5000].x, nodes[5000].y);
    double slowestEvent = time ([&] { press (*panel, from); });
    double slowestEditPaint = time (paint);
    // Step i moves 4i px right and 1.5i px down from the press, reaching (120, 45) px at the
    // thirtieth step.
    for (int i = 1; i <= 30; ++i)
    {
        const auto to = from + juce::Point<float> (4.0f * (float) i, 1.5f * (float) i);
        slowestEvent = std::max (slowestEvent, time ([&] { moveTo (*panel, from, to); }));
        slowestEditPaint = std::max (slowestEditPaint, time (paint));
    }
    // A hover event is timed too, since it also looks for a node in reach.
    slowestEvent = std::max (slowestEvent, time ([&] { panel->mouseMove (makeMouseEvent (*panel, from, {}, from)); }));
    release (*panel, from, from);
    snapshot (*panel, "UiLfoPanel_tenThousandNodes");

    std::cout << "[ measured ] 10,000 nodes: first paint " << firstPaint << " ms, playhead tick paint <= " << slowestTickPaint
              << " ms, paint after an edit <= " << slowestEditPaint << " ms, mouse event <= " << slowestEvent
              << " ms (press, drag or hover, with the hand-over to the processor)\n";
    // RecordProperty writes the timings into gtest's result output.
    RecordProperty ("tickPaintMs", juce::String (slowestTickPaint, 2).toStdString());
    RecordProperty ("editPaintMs", juce::String (slowestEditPaint, 2).toStdString());
    RecordProperty ("mouseEventMs", juce::String (slowestEvent, 2).toStdString());
    // The limits are multiplied by slowBuildFactor.
    EXPECT_LT (firstPaint, 1500.0 * slowBuildFactor);
    EXPECT_LT (slowestTickPaint, 200.0 * slowBuildFactor);
    EXPECT_LT (slowestEditPaint, 1000.0 * slowBuildFactor);
    EXPECT_LT (slowestEvent, 250.0 * slowBuildFactor);

    // What reached the processor and its table after the edit is clean.
    const auto handedOver = processor.getCustomLfoPoints (1);
    // All 10,000 nodes were handed over, including the one that was dragged.
    ASSERT_EQ (handedOver.size(), stored.size());
    for (const auto& point : handedOver)
        ASSERT_TRUE (point.x >= 0.0f && point.x <= 1.0f && point.y >= -1.0f && point.y <= 1.0f);
    // The table in customLfoShapes[0], LFO 1's, holds only finite values within -1..1.
    for (const auto value : processor.customLfoShapes[0].getTable())
        ASSERT_TRUE (std::isfinite (value) && value >= -1.0f && value <= 1.0f);
}

TEST_F (UiLfoPanel, NonFiniteStoredNodesAreDropped)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    // Written straight into the processor's list for LFO 1 (index 0), then read by the panel
    // through refreshPoints.
    processor.customLfoPoints[0] = { { 0.2f, nan }, { inf, 0.5f }, { 0.6f, 3.0f }, { -2.0f, -0.25f } };
    processor.setCustomLfoActive (1, true);
    panel->refreshPoints();
    // Entries with NaN or infinity are dropped; the rest are clamped: (0.6, 3) becomes (0.6, 1)
    // and (-2, -0.25) becomes (0, -0.25).
    EXPECT_EQ (panel->getNodes().get(), (std::vector<LfoPoint> { { 0.6f, 1.0f }, { 0.0f, -0.25f } }));

    // The next edit hands over only the clean list.
    drag (*panel, screenOf (0.6f, 1.0f), screenOf (0.7f, 0.5f));
    const auto handedOver = processor.getCustomLfoPoints (1);
    ASSERT_EQ (handedOver.size(), 2u);
    // Compared with a tolerance, since the position passes through screen pixels.
    EXPECT_NEAR (handedOver[0].x, 0.7f, 1.0e-5f);
    EXPECT_NEAR (handedOver[0].y, 0.5f, 1.0e-5f);
    EXPECT_EQ (handedOver[1], (LfoPoint { 0.0f, -0.25f }));
}

// Timer ticks move the playhead over the display's kept picture; a drawn node makes a new one.
TEST_F (UiLfoPanel, TicksReuseTheDisplayPicture)
{
    float phase = 0.0f;
    // The test supplies the phase the playhead follows.
    panel->getLfoPhase = [&phase] (int) { return phase; };
    paintDirectly (*panel, 483, 217);
    // The still layer's render count at this point; ticks must not raise it.
    const auto made = panel->getStillLayer().getRenderCount();
    EXPECT_GE (made, 1);

    for (int i = 0; i < 20; ++i)
    {
        // Steps the phase by 0.04 per tick and wraps it below 1.
        phase = std::fmod (phase + 0.04f, 1.0f);
        panel->advanceAnimation (0.033f);
        paintDirectly (*panel, 483, 217);
    }
    EXPECT_GT (panel->getDisplayPhase(), 0.0f);
    // Twenty ticks moved the playhead without redrawing the still layer.
    EXPECT_EQ (panel->getStillLayer().getRenderCount(), made);

    click (*panel, screenOf (0.5f, 0.5f));
    ASSERT_TRUE (panel->isDrawnShapeShown());
    paintDirectly (*panel, 483, 217);
    // A node change forces a new still picture.
    EXPECT_GT (panel->getStillLayer().getRenderCount(), made);
}

TEST_F (UiLfoPanel, DrawnShapeSnapshot)
{
    setPlain (processor, "lfo1Shape", 0.0f);
    // The first drag seeds the sine's nine nodes plus the pressed one, then moves the pressed one.
    drag (*panel, screenOf (0.3f, 0.2f), screenOf (0.32f, 0.8f));
    // (0.5, 0) is the sine's seed at k = 4, sin(π) = 0, which this drag moves down to (0.55,
    // -0.9).
    drag (*panel, screenOf (0.5f, 0.0f), screenOf (0.55f, -0.9f));
    // A hover, so the snapshot also shows the hover state.
    panel->mouseMove (makeMouseEvent (*panel, screenOf (0.75f, -1.0f), {}, screenOf (0.75f, -1.0f)));
    for (int i = 0; i < 5; ++i)
        panel->advanceAnimation (0.033f);
    const auto image = snapshot (*panel, "UiLfoPanel_drawnShape");

    // Node centres: a bright dot in a dark core; the frame and the well around.
    const auto centre = screenOf (0.25f, 1.0f).toInt();
    EXPECT_TRUE (pixelNear (image, centre.x, centre.y, Palette::brightGold, 30));
    // 4 px right of the centre, still within the node's dark core.
    EXPECT_TRUE (pixelNear (image, centre.x + 4, centre.y, Palette::windowBackground, 20));
    // x = 3 lies left of the display and shows the panel background; (300, 27) lies just inside
    // the display's top edge and shows the inset background.
    EXPECT_TRUE (pixelNear (image, 3, 150, Palette::panelBackground));
    EXPECT_TRUE (pixelNear (image, 300, 27, Palette::insetBackground));
}

TEST (UiLfoPanelMissingParameters, DrawsShapeZeroAndKeepsItsOwnNodes)
{
    BareProcessor bare;
    // BareProcessor's parameter tree has none of the LFO parameters the panel looks for.
    auto panel = makeLfoPanel (bare.apvts);
    panel->setSize (483, 217);
    int rebuilds = 0;
    panel->onControlsRebuilt = [&rebuilds] { ++rebuilds; };

    EXPECT_EQ (panel->getRateKnob(), nullptr);
    EXPECT_EQ (panel->getPhaseKnob(), nullptr);
    // With no parameters, both boxes stay empty and neither knob is created.
    EXPECT_EQ (panel->getShapeBox().getNumItems(), 0);
    EXPECT_EQ (panel->getSyncBox().getNumItems(), 0);

    // Without callbacks the panel keeps its own nodes: the sine's nine plus the pressed one.
    drag (*panel, screenOf (0.3f, 0.5f), screenOf (0.35f, 0.6f));
    EXPECT_EQ (panel->getNodes().size(), 10u);
    // Node 2 is the sine's seed at x = 0.25, where sin(π/2) = 1.
    EXPECT_NEAR (panel->getNodes()[2].y, 1.0f, 1.0e-6f);
    EXPECT_TRUE (panel->isDrawnShapeShown());

    // Without a phase callback the playhead runs at 1 Hz.
    panel->advanceAnimation (0.1f);
    // At 1 Hz, 0.1 s advances the phase by 0.1.
    EXPECT_NEAR (panel->getDisplayPhase(), 0.1f, 1.0e-5f);

    ASSERT_TRUE (clickCentre (panel->getTab (4)));
    EXPECT_EQ (rebuilds, 1);
    // After switching to tab 4 (LFO 5), the drawn nodes from LFO 1 are no longer shown.
    EXPECT_TRUE (panel->getNodes().empty());
    const auto image = snapshot (*panel, "UiLfoPanel_missingParameters");
    EXPECT_TRUE (pixelNear (image, 3, 150, Palette::panelBackground));
}

TEST (UiLfoNodeSprites, DrawLikeTheNodeItself)
{
    // A sprite lands where the node would be drawn, at full strength whatever colour was set before.
    for (const auto highlighted : { false, true })
    {
        juce::Image direct (juce::Image::ARGB, 40, 40, true), fromSprite (juce::Image::ARGB, 40, 40, true);
        // A fractional centre checks that the sprite is placed with sub-pixel accuracy, as the
        // direct drawing is.
        const juce::Point<float> centre { 20.3f, 19.6f };
        {
            juce::Graphics g (direct);
            LfoNodeSprites::drawNode (g, centre, highlighted);
        }
        {
            LfoNodeSprites sprites;
            juce::Graphics g (fromSprite);
            // A faint colour set beforehand must not tint the sprite.
            g.setColour (Palette::accent.withAlpha ((juce::uint8) 0x40));
            sprites.draw (g, centre, highlighted);
        }
        // Samples the centre and points out to 12 px away, covering the dot, its core and its
        // edge.
        for (const auto offset : { juce::Point<int> (0, 0), { 3, 0 }, { 0, -4 }, { 6, 0 }, { -7, 0 }, { 0, 9 }, { 8, 6 }, { 12, 0 } })
        {
            const auto at = centre.toInt() + offset;
            EXPECT_TRUE (pixelNear (fromSprite, at.x, at.y, direct.getPixelAt (at.x, at.y), 16)) << at.toString();
        }
    }
}

//==============================================================================
namespace
{
/** Per block of a held note: the LFO 1 phase after the block and the block's brightness (RMS of
    the first difference over RMS, which rises with the filter's cutoff). */
std::vector<std::pair<float, double>> renderBrightness (FenroSynthAudioProcessor& processor, int blocks)
{
    constexpr int blockSize = 1200; // eleven whole cycles of A4 at 48 kHz
    juce::AudioBuffer<float> buffer (2, blockSize);
    std::vector<std::pair<float, double>> result;
    // Carries across blocks, so each block's first difference starts from the previous block's
    // last sample.
    float previous = 0.0f;
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;
        // The note starts only in the first block and is held after that.
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
        buffer.clear();
        processor.processBlock (buffer, midi);

        double level = 0.0, change = 0.0;
        for (int i = 0; i < blockSize; ++i)
        {
            const auto x = buffer.getSample (0, i);
            level += (double) x * x;
            change += (double) (x - previous) * (x - previous);
            previous = x;
        }
        // The ratio stays the same at any loudness; the max keeps a silent block from dividing by
        // zero.
        result.emplace_back (processor.getLfoPhase (1), std::sqrt (change / std::max (level, 1.0e-12)));
    }
    return result;
}

// low and high start beyond any brightness, so the first block in range replaces both.
struct Window
{
    double mean = 0.0, low = 1.0e9, high = -1.0e9;
};

Window brightnessBetween (const std::vector<std::pair<float, double>>& blocks, float from, float to)
{
    Window w;
    int count = 0;
    for (size_t b = 20; b < blocks.size(); ++b) // after the note's attack has settled
        if (blocks[b].first > from && blocks[b].first < to)
        {
            w.mean += blocks[b].second;
            w.low = std::min (w.low, blocks[b].second);
            w.high = std::max (w.high, blocks[b].second);
            ++count;
        }
    // An empty window leaves the mean at 0 and low and high at their start values.
    w.mean /= std::max (count, 1);
    return w;
}
} // namespace

TEST_F (UiLfoPanel, DrawnSquareOnLfo1IsHeardThroughTheCutoff)
{
    processor.prepareToPlay (48000.0, 1200);
    // At 1 Hz, 200 blocks of 1200 samples at 48 kHz (25 ms each) cover five seconds, which is five
    // LFO cycles.
    setPlain (processor, "lfo1Rate", 1.0f);
    setPlain (processor, "lfo1Shape", 0.0f); // sine
    setPlain (processor, "filterCutoff", 800.0f);
    setPlain (processor, "envSustain", 1.0f);
    setPlain (processor, "oscBLevel", 0.0f);
    setPlain (processor, "modDepthLfo1Cutoff", 0.3f); // LFO 1 -> cutoff: +-1.5 octaves

    // The sine is rendered first, as the reference the drawn shape is compared against.
    const auto sine = renderBrightness (processor, 200);

    // Draw a square: the first press makes the sine's nine nodes plus one high at 0.45; then the
    // first half goes to +1 and the second to -1.
    drag (*panel, screenOf (0.45f, 0.0f), screenOf (0.45f, 1.0f));
    // Seeds k = 0..3 (x 0..0.375) go to +1 and k = 4..8 (x 0.5..1) to -1; with the tenth node at
    // 0.45 on +1, the drop falls between 0.45 and 0.5, outside both measuring windows.
    for (int k = 0; k <= 8; ++k)
    {
        const auto x = (float) k / 8.0f;
        // Each seed is grabbed at its current position, since earlier drags may have moved nearby
        // nodes.
        const auto& node = panel->getNodes()[(size_t) k];
        drag (*panel, screenOf (node.x, node.y), screenOf (x, k < 4 ? 1.0f : -1.0f));
    }
    for (int k = 0; k <= 8; ++k)
        ASSERT_FLOAT_EQ (panel->getNodes()[(size_t) k].y, k < 4 ? 1.0f : -1.0f) << k;
    ASSERT_TRUE (processor.isCustomLfoActive (1));

    const auto drawn = renderBrightness (processor, 200);

    // Drawn: two flat plateaus far apart. Sine: the rising window sweeps through a wide range.
    const auto drawnHigh = brightnessBetween (drawn, 0.05f, 0.40f), drawnLow = brightnessBetween (drawn, 0.55f, 0.95f);
    const auto sineHigh = brightnessBetween (sine, 0.05f, 0.40f), sineLow = brightnessBetween (sine, 0.55f, 0.95f);
    const auto drawnStep = drawnHigh.mean - drawnLow.mean;

    std::cout << "[ measured ] brightness drawn high " << drawnHigh.low << ".." << drawnHigh.high << " low " << drawnLow.low
              << ".." << drawnLow.high << "; sine high " << sineHigh.low << ".." << sineHigh.high << " low " << sineLow.low
              << ".." << sineLow.high << "\n";

    EXPECT_GT (drawnHigh.mean, drawnLow.mean * 1.5);
    // Each plateau must vary by less than 5% of the step between them.
    EXPECT_LT (drawnHigh.high - drawnHigh.low, 0.05 * drawnStep);
    EXPECT_LT (drawnLow.high - drawnLow.low, 0.05 * drawnStep);
    // The sine's rising window spans at least 30% of that step.
    EXPECT_GT (sineHigh.high - sineHigh.low, 0.3 * drawnStep);
    // The plateaus sit where the sine peaks: at +1 and -1 of the same route.
    EXPECT_NEAR (drawnHigh.mean, sineHigh.high, 0.02 * drawnHigh.mean);
    EXPECT_NEAR (drawnLow.mean, sineLow.low, 0.02 * drawnLow.mean);
}
