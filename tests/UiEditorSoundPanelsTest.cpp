// The sound panels inside the real editor: where they sit, on which tabs they show, the routing
// box between the filters, and the timer ticks that drive them.
#include "EditorTestHelpers.h"
#include "FenroKnob.h"
#include "UiTestRig.h"
#include "WavetableReader.h"

#include <gtest/gtest.h>

using namespace fenro;
using Rect = juce::Rectangle<int>;

namespace
{
/** Sets each named parameter to its plain value, as a host would. */
void setParameters (FenroSynthAudioProcessor& processor, std::initializer_list<std::pair<const char*, float>> values)
{
    for (const auto& [id, value] : values)
        fenro::testing::setPlain (processor, id, value);
}
} // namespace

// At 1280 x 800 the panels sit where the window's layout puts them; FILTER 2 carries its ON
// button in its title strip, FILTER 1 none.
TEST (UiEditorSoundPanels, PlacedAtTheDefaultSize)
{
    fenro::testing::EditorRig rig;
    auto& e = *rig.editor;
    ASSERT_EQ (e.getBounds(), Rect (0, 0, 1280, 800));

    for (size_t i = 0; i < 3; ++i)
        ASSERT_NE (e.oscPanels[i], nullptr);
    ASSERT_NE (e.subPanel, nullptr);
    ASSERT_NE (e.noisePanel, nullptr);
    ASSERT_NE (e.mixerPanel, nullptr);
    ASSERT_NE (e.filterPanels[0], nullptr);
    ASSERT_NE (e.filterPanels[1], nullptr);

    EXPECT_EQ (e.oscPanels[0]->getBounds(), Rect (14, 64, 412, 258));
    EXPECT_EQ (e.oscPanels[1]->getBounds(), Rect (434, 64, 412, 258));
    EXPECT_EQ (e.oscPanels[2]->getBounds(), Rect (854, 64, 412, 258));
    EXPECT_EQ (e.subPanel->getBounds(), Rect (14, 330, 97, 125));
    EXPECT_EQ (e.noisePanel->getBounds(), Rect (119, 330, 97, 125));
    EXPECT_EQ (e.mixerPanel->getBounds(), Rect (224, 330, 202, 125));
    EXPECT_EQ (e.filterPanels[0]->getBounds(), Rect (437, 352, 305, 103));
    EXPECT_EQ (e.filterPanels[1]->getBounds(), Rect (748, 352, 305, 103));
    EXPECT_EQ (e.routingBoxArea, Rect (670, 331, 150, 18));
    EXPECT_EQ (e.filterRoutingBox.getBounds(), Rect (670, 331, 150, 18));
    EXPECT_EQ (e.filterRoutingBox.getNumItems(), 2);

    EXPECT_EQ (e.filterPanels[0]->getEnableButton(), nullptr);
    ASSERT_NE (e.filterPanels[1]->getEnableButton(), nullptr);
    EXPECT_EQ (e.filterPanels[1]->getEnableButton()->getBounds(), Rect (271, 3, 30, 16));

    const juce::String titles[] = { "OSC A", "OSC B", "OSC C" };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (e.oscPanels[i]->getTitle(), titles[i]);
        EXPECT_EQ (e.oscPanels[i]->wavetableBank, rig.processor.wavetableBank);
    }
    EXPECT_EQ (e.oscPanels[0]->getKnobs().size(), 7u);
    EXPECT_EQ (e.oscPanels[1]->getKnobs().size(), 6u);
    EXPECT_EQ (e.subPanel->getLevelKnob()->parameterId, "subOscLevel");
    EXPECT_EQ (e.noisePanel->getKind(), 1);
    EXPECT_EQ (e.filterPanels[1]->getIds().enabled, "filter2Enabled");
    EXPECT_EQ (e.filterPanels[0]->sampleRate, 44100.0);
}

// The OSC tab shows every sound panel; the MIX tab only the mixer, grown to (90, 100, 1100, 548);
// the other tabs none. Back on OSC the mixer returns to its slot.
TEST (UiEditorSoundPanels, VisibleOnTheirTabs)
{
    fenro::testing::EditorRig rig;
    auto& e = *rig.editor;
    const auto panels = [&e]
    {
        return std::vector<juce::Component*> { e.oscPanels[0].get(), e.oscPanels[1].get(), e.oscPanels[2].get(),
                                               e.subPanel.get(), e.noisePanel.get(), e.filterPanels[0].get(),
                                               e.filterPanels[1].get(), &e.filterRoutingBox };
    };

    for (int tab = 0; tab < 5; ++tab)
    {
        SCOPED_TRACE (tab);
        e.selectTab (tab);
        for (auto* panel : panels())
            EXPECT_EQ (panel->isVisible(), tab == 0);
        EXPECT_EQ (e.mixerPanel->isVisible(), tab <= 1);
        if (tab == 1)
        {
            EXPECT_EQ (e.mixerPanel->getBounds(), Rect (90, 100, 1100, 548));
        }
    }
    e.selectTab (0);
    EXPECT_EQ (e.mixerPanel->getBounds(), Rect (224, 330, 202, 125));
}

