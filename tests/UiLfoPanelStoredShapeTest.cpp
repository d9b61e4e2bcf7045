// The LFO panel and the shape the processor stores: a shape stored elsewhere (a restored state, a
// preset) is fetched at the next timer step or press, while the panel's own edits never make it
// fetch mid-drag.

#include "LfoPanelTestRig.h"
#include "UiTestRig.h"

using namespace fenro;
using namespace fenro::testing;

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
    EXPECT_EQ (panel->getNodes().get(), processor.getCustomLfoPoints (1));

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
