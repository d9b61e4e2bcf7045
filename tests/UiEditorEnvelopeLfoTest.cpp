// The envelope and LFO panels inside the window: their places and tabs, the LFO panel reaching
// the processor through the editor, the timer driving both playheads, and the LFO knobs hooked
// again for modulation after every LFO change.

#include "EditorTestHelpers.h"
#include "ModDestinationInfo.h"
#include "UiTestRig.h"

#include <algorithm>

using namespace fenro;
using namespace fenro::testing;

TEST (UiEditorEnvelopeLfo, PanelsSitInTheLowerRowOnTheOscTab)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    ASSERT_NE (editor.envelopePanel, nullptr);
    ASSERT_NE (editor.lfoPanel, nullptr);

    EXPECT_EQ (editor.envelopePanel->getBounds(), juce::Rectangle<int> (203, 469, 345, 217));
    EXPECT_EQ (editor.lfoPanel->getBounds(), juce::Rectangle<int> (556, 469, 483, 217));

    for (int tab = 0; tab < 5; ++tab)
    {
        editor.selectTab (tab);
        EXPECT_EQ (editor.envelopePanel->isVisible(), tab == 0) << tab;
        EXPECT_EQ (editor.lfoPanel->isVisible(), tab == 0) << tab;
    }
    editor.selectTab (0);

    editor.setSize (1920, 1248);
    EXPECT_EQ (editor.lfoPanel->getBounds(), editor.computeLayout().lfoPanel);
    EXPECT_EQ (editor.envelopePanel->getBounds(), editor.computeLayout().envelopePanel);
}

TEST (UiEditorEnvelopeLfo, LfoPanelReachesTheProcessorThroughTheEditor)
{
    FenroSynthAudioProcessor processor;
    const std::vector<LfoPoint> stored { { 0.1f, 0.5f }, { 0.9f, -0.5f } };
    processor.setCustomLfoPoints (1, stored);
    processor.setCustomLfoActive (1, true);

    FenroSynthAudioProcessorEditor editor (processor);
    auto& panel = *editor.lfoPanel;

    // The stored shape shows at once.
    EXPECT_TRUE (panel.isDrawnShapeShown());
    EXPECT_EQ (panel.getNodes().get(), stored);

    // A press adds a node in the processor; RESET turns the drawn shape off there.
    click (panel, { 250.0f, 60.0f });
    EXPECT_EQ (processor.getCustomLfoPoints (1).size(), 3u);
    ASSERT_TRUE (clickCentre (panel.getResetButton()));
    EXPECT_FALSE (processor.isCustomLfoActive (1));
    EXPECT_TRUE (processor.getCustomLfoPoints (1).empty());

    // The first press on LFO 4's built-in shape switches LFO 4 to nine nodes plus the pressed one.
    ASSERT_TRUE (clickCentre (panel.getTab (3)));
    click (panel, { 250.0f, 60.0f });
    EXPECT_TRUE (processor.isCustomLfoActive (4));
    EXPECT_EQ (processor.getCustomLfoPoints (4).size(), 10u);
    EXPECT_FALSE (processor.isCustomLfoActive (1));
}

TEST (UiEditorEnvelopeLfo, TimerTicksDriveBothPlayheads)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    editor.stopTimer(); // the test ticks by hand
    rig.processor.lfoPhases[0].store (0.3f);
    rig.processor.outputPeak.store (0.5f);

    for (int i = 0; i < 12; ++i)
    {
        juce::Thread::sleep (35);
        editor.timerCallback();
    }
    EXPECT_NEAR (editor.lfoPanel->getDisplayPhase(), 0.3f, 0.01f);
    EXPECT_GT (editor.envelopePanel->getActivity(), 0.9f);
    const auto phase = editor.envelopePanel->getPlayheadPhase();

    // Silence fades the playhead out and stops it.
    rig.processor.outputPeak.store (0.0f);
    for (int i = 0; i < 20; ++i)
    {
        juce::Thread::sleep (35);
        editor.timerCallback();
    }
    EXPECT_LT (editor.envelopePanel->getActivity(), 0.02f);
    EXPECT_NE (editor.envelopePanel->getPlayheadPhase(), phase);
    const auto stopped = editor.envelopePanel->getPlayheadPhase();
    juce::Thread::sleep (35);
    editor.timerCallback();
    EXPECT_EQ (editor.envelopePanel->getPlayheadPhase(), stopped);
}

TEST (UiEditorEnvelopeLfo, LfoKnobsAreHookedAgainAfterEveryLfoChange)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    auto& panel = *editor.lfoPanel;

    const auto isHooked = [&editor] (FenroKnob* knob)
    {
        return std::any_of (editor.hookedKnobs.begin(), editor.hookedKnobs.end(),
                            [knob] (auto& hooked) { return hooked.getComponent() == knob; });
    };
    ASSERT_TRUE (isHooked (panel.getRateKnob()));

    ASSERT_TRUE (clickCentre (panel.getTab (6)));
    auto* rate = panel.getRateKnob();
    ASSERT_NE (rate, nullptr);
    EXPECT_EQ (rate->parameterId, "lfo7Rate");
    EXPECT_TRUE (isHooked (rate));
    EXPECT_TRUE (isHooked (panel.getPhaseKnob()));
    for (auto& hooked : editor.hookedKnobs)
        EXPECT_NE (hooked.getComponent(), nullptr);

    // A dropped source now routes to LFO 7's rate, and the new knob shows it.
    ASSERT_TRUE (rate->isInterestedInDragSource ({ juce::var ("MODSRC:MAC2"), nullptr, { 5, 5 } }));
    rate->itemDropped ({ juce::var ("MODSRC:MAC2"), nullptr, { 5, 5 } });
    const auto* destination = findModDestination ("lfo7Rate");
    ASSERT_NE (destination, nullptr);
    EXPECT_GE (rig.processor.modRoutes.indexOf ("MAC2", destination->id), 0);
    EXPECT_TRUE (rate->hasModulation);
}

TEST (UiEditorEnvelopeLfo, LowerRowSnapshot)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    editor.stopTimer();
    auto& lfo = *editor.lfoPanel;
    drag (lfo, { 120.0f, 50.0f }, { 140.0f, 40.0f });
    drag (*editor.envelopePanel, editor.envelopePanel->computeNodes()[2], { 150.0f, 60.0f });

    const auto image = snapshot (editor, "UiEditorEnvelopeLfo_window");
    const auto envelope = editor.envelopePanel->getBounds();
    EXPECT_TRUE (pixelNear (image, envelope.getX() + 3, envelope.getCentreY(), Palette::panelBackground));
    EXPECT_TRUE (pixelNear (image, lfo.getX() + 3, lfo.getBounds().getCentreY(), Palette::panelBackground));
}