// The editor's timer drives the panels: after a tick the scopes show their tables and the filter
// curves follow their parameters at the processor's rate.
TEST (UiEditorSoundPanels, TimerTicksThePanels)
{
    fenro::testing::EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor;

    setParameters (p, { { "oscCWavetable", 11.0f }, { "oscCWtPos", 0.25f }, { "filter2Enabled", 1.0f },
                        { "filterCutoff", 2000.0f } });
    e.timerCallback();

    const float position = p.apvts.getRawParameterValue ("oscCWtPos")->load();
    ASSERT_EQ (e.oscPanels[2]->getLastTableIndex(), 11);
    EXPECT_EQ (e.oscPanels[2]->getScopePoints()[100], readWavetableMorph (p.wavetableBank[11], position, 0, 400.0f));
    EXPECT_TRUE (e.oscPanels[0]->getScope().hasPicture());
    EXPECT_EQ (e.filterPanels[0]->getCurve().getPoints().size(), 200u);
    EXPECT_EQ (e.filterPanels[1]->getCurve().getPoints().size(), 200u);
    EXPECT_EQ (e.filterPanels[0]->getCurve().getCutoff(), p.apvts.getRawParameterValue ("filterCutoff")->load());

    setParameters (p, { { "filter2Enabled", 0.0f }, { "filterCutoff", 300.0f } });
    e.timerCallback();
    EXPECT_TRUE (e.filterPanels[1]->getCurve().getPoints().empty());
    EXPECT_NEAR (e.filterPanels[0]->getCurve().getCutoff(), 300.0f, 0.01f);

    // The noise preview steps a frame per tick; the previews advance by the measured time, at the
    // output peak's level.
    double now = 100.0;
    e.setTimerClock ([&now] { return now; });
    p.outputPeak.store (1.0f);
    const int frame = e.noisePanel->getNoiseFrame();
    const float subPhase = e.subPanel->getPhase();
    now += 0.25;
    e.timerCallback();
    EXPECT_EQ (e.noisePanel->getNoiseFrame(), frame + 1);
    const float level = e.subPanel->getLevel();
    EXPECT_GT (level, 0.3f);
    EXPECT_NEAR (e.subPanel->getPhase(), std::fmod (subPhase + (level * 1.6f + 0.15f) * 0.25f, 1.0f), 1e-5f);
    EXPECT_GT (e.oscPanels[0]->getScope().getLevel(), 0.3f);
}

// A picture of the OSC tab with three different tables and both filters on, for review.
TEST (UiEditorSoundPanels, OscTabScreenshot)
{
    fenro::testing::EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor;
    setParameters (p, { { "oscAWavetable", 1.0f }, { "oscBWavetable", 6.0f }, { "oscBWtPos", 0.4f },
                        { "oscCWavetable", 15.0f }, { "oscCWtPos", 0.7f }, { "subOscLevel", 0.6f },
                        { "noiseLevel", 0.2f }, { "filter2Enabled", 1.0f }, { "filterResonance", 0.8f } });
    for (int i = 0; i < 3; ++i)
        e.timerCallback();

    const auto image = fenro::testing::snapshot (e, "UiEditorSoundPanels_OSC_1280x800");

    // Each oscillator's title dot, each filter's dot, the mixer's NOISE fader fill.
    for (const auto& panel : e.oscPanels)
        EXPECT_TRUE (fenro::testing::pixelNear (image, panel->getX() + 11, panel->getY() + 11, Palette::brightGold));
    for (const auto& panel : e.filterPanels)
        EXPECT_TRUE (fenro::testing::pixelNear (image, panel->getX() + 11, panel->getY() + 11, Palette::brightGold));
    const auto& noise = e.mixerPanel->getChannels()[4].bounds;
    EXPECT_TRUE (fenro::testing::pixelNear (image, e.mixerPanel->getX() + noise.getCentreX(),
                                            e.mixerPanel->getY() + noise.getY() + 4 + 69 - 3, Palette::gold));
}
