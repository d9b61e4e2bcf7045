// A shape drawn with the mouse in the window's LFO panel, saved and reloaded into another
// processor, plays the same samples: the processor keeps every node as the saved text gives it
// back, so what was heard before the save is what the reopened project plays.
#include "EditorTestHelpers.h"
#include "StateTestHelpers.h"
#include "UiTestRig.h"

using namespace fenro;
using namespace fenro::testing;

TEST (UiLfoDrawnShapeReload, AClickedShapePlaysTheSameSamplesAfterAReload)
{
    EditorRig rig;
    rig.editor->stopTimer(); // nothing but the clicks below touches the panel
    auto& panel = *rig.editor->lfoPanel;
    ASSERT_EQ (panel.getSelectedLfo(), 0);

    // Two presses on the display, away from the built-in shape's nodes: the first starts from
    // that shape's nine nodes and adds one, the second adds one more. Their coordinates come
    // from the panel's pixels and are no five-decimal numbers.
    const auto display = panel.getDisplayBounds().toFloat();
    click (panel, { display.getX() + display.getWidth() * 0.29f, display.getY() + display.getHeight() * 0.23f });
    click (panel, { display.getX() + display.getWidth() * 0.71f, display.getY() + display.getHeight() * 0.67f });
    const auto drawn = rig.processor.getCustomLfoPoints (1);
    ASSERT_EQ (drawn.size(), 11u);
    ASSERT_TRUE (rig.processor.isCustomLfoActive (1));

    const auto saved = fenro::test::getState (rig.processor);
    FenroSynthAudioProcessor reopened;
    ASSERT_TRUE (reopened.restoreState (saved.getData(), (int) saved.getSize()));

    EXPECT_EQ (reopened.getCustomLfoPoints (1), drawn);
    EXPECT_TRUE (reopened.isCustomLfoActive (1));
    EXPECT_EQ (reopened.customLfoShapes[0].getTable(), rig.processor.customLfoShapes[0].getTable());
    EXPECT_TRUE (fenro::test::sameAudio (fenro::test::renderBentNote (rig.processor, 2.1),
                                         fenro::test::renderBentNote (reopened, 2.1)))
        << "the reopened project plays what was heard";
}
