// The GLOBAL tab's arpeggiator and voicing panel on the real processor: every switch, box and knob bound
// to its parameter both ways, the value texts, the layout at a pinned width, and a tree with parameters
// missing or of another kind.

#include "FenroLookAndFeel.h"
#include "FenroSynthAudioProcessor.h"
#include "Palette.h"
#include "ProcessorTestHelpers.h"
#include "BareProcessor.h"
#include "UiTestRig.h"
#include "VoicingArpPanel.h"

using namespace fenro;
using namespace fenro::testing;

namespace
{
struct VoicingFixture
{
    FenroLookAndFeel lookAndFeel;
    FenroSynthAudioProcessor processor;
    VoicingArpPanel panel { processor.apvts };

    VoicingFixture()
    {
        panel.setLookAndFeel (&lookAndFeel);
        panel.setSize (1232, 340); // the GLOBAL tab's box in the default window
    }

    ~VoicingFixture() { panel.setLookAndFeel (nullptr); }

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.apvts.getParameter (id); }
};
} // namespace

TEST (UiVoicingArpPanel, SwitchesFollowClicksAndTheHost)
{
    VoicingFixture f;
    const std::pair<juce::TextButton*, const char*> switches[] = {
        { &f.panel.getArpToggle(), "arpOn" }, { &f.panel.getHoldToggle(), "arpHold" },
        { &f.panel.getMonoToggle(), "voiceMono" }, { &f.panel.getLegatoToggle(), "voiceLegato" },
    };

    for (const auto& [button, id] : switches)
    {
        SCOPED_TRACE (id);
        auto& parameter = f.parameter (id);
        GestureCounter gestures (parameter);

        EXPECT_FALSE (button->getToggleState());
        click (*button, { 4.0f, 4.0f });
        EXPECT_EQ (parameter.getValue(), 1.0f);
        click (*button, { 4.0f, 4.0f });
        EXPECT_EQ (parameter.getValue(), 0.0f);
        EXPECT_EQ (gestures.begins, 2);
        EXPECT_EQ (gestures.ends, 2);

        parameter.setValueNotifyingHost (1.0f);
        EXPECT_TRUE (button->getToggleState());
        parameter.setValueNotifyingHost (0.0f);
        EXPECT_FALSE (button->getToggleState());
    }
}

TEST (UiVoicingArpPanel, ChoiceBoxesShowTheCurrentChoicesAndFollowBothWays)
{
    VoicingFixture f;
    auto& mode = f.panel.getModeBox();
    auto& rate = f.panel.getRateBox();

    ASSERT_EQ (mode.getNumItems(), 5);
    EXPECT_EQ (mode.getItemText (2), "Up/Down");
    EXPECT_EQ (mode.getSelectedId(), 1);
    ASSERT_EQ (rate.getNumItems(), 6);
    EXPECT_EQ (rate.getSelectedId(), 4); // "1/16", the default
    EXPECT_EQ (rate.getText(), "1/16");

    mode.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (f.processor.apvts.getRawParameterValue ("arpMode")->load(), 4.0f);
    rate.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (f.processor.apvts.getRawParameterValue ("arpRate")->load(), 0.0f);

    setPlain (f.processor, "arpMode", 1.0f);
    EXPECT_EQ (mode.getText(), "Down");
    setPlain (f.processor, "arpRate", 5.0f);
    EXPECT_EQ (rate.getText(), "1/32");
}

