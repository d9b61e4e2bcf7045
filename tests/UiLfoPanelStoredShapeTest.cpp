// The LFO panel and the shape the processor stores: a shape stored elsewhere (a restored state, a
// preset) is fetched at the next timer step or press, while the panel's own edits never make it
// fetch mid-drag; a press that would pass the node limit adds nothing and the hint says so.

#include "LfoPanelTestRig.h"
#include "Palette.h"
#include "UiTestRig.h"

using namespace fenro;
using namespace fenro::testing;

namespace
{
/** Whether the display's hint row (from x 40, clear of the playhead at phase 0) shows errorRed. */
bool hintIsRed (const juce::Image& image, juce::Rectangle<int> display)
{
    const auto row = juce::Rectangle<int> (display.getX() + 5, display.getBottom() - 13, 250, 10);
    for (int y = row.getY(); y < row.getBottom(); ++y)
        for (int x = row.getX() + 32; x < row.getRight(); ++x)
            if (pixelNear (image, x, y, Palette::errorRed, 48))
                return true;
    return false;
}
} // namespace

TEST_F (UiLfoPanel, PressesStopAtTheNodeLimitAndSaySo)
{
    // All but one of the allowed nodes, across the middle of the left half; the right stays free.
    std::vector<LfoPoint> nearlyFull (maxDrawnLfoPoints - 1);
    for (size_t i = 0; i < nearlyFull.size(); ++i)
        nearlyFull[i] = { 0.45f * (float) i / (float) nearlyFull.size(), 0.0f };
    processor.setCustomLfoPoints (1, nearlyFull);
    processor.setCustomLfoActive (1, true);
    panel->advanceAnimation (0.033f); // the next timer step fetches the stored shape
    ASSERT_EQ (panel->getNodes().size(), maxDrawnLfoPoints - 1);

    // Node N = the limit is added.
    click (*panel, screenOf (0.9f, 0.8f));
    ASSERT_EQ (processor.getCustomLfoPoints (1).size(), maxDrawnLfoPoints);
    EXPECT_FALSE (panel->isNodeLimitShown());
    EXPECT_FALSE (hintIsRed (snapshot (*panel, "UiLfoPanel_nodeLimitNotReached"), panel->getDisplayBounds()));

    // Node N + 1 is not: nothing handed over, and the hint says so in errorRed.
    const auto full = processor.getCustomLfoPoints (1);
    const auto calls = pointCalls.size();
    const auto version = processor.getCustomLfoVersion (1);
    click (*panel, screenOf (0.7f, 0.3f));
    EXPECT_EQ (panel->getNodes().size(), maxDrawnLfoPoints);
    EXPECT_TRUE (processor.getCustomLfoPoints (1) == full);
    EXPECT_EQ (pointCalls.size(), calls);
    EXPECT_EQ (processor.getCustomLfoVersion (1), version);
    EXPECT_TRUE (panel->isNodeLimitShown());
    EXPECT_TRUE (hintIsRed (snapshot (*panel, "UiLfoPanel_nodeLimitReached"), panel->getDisplayBounds()));

    // Nodes are still grabbed and moved at the limit; the notice stays.
    drag (*panel, screenOf (0.9f, 0.8f), screenOf (0.85f, 0.6f));
    EXPECT_NEAR (processor.getCustomLfoPoints (1).back().x, 0.85f, 1.0e-3f);
    EXPECT_TRUE (panel->isNodeLimitShown());

    // A removed node puts the notice away and makes room for one more.
    rightClick (*panel, screenOf (0.85f, 0.6f));
    EXPECT_FALSE (panel->isNodeLimitShown());
    EXPECT_EQ (processor.getCustomLfoPoints (1).size(), maxDrawnLfoPoints - 1);
    click (*panel, screenOf (0.7f, 0.3f));
    EXPECT_EQ (processor.getCustomLfoPoints (1).size(), maxDrawnLfoPoints);
    EXPECT_EQ (fenro::test::asStored (panel->getNodes().get()), processor.getCustomLfoPoints (1));

    // Another LFO puts it away too.
    click (*panel, screenOf (0.6f, 0.6f));
    ASSERT_TRUE (panel->isNodeLimitShown());
    click (panel->getTab (1), { 10.0f, 7.0f });
    ASSERT_EQ (panel->getSelectedLfo(), 1);
    EXPECT_FALSE (panel->isNodeLimitShown());
}

TEST_F (UiLfoPanel, FetchesAShapeStoredElsewhereButNeverItsOwnEdits)
{
    const std::vector<LfoPoint> two { { 0.2f, 0.0f }, { 0.8f, 0.5f } };
    const std::vector<LfoPoint> stored { { 0.1f, -0.875f }, { 0.5f, 0.875f }, { 0.9f, -0.875f }, { 0.95f, 0.25f } };

    // Timer steps between the events of a drag leave the dragged node alone.
    storeShape (1, two, true);
    press (*panel, screenOf (0.2f, 0.0f));
    for (const auto to : { screenOf (0.3f, 0.4f), screenOf (0.4f, 0.625f) })
    {
        panel->advanceAnimation (0.033f);
        moveTo (*panel, screenOf (0.2f, 0.0f), to);
    }
    release (*panel, screenOf (0.2f, 0.0f), screenOf (0.4f, 0.625f));
    expectNodes ({ { 0.4f, 0.625f }, { 0.8f, 0.5f } });

    // Stored elsewhere while shown: the nodes and the flag follow at the next step.
    processor.setCustomLfoPoints (1, stored);
    processor.setCustomLfoActive (1, false);
    EXPECT_EQ (panel->getNodes().size(), 2u);
    panel->advanceAnimation (0.033f);
    EXPECT_EQ (panel->getNodes().get(), stored);
    EXPECT_FALSE (panel->isDrawnShapeShown());

    // Stored elsewhere with no step since: a press acts on the stored shape (one node more).
    processor.setCustomLfoActive (1, true);
    click (*panel, screenOf (0.3f, 0.3f));
    ASSERT_EQ (processor.getCustomLfoPoints (1).size(), stored.size() + 1);
    EXPECT_TRUE (std::equal (stored.begin(), stored.end(), processor.getCustomLfoPoints (1).begin()));
    EXPECT_EQ (fenro::test::asStored (panel->getNodes().get()), processor.getCustomLfoPoints (1));

    // Stored elsewhere during a drag: the drag ends, and its next event hands nothing over.
    storeShape (1, two, true);
    press (*panel, screenOf (0.2f, 0.0f));
    processor.setCustomLfoPoints (1, stored);
    const auto calls = pointCalls.size();
    moveTo (*panel, screenOf (0.2f, 0.0f), screenOf (0.6f, -0.6f));
    release (*panel, screenOf (0.2f, 0.0f), screenOf (0.6f, -0.6f));
    EXPECT_EQ (pointCalls.size(), calls);
    EXPECT_EQ (processor.getCustomLfoPoints (1), stored);
    EXPECT_EQ (panel->getNodes().get(), stored);
}
