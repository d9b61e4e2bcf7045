// The LFO panel in the window after every kind of load (a host's state, a preset from the browser,
// the header's arrows): at the editor's next timer tick it shows, and then edits, what the
// processor holds for the LFO on screen, for each of the ten, whether the load brought a drawn
// shape or took one away.
#include "EditorTestHelpers.h"
#include "LfoNodeList.h"
#include "PresetTestHelpers.h"
#include "StateTestHelpers.h"
#include "UiTestRig.h"

#include <algorithm>
#include <ostream>
#include <string>

using namespace fenro;
using namespace fenro::testing;

namespace
{
/** LFO n's drawn shape in the loaded sound: n + 3 nodes (LFO 1 has four) at +-0.875, not in x
    order; odd LFOs play it, even ones only keep it. As the state's text reads them back. */
std::vector<LfoPoint> loadedShape (int n)
{
    std::vector<LfoPoint> nodes;
    for (int k = 0; k < n + 3; ++k)
        nodes.push_back ({ (float) ((k * (n + 2)) % (n + 3)) / (float) (n + 2), k % 2 == 0 ? 0.875f : -0.875f });
    return fenro::test::asStored (nodes);
}

// A press on the display at (250, 60) of the panel: a node at x 0.519, y 0.325, well away from
// every loaded node.
const juce::Point<float> pressAt { 250.0f, 60.0f };

enum class LoadPath { hostState, presetBrowser, headerArrow };

const char* nameOf (LoadPath path)
{
    switch (path)
    {
        case LoadPath::hostState: return "HostState";
        case LoadPath::presetBrowser: return "PresetBrowser";
        case LoadPath::headerArrow: return "HeaderArrow";
    }
    return "Unknown";
}

void PrintTo (LoadPath path, std::ostream* os) { *os << nameOf (path); }

class UiEditorLfoReload : public ::testing::TestWithParam<LoadPath>
{
protected:
    fenro::test::TemporaryHome home;
    juce::File folder = home.root.getChildFile ("factory");
    EditorRig rig;
    FenroSynthAudioProcessorEditor& editor = *rig.editor;
    LfoPanel& panel = *editor.lfoPanel;
    juce::MemoryBlock drawnState, plainState;

    void SetUp() override
    {
        editor.stopTimer(); // the test ticks by hand

        FenroSynthAudioProcessor drawn, plain;
        for (int n = 1; n <= 10; ++n)
        {
            drawn.setCustomLfoPoints (n, loadedShape (n));
            drawn.setCustomLfoActive (n, n % 2 == 1);
        }
        setPlain (plain, "masterGain", -7.0f);
        drawnState = fenro::test::getState (drawn);
        plainState = fenro::test::getState (plain);

        for (const auto& [name, state] : { std::pair { "A Drawn", &drawnState }, std::pair { "B Plain", &plainState } })
            fenro::test::writeText (folder.getChildFile (juce::String (name) + ".fenro"),
                                    fenro::test::presetJson (name, juce::Base64::toBase64 (state->getData(), state->getSize()).toStdString()));
        editor.presetManager = std::make_unique<PresetManager> (rig.processor, folder);
        editor.presetBrowser->manager = editor.presetManager.get();
        ASSERT_EQ (editor.presetManager->presets.size(), 2u);
    }

    /** Loads the drawn or the plain sound along the path under test. */
    void load (bool drawn)
    {
        const auto name = drawn ? "A Drawn" : "B Plain";
        switch (GetParam())
        {
            case LoadPath::hostState:
            {
                const auto& state = drawn ? drawnState : plainState;
                rig.processor.setStateInformation (state.getData(), (int) state.getSize());
                break;
            }
            case LoadPath::presetBrowser:
            {
                ASSERT_TRUE (clickCentre (editor.browseButton));
                auto& shown = editor.presetBrowser->shownPresets;
                const auto row = std::find_if (shown.begin(), shown.end(), [name] (const PresetInfo& p) { return p.name == name; });
                ASSERT_NE (row, shown.end());
                editor.presetBrowser->loadPresetAtRow ((int) (row - shown.begin()));
                editor.presetBrowser->setVisible (false);
                break;
            }
            case LoadPath::headerArrow:
            {
                // ">" from the other preset ("A Drawn" comes first, so ">" from "B Plain" wraps to it).
                editor.setCurrentPreset (editor.presetManager->presets[drawn ? 1 : 0]);
                click (editor.nextPresetButton, { 5.0f, 5.0f });
                break;
            }
        }
        ASSERT_TRUE (editor.presetNameLabel.getText().startsWith (name) || GetParam() == LoadPath::hostState);
    }