TEST (UiVoicingArpPanel, KnobsFollowDragsAndTheHostWithTheirUnits)
{
    VoicingFixture f;
    struct Case
    {
        FenroKnob* knob;
        const char* id;
        const char* label;
        float hostValue;
        const char* hostText;
    };
    const Case cases[] = {
        { f.panel.getOctavesKnob(), "arpOctaves", "OCT", 3.0f, "3.0" },
        { f.panel.getGateKnob(), "arpGate", "GATE", 0.25f, "0.25" },
        { f.panel.getVoicesKnob(), "unisonCount", "VOICES", 7.0f, "7.0" },
        { f.panel.getDetuneKnob(), "unisonDetune", "DETUNE", 35.5f, "35.5 ct" },
        { f.panel.getWidthKnob(), "unisonWidth", "WIDTH", 0.75f, "0.75" },
        { f.panel.getGlideKnob(), "voicePortamento", "GLIDE", 1.5f, "1.5 s" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        ASSERT_NE (c.knob, nullptr);
        EXPECT_EQ (c.knob->getLabel(), c.label);
        EXPECT_EQ (c.knob->parameterId, c.id);
        EXPECT_TRUE (c.knob->isVisible());

        // Host to knob.
        setPlain (f.processor, c.id, c.hostValue);
        EXPECT_EQ (c.knob->getValueText(), c.hostText);

        // Knob to host: a drag upward raises the value in one gesture.
        auto& parameter = f.parameter (c.id);
        setPlain (f.processor, c.id, parameter.convertFrom0to1 (0.0f));
        GestureCounter gestures (parameter);
        const auto centre = c.knob->getLocalBounds().getCentre().toFloat();
        drag (*c.knob, centre, centre - juce::Point<float> (0.0f, 120.0f));
        EXPECT_NEAR (parameter.getValue(), 0.5f, 0.17f); // whole steps for OCT and VOICES
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
    }
}

TEST (UiVoicingArpPanel, LayoutAtWidth400AndTheDivider)
{
    VoicingFixture f;
    f.panel.setSize (400, 200);

    // Inner area (8, 6, 384, 188); title strip 13; row 1 at y 19, 18 high; left half x 10, 188 wide.
    EXPECT_EQ (f.panel.getArpToggle().getBounds(), juce::Rectangle<int> (11, 20, 42, 16));
    EXPECT_EQ (f.panel.getHoldToggle().getBounds(), juce::Rectangle<int> (55, 20, 50, 16));
    EXPECT_EQ (f.panel.getModeBox().getBounds(), juce::Rectangle<int> (11, 38, 92, 16));
    EXPECT_EQ (f.panel.getRateBox().getBounds(), juce::Rectangle<int> (105, 38, 92, 16));
    EXPECT_EQ (f.panel.getOctavesKnob()->getBounds(), juce::Rectangle<int> (11, 56, 92, 137));
    EXPECT_EQ (f.panel.getGateKnob()->getBounds(), juce::Rectangle<int> (105, 56, 92, 137));

    // Right half x 202, 188 wide: MONO 50, LEGATO 60; knobs in quarters of 47, GLIDE the rest (47).
    EXPECT_EQ (f.panel.getMonoToggle().getBounds(), juce::Rectangle<int> (203, 20, 48, 16));
    EXPECT_EQ (f.panel.getLegatoToggle().getBounds(), juce::Rectangle<int> (253, 20, 58, 16));
    EXPECT_EQ (f.panel.getVoicesKnob()->getBounds(), juce::Rectangle<int> (203, 38, 45, 155));
    EXPECT_EQ (f.panel.getDetuneKnob()->getBounds(), juce::Rectangle<int> (250, 38, 45, 155));
    EXPECT_EQ (f.panel.getWidthKnob()->getBounds(), juce::Rectangle<int> (297, 38, 45, 155));
    EXPECT_EQ (f.panel.getGlideKnob()->getBounds(), juce::Rectangle<int> (344, 38, 45, 155));

    const auto image = snapshot (f.panel, "UiVoicingArpPanel_400");
    EXPECT_TRUE (pixelNear (image, 200, 100, Palette::separator, 4));
    EXPECT_TRUE (pixelNear (image, 199, 100, Palette::sectionBackground, 4));
    EXPECT_TRUE (pixelNear (image, 0, 100, Palette::outline, 12));

    // Tiny sizes lay out and paint without trouble.
    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (9, 7), juce::Point<int> (60, 20) })
    {
        f.panel.setSize (size.x, size.y);
        EXPECT_GE (f.panel.getGlideKnob()->getWidth(), 0);
        paintDirectly (f.panel, juce::jmax (1, size.x), juce::jmax (1, size.y));
    }
}

TEST (UiVoicingArpPanel, MissingParametersLeaveKnobsOutAndSwitchesUnattached)
{
    // Only HOLD's switch, a mode that is not a choice, and VOICES, WIDTH and GLIDE exist.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "arpHold", 1 }, "Hold", true));
    layout.add (BareProcessor::makeFloatParameter ("arpMode"));
    layout.add (BareProcessor::makeFloatParameter ("unisonCount"));
    layout.add (BareProcessor::makeFloatParameter ("unisonWidth"));
    layout.add (BareProcessor::makeFloatParameter ("voicePortamento"));
    BareProcessor tree (std::move (layout));

    VoicingArpPanel panel (tree.apvts);
    panel.setSize (400, 200);

    EXPECT_TRUE (panel.getArpToggle().isVisible());
    EXPECT_FALSE (panel.getArpToggle().getToggleState());
    click (panel.getArpToggle(), { 4.0f, 4.0f }); // an unattached switch just toggles itself
    EXPECT_TRUE (panel.getHoldToggle().getToggleState());
    EXPECT_EQ (panel.getModeBox().getNumItems(), 0);
    EXPECT_EQ (panel.getRateBox().getNumItems(), 0);
    EXPECT_EQ (panel.getOctavesKnob(), nullptr);
    EXPECT_EQ (panel.getDetuneKnob(), nullptr);
    EXPECT_EQ (panel.getGateKnob(), nullptr);

    // GATE is missing too, so nothing is in the left knob row; WIDTH moves into DETUNE's place and
    // GLIDE takes the rest from there.
    EXPECT_EQ (panel.getVoicesKnob()->getBounds(), juce::Rectangle<int> (203, 38, 45, 155));
    EXPECT_EQ (panel.getWidthKnob()->getBounds(), juce::Rectangle<int> (250, 38, 45, 155));
    EXPECT_EQ (panel.getGlideKnob()->getBounds(), juce::Rectangle<int> (297, 38, 92, 155));
}
