// The filter panels: the response curve against the voice filter's own magnitude, its tolerances,
// FILTER 2's ON button, missing parameters, layout and pictures.

#include "FenroKnob.h"
#include "FenroLookAndFeel.h"
#include "FilterPanel.h"
#include "FilterTestSignals.h"
#include "ProcessorTestHelpers.h"
#include "StateVariableFilter.h"
#include "UiTestRig.h"
#include "VoiceFilter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fenro
{
namespace
{
using testing::setPlain;

FilterParameterIds filter1Ids()
{
    return { "filterCutoff", "filterResonance", "filterMode", "filter1Slope", "filter1Drive", "filter1Mix",
             "filter1Keytrack", "" };
}

FilterParameterIds filter2Ids()
{
    return { "filter2Cutoff", "filter2Resonance", "filter2Mode", "filter2Slope", "filter2Drive", "filter2Mix",
             "filter2Keytrack", "filter2Enabled" };
}

float rawValue (FenroSynthAudioProcessor& processor, const juce::String& id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

/** The frequency of curve point i: 20 Hz to 20 kHz in 200 log-spaced steps. */
float curveFrequency (int i)
{
    return static_cast<float> (std::pow (10.0, std::log10 (20.0) + i / 199.0 * (std::log10 (20000.0) - std::log10 (20.0))));
}

/** What the curve must show at point i: 20 log10 of the voice filter's magnitude plus the drive lift. */
double expectedDb (int mode, int slope, float cutoff, float resonance, float drive, double rate, int i)
{
    const float f = curveFrequency (i);
    double m = svfMagnitudeAt (mode, cutoff, resonance, f, rate);
    if (slope == 1)
        m = static_cast<double> (svfMagnitudeAt (mode, cutoff, resonance * 0.5f, f, rate) * svfMagnitudeAt (mode, cutoff, resonance, f, rate));
    return 20.0 * std::log10 (std::max (m, 1.0e-5)) + 6.0 * drive;
}

struct CurveCase
{
    int mode, slope;
    float cutoff, resonance, drive;
    double rate;
};

const CurveCase curveCases[] = {
    { 0, 0, 1000.0f, 0.2f, 0.0f, 44100.0 },   { 0, 1, 250.0f, 0.9f, 0.5f, 48000.0 },
    { 1, 0, 5000.0f, 0.5f, 1.0f, 96000.0 },   { 1, 1, 80.0f, 0.0f, 0.0f, 44100.0 },
    { 2, 0, 12000.0f, 0.7f, 0.25f, 44100.0 }, { 2, 1, 1500.0f, 0.95f, 0.0f, 192000.0 },
    { 3, 0, 440.0f, 0.3f, 0.0f, 22050.0 },    { 3, 1, 20000.0f, 0.6f, 0.8f, 44100.0 },
};

void applyCase (FenroSynthAudioProcessor& processor, const FilterParameterIds& ids, const CurveCase& c)
{
    setPlain (processor, ids.mode, static_cast<float> (c.mode));
    setPlain (processor, ids.slope, static_cast<float> (c.slope));
    setPlain (processor, ids.cutoff, c.cutoff);
    setPlain (processor, ids.resonance, c.resonance);
    setPlain (processor, ids.drive, c.drive);
}
} // namespace

// Every point of both panels' curves is 20 log10 of the voice filter's magnitude (two stages at
// 24 dB, the first at half resonance) plus 6 dB per unit of drive, for every mode and slope.
TEST (UiFilterPanel, CurveEqualsTheVoiceFilterMagnitude)
{
    FenroSynthAudioProcessor processor;
    setPlain (processor, "filter2Enabled", 1.0f);

    for (const auto& ids : { filter1Ids(), filter2Ids() })
        for (const auto& c : curveCases)
        {
            SCOPED_TRACE (::testing::Message() << ids.cutoff << " mode " << c.mode << " slope " << c.slope << " cutoff "
                                               << c.cutoff << " res " << c.resonance << " drive " << c.drive << " rate " << c.rate);
            auto panel = makeFilterPanel (processor.apvts, ids, "F");
            applyCase (processor, ids, c);
            panel->sampleRate = c.rate;
            panel->tick (0.0f);

            const float cutoff = rawValue (processor, ids.cutoff);
            const float resonance = rawValue (processor, ids.resonance);
            const float drive = rawValue (processor, ids.drive);
            const auto& points = panel->getCurve().getPoints();
            ASSERT_EQ (points.size(), 200u);
            for (int i = 0; i < 200; ++i)
                ASSERT_NEAR (points[static_cast<size_t> (i)], expectedDb (c.mode, c.slope, cutoff, resonance, drive, c.rate, i), 1e-4)
                    << "point " << i;
        }
}

// The picture is what the voice filter does: the curve (without drive) matches the magnitude
// measured from the real filter's impulse response, at 12 and 24 dB.
TEST (UiFilterPanel, CurveMatchesTheMeasuredVoiceFilter)
{
    FenroSynthAudioProcessor processor;
    auto panel = makeFilterPanel (processor.apvts, filter1Ids(), "FILTER 1");

    for (const auto& c : { CurveCase { 0, 1, 900.0f, 0.8f, 0.0f, 48000.0 }, CurveCase { 2, 0, 3000.0f, 0.5f, 0.0f, 44100.0 } })
    {
        applyCase (processor, filter1Ids(), c);
        panel->sampleRate = c.rate;
        panel->tick (0.0f);

        FilterSettings settings;
        settings.mode = c.mode;
        settings.slope = c.slope;
        settings.cutoff = rawValue (processor, "filterCutoff");
        settings.resonance = rawValue (processor, "filterResonance");
        FilterSettings off;
        off.enabled = false;

        VoiceFilter filter;
        filter.prepare (c.rate);
        filter.setParameters (settings, off, 0);
        filter.reset();
        std::vector<float> h (16384);
        for (size_t n = 0; n < h.size(); ++n)
            h[n] = filter.processSample (n == 0 ? 1.0f : 0.0f);

        const auto& points = panel->getCurve().getPoints();
        ASSERT_EQ (points.size(), 200u);
        for (int i = 10; i < 190; i += 12)
        {
            const double measuredDb = 20.0 * std::log10 (std::max (filtertest::dftMagnitude (h, curveFrequency (i), c.rate), 1.0e-5));
            EXPECT_NEAR (points[static_cast<size_t> (i)], measuredDb, 0.05) << "mode " << c.mode << " point " << i;
        }
    }
}

// The curve is recomputed only past its tolerances: a cutoff drift of 0.5 Hz or less keeps it,
// more recomputes; mode, slope, rate and enable changes always recompute.
TEST (UiFilterPanel, CurveRecomputesOnlyPastItsTolerances)
{
    FenroSynthAudioProcessor processor;
    auto panel = makeFilterPanel (processor.apvts, filter1Ids(), "FILTER 1");
    auto& curve = panel->getCurve();

    setPlain (processor, "filterCutoff", 1000.0f);
    panel->tick (0.0f);
    const float first = curve.getCutoff();
    const auto firstPoints = curve.getPoints();
    ASSERT_EQ (first, rawValue (processor, "filterCutoff"));

    setPlain (processor, "filterCutoff", 1000.4f);
    ASSERT_GT (rawValue (processor, "filterCutoff"), first + 0.3f);
    panel->tick (0.0f);
    EXPECT_EQ (curve.getCutoff(), first);
    EXPECT_EQ (curve.getPoints(), firstPoints);

    setPlain (processor, "filterCutoff", 1000.6f);
    panel->tick (0.0f);
    const float moved = rawValue (processor, "filterCutoff");
    ASSERT_GT (moved, first + 0.5f);
    EXPECT_EQ (curve.getCutoff(), moved);
    EXPECT_NE (curve.getPoints(), firstPoints);
    EXPECT_NEAR (curve.getPoints()[100], expectedDb (0, 0, moved, curve.getResonance(), 0.0f, 44100.0, 100), 1e-4);

    // A rate change of more than 0.5 Hz recomputes.
    const auto before = curve.getPoints();
    panel->sampleRate = 48000.0;
    panel->tick (0.0f);
    EXPECT_NE (curve.getPoints(), before);

    // Resonance and drive (whose parameters step by 0.001) keep the curve within 0.001.
    FilterResponseCurve direct;
    direct.update (2, 1, 800.0f, 0.5f, 0.2f, 44100.0, true);
    const auto held = direct.getPoints();
    direct.update (2, 1, 800.0f, 0.5009f, 0.2009f, 44100.0, true);
    EXPECT_EQ (direct.getPoints(), held);
    direct.update (2, 1, 800.0f, 0.5f, 0.2011f, 44100.0, true);
    EXPECT_NE (direct.getPoints(), held);
    direct.update (2, 1, 800.0f, 0.5011f, 0.2011f, 44100.0, true);
    EXPECT_EQ (direct.getResonance(), 0.5011f);
}

// FILTER 2's ON button and "filter2Enabled" follow each other both ways; each click is one
// gesture; switching off empties the curve at the next tick and switching on recomputes it.
TEST (UiFilterPanel, Filter2EnableButtonAndParameterFollowEachOther)
{
    FenroSynthAudioProcessor processor;
    auto& enabled = *processor.apvts.getParameter ("filter2Enabled");
    setPlain (processor, "filter2Enabled", 0.0f);
    auto panel = makeFilterPanel (processor.apvts, filter2Ids(), "FILTER 2");
    panel->setBounds (0, 0, 305, 103);
    panel->placeEnableButton();

    auto* button = panel->getEnableButton();
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getButtonText(), "ON");
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (305 - 38 + 4, 3, 30, 16));
    EXPECT_FALSE (button->getToggleState());
    panel->tick (0.0f);
    EXPECT_TRUE (panel->getCurve().getPoints().empty());

    testing::GestureCounter gestures (enabled);
    const auto centre = button->getLocalBounds().getCentre().toFloat();
    testing::click (*button, centre);
    EXPECT_TRUE (button->getToggleState());
    EXPECT_GE (enabled.getValue(), 0.5f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (gestures.changesOutsideGesture, 0);
    panel->tick (0.0f);
    EXPECT_EQ (panel->getCurve().getPoints().size(), 200u);

    testing::click (*button, centre);
    EXPECT_FALSE (button->getToggleState());
    EXPECT_LT (enabled.getValue(), 0.5f);
    panel->tick (0.0f);
    EXPECT_TRUE (panel->getCurve().getPoints().empty());

    // From the parameter (a host, a preset) to the button.
    enabled.setValueNotifyingHost (1.0f);
    EXPECT_TRUE (button->getToggleState());
    enabled.setValueNotifyingHost (0.0f);
    EXPECT_FALSE (button->getToggleState());
}

// FILTER 1 has no ON button, always counts as on and always computes its curve.
TEST (UiFilterPanel, Filter1HasNoEnableButton)
{
    FenroSynthAudioProcessor processor;
    auto panel = makeFilterPanel (processor.apvts, filter1Ids(), "FILTER 1");
    panel->setBounds (0, 0, 305, 103);
    panel->placeEnableButton();
    EXPECT_EQ (panel->getEnableButton(), nullptr);
    for (auto* child : panel->getChildren())
        EXPECT_EQ (dynamic_cast<juce::Button*> (child), nullptr);
    EXPECT_TRUE (panel->isFilterOn());
    panel->tick (0.0f);
    EXPECT_EQ (panel->getCurve().getPoints().size(), 200u);
}

// Knobs in the order CUT RES DRV MIX KEY, the boxes bound to their choices, and the layout rows:
// CUT and RES share row 1, DRV, MIX and KEY row 2.
TEST (UiFilterPanel, ControlsAndLayout)
{
    FenroSynthAudioProcessor processor;
    auto panel = makeFilterPanel (processor.apvts, filter2Ids(), "FILTER 2");
    panel->setBounds (0, 0, 305, 200);

    const auto knobs = panel->getKnobs();
    ASSERT_EQ (knobs.size(), 5u);
    const char* ids[] = { "filter2Cutoff", "filter2Resonance", "filter2Drive", "filter2Mix", "filter2Keytrack" };
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (knobs[i]->parameterId, ids[i]);
    EXPECT_TRUE (knobs[0]->getValueText().endsWith (" Hz"));

    EXPECT_EQ (panel->getModeBox().getNumItems(), 4);
    EXPECT_EQ (panel->getModeBox().getItemText (3), "Notch");
    EXPECT_EQ (panel->getSlopeBox().getNumItems(), 2);
    panel->getModeBox().setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (static_cast<int> (rawValue (processor, "filter2Mode")), 2);

    // W 305, H 200: t 22, content (8, 28, 289, 166); curve 66 high; boxes at 98 and 120; knob rows
    // of 25 and 26 px from 143.
    EXPECT_EQ (panel->getCurve().getBounds(), juce::Rectangle<int> (8, 28, 289, 66));
    EXPECT_EQ (panel->getModeBox().getBounds(), juce::Rectangle<int> (9, 98, 287, 19));
    EXPECT_EQ (panel->getSlopeBox().getBounds(), juce::Rectangle<int> (9, 120, 287, 19));
    EXPECT_EQ (knobs[0]->getBounds(), juce::Rectangle<int> (10, 144, 140, 23));
    EXPECT_EQ (knobs[1]->getBounds(), juce::Rectangle<int> (154, 144, 141, 23));
    EXPECT_EQ (knobs[2]->getBounds(), juce::Rectangle<int> (10, 169, 92, 24));
    EXPECT_EQ (knobs[3]->getBounds(), juce::Rectangle<int> (106, 169, 92, 24));
    EXPECT_EQ (knobs[4]->getBounds(), juce::Rectangle<int> (202, 169, 93, 24));
}

// A panel whose IDs name no parameter shows what it can: no knobs, empty unbound boxes, an
// unbound ON button that is off, a caption instead of a curve; nothing is dereferenced.
TEST (UiFilterPanel, MissingParametersLeaveControlsOut)
{
    FenroSynthAudioProcessor processor;
    FilterParameterIds bogus { "noCutoff", "noRes", "noMode", "noSlope", "noDrive", "noMix", "noKey", "noEnable" };
    auto panel = makeFilterPanel (processor.apvts, bogus, "FILTER 9");
    panel->setBounds (0, 0, 305, 103);
    panel->placeEnableButton();

    EXPECT_TRUE (panel->getKnobs().empty());
    EXPECT_EQ (panel->getModeBox().getNumItems(), 0);
    ASSERT_NE (panel->getEnableButton(), nullptr);
    EXPECT_FALSE (panel->getEnableButton()->getToggleState());
    EXPECT_FALSE (panel->isFilterOn());
    testing::click (*panel->getEnableButton(), { 10.0f, 8.0f });
    EXPECT_FALSE (panel->getEnableButton()->getToggleState());
    panel->tick (std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (panel->getCurve().getPoints().empty());
    EXPECT_EQ (panel->getCurve().getLevel(), 0.0f);
    testing::snapshot (*panel, "UiFilterPanel_missing_parameters");

    // A zero-sized panel lays out and paints without negative sizes.
    panel->setBounds (0, 0, 0, 0);
    panel->placeEnableButton();
    EXPECT_EQ (panel->getEnableButton()->getWidth(), 0);
    testing::snapshot (*panel, "UiFilterPanel_empty");
}

// FILTER 2 on and off: frame, dot, title and curve follow the switch.
TEST (UiFilterPanel, SnapshotsOnAndOff)
{
    FenroSynthAudioProcessor processor;
    FenroLookAndFeel lookAndFeel;
    auto panel = makeFilterPanel (processor.apvts, filter2Ids(), "FILTER 2");
    panel->setLookAndFeel (&lookAndFeel);
    panel->setBounds (0, 0, 305, 103);
    panel->placeEnableButton();
    setPlain (processor, "filter2Mode", 0.0f);
    setPlain (processor, "filter2Cutoff", 1000.0f);
    setPlain (processor, "filter2Resonance", 0.7f);

    setPlain (processor, "filter2Enabled", 1.0f);
    panel->tick (0.8f);
    const auto on = testing::snapshot (*panel, "UiFilterPanel_filter2_on");
    setPlain (processor, "filter2Enabled", 0.0f);
    panel->tick (0.0f);
    const auto off = testing::snapshot (*panel, "UiFilterPanel_filter2_off");

    // The dot at (8, 8, 6, 6): bright gold when on, dim when off.
    EXPECT_TRUE (testing::pixelNear (on, 11, 11, Palette::brightGold));
    EXPECT_TRUE (testing::pixelNear (off, 11, 11, Palette::dimText));

    // The curve (8, 28, 289, 40): low-pass at 1 kHz fills the lower left in gold; off shows only the well.
    const auto curve = panel->getCurve().getBounds();
    const int x = curve.getX() + 20;
    const int y = curve.getBottom() - 3;
    EXPECT_TRUE (testing::pixelNotNear (on, x, y, Palette::insetBackground, 6));
    EXPECT_TRUE (testing::pixelNear (off, x, y, Palette::insetBackground, 6));
}
} // namespace fenro