    void showLfo (int n)
    {
        click (panel.getTab (n - 1), { 10.0f, 7.0f });
        ASSERT_EQ (panel.getSelectedLfo(), n - 1);
    }

    /** The panel shows what the processor holds for LFO n: its nodes, as the processor stores
        them, and its flag. */
    void expectPanelShowsProcessor (int n)
    {
        EXPECT_EQ (fenro::test::asStored (panel.getNodes().get()), rig.processor.getCustomLfoPoints (n));
        EXPECT_EQ (panel.isDrawnShapeShown(), rig.processor.isCustomLfoActive (n));
    }

    /** The node a press at pressAt makes. */
    LfoPoint pressedNode() const { return LfoNodeDisplay (panel.getDisplayBounds()).screenToPoint (pressAt); }
};
} // namespace

TEST_P (UiEditorLfoReload, LoadedShapesShowAtTheNextTickAndTakeOneNodePerClick)
{
    for (int n = 1; n <= 10; ++n)
    {
        SCOPED_TRACE ("LFO " + std::to_string (n));
        showLfo (n);
        click (panel.getResetButton(), { 10.0f, 7.0f });
        click (panel, pressAt); // the panel shows a drawing of its own before the load
        ASSERT_EQ (rig.processor.getCustomLfoPoints (n).size(), 10u);

        load (true);
        editor.timerCallback();

        EXPECT_EQ (rig.processor.getCustomLfoPoints (n), loadedShape (n));
        EXPECT_EQ (rig.processor.isCustomLfoActive (n), n % 2 == 1);
        expectPanelShowsProcessor (n);

        // A click adds one node to a loaded shape that plays; on one that is only kept, it starts
        // from the built-in shape's nine nodes as on any built-in shape.
        click (panel, pressAt);
        auto expected = n % 2 == 1 ? loadedShape (n) : makeSeedLfoNodes ((int) rig.processor.apvts.getRawParameterValue (
                                                                           "lfo" + juce::String (n) + "Shape")->load());
        expected.push_back (pressedNode());
        EXPECT_EQ (rig.processor.getCustomLfoPoints (n), fenro::test::asStored (expected));
        EXPECT_TRUE (rig.processor.isCustomLfoActive (n));
        expectPanelShowsProcessor (n);
    }
}

TEST_P (UiEditorLfoReload, ALoadWithoutAShapeEmptiesThePanel)
{
    for (int n = 1; n <= 10; ++n)
    {
        SCOPED_TRACE ("LFO " + std::to_string (n));
        showLfo (n);
        click (panel, pressAt);
        ASSERT_TRUE (panel.isDrawnShapeShown());

        load (false);
        editor.timerCallback();

        EXPECT_TRUE (panel.getNodes().empty());
        EXPECT_FALSE (panel.isDrawnShapeShown());
        expectPanelShowsProcessor (n);

        // A click starts afresh: nine nodes of the built-in shape and the pressed one, switched on.
        click (panel, pressAt);
        auto expected = makeSeedLfoNodes ((int) rig.processor.apvts.getRawParameterValue ("lfo" + juce::String (n) + "Shape")->load());
        expected.push_back (pressedNode());
        EXPECT_EQ (rig.processor.getCustomLfoPoints (n), fenro::test::asStored (expected));
        EXPECT_TRUE (rig.processor.isCustomLfoActive (n));
        expectPanelShowsProcessor (n);
    }
    snapshot (editor, "UiEditorLfoReload_afterPlainLoad");
}

INSTANTIATE_TEST_SUITE_P (, UiEditorLfoReload, ::testing::Values (LoadPath::hostState, LoadPath::presetBrowser, LoadPath::headerArrow),
                          [] (const ::testing::TestParamInfo<LoadPath>& paramInfo) { return std::string (nameOf (paramInfo.param)); });
