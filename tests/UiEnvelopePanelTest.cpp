// The envelope panel on the real processor's parameters: the log time scale and its texts, node
// drags (one gesture per parameter they move, clamped at the display's edges, nothing on an empty
// display), switching envelopes, and what the panel paints mid-drag.

#include "BareProcessor.h"
#include "EnvelopePanel.h"
#include "EnvelopeTime.h"
#include "FenroKnob.h"
#include "FenroSynthAudioProcessor.h"
#include "ModSourceChip.h"
#include "Palette.h"
#include "ProcessorTestHelpers.h"
#include "UiTestRig.h"

#include <cmath>
#include <map>

using namespace fenro;
using namespace fenro::testing;

namespace
{
// The panel at its size in the default window (345 x 217): display (8, 26, 329, 103), so the curve's
// inner area starts at u = 16, top = 34, is 313 x 87 (bottom 121), and each time third is 313 / 3 px.
constexpr float u = 16.0f, top = 34.0f, bottom = 121.0f, third = 313.0f / 3.0f;
// Times span this ratio on the log scale, so timeAt (1) gives 0.001 * span, just under 8 s.
constexpr double span = 7999.9995;

// Maps a time onto the log scale, with 1 ms at 0 and 0.001 * span at 1. For example, 0.005 s gives
// ln 5 / ln span ≈ 0.179, which puts the default attack node at 16 + 0.179 * 104.3 ≈ 34.7 px.
double logPosition (double seconds) { return std::log (seconds / 0.001) / std::log (span); }
// The inverse of logPosition, with the position clamped first. Pointer positions past either end
// of a third therefore read as 1 ms or about 8 s, which the clamping cases below expect.
double timeAt (double position) { return 0.001 * std::pow (span, juce::jlimit (0.0, 1.0, position)); }

// Index order attack, decay, sustain, release; the defaults array and the gesture vectors in the
// tests use the same order.
const char* const env1Ids[] { "envAttack", "envDecay", "envSustain", "envRelease" };

// The constructor sizes the panel, so the geometry constants above hold in every test that uses
// this fixture.
class UiEnvelopePanel : public ::testing::Test
{
protected:
    // Declared before panel, because members are built in declaration order and the panel needs
    // processor.apvts to exist already.
    FenroSynthAudioProcessor processor;
    EnvelopePanel panel { processor.apvts };

    UiEnvelopePanel() { panel.setSize (345, 217); }

    // Reads the plain (denormalised) value, which is what setPlain writes and the expected tables
    // hold.
    float plain (const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }
    // Dereferences without a check, so only IDs the processor defines may be passed.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.apvts.getParameter (id); }
};
} // namespace

//==============================================================================
TEST (UiEnvelopeTime, LogScaleAndTexts)
{
    // Inputs below 1 ms, negative, or NaN map to 0; inputs above the top, or infinity, map to 1.
    // 0.001 * sqrt (span) is the geometric midpoint and maps to 0.5.
    const struct { float seconds, position; } positions[] {
        { 0.001f, 0.0f }, { 8.0f, 1.0f }, { 0.0001f, 0.0f }, { 100.0f, 1.0f }, { -1.0f, 0.0f },
        { (float) (0.001 * std::sqrt (span)), 0.5f }, { 0.005f, (float) logPosition (0.005) },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f }, { std::numeric_limits<float>::infinity(), 1.0f },
    };
    for (const auto& c : positions)
    {
        EXPECT_NEAR (normalisedLogTime (c.seconds), c.position, 1.0e-6) << c.seconds;
        // Only in-range times are round-tripped, since clamped inputs cannot come back as
        // themselves; the tolerance is relative (1e-5 of the time).
        if (c.seconds >= 0.001f && c.seconds <= 8.0f)
        {
            EXPECT_NEAR (envelopeTimeAtLogPosition (c.position), c.seconds, c.seconds * 1.0e-5) << c.seconds;
        }
    }

    // Times below 1 s print in milliseconds, with a decimal only when needed (12.3 ms), so 0.999
    // stays "999 ms". From 1 s up they print with two decimals, and 2.345 rounds to "2.35 s".
    const struct { float seconds; const char* text; } texts[] {
        { 0.005f, "5 ms" }, { 1.5f, "1.50 s" }, { 0.25f, "250 ms" }, { 0.0123f, "12.3 ms" }, { 1.0f, "1.00 s" },
        { 0.999f, "999 ms" }, { 8.0f, "8.00 s" }, { 0.001f, "1 ms" }, { 0.15f, "150 ms" }, { 2.345f, "2.35 s" },
    };
    for (const auto& c : texts)
        EXPECT_EQ (formatEnvelopeTime (c.seconds), juce::String (c.text)) << c.seconds;

    // x outside a segment gives the y of the nearer end. A zero-width segment gives p0.y at its x
    // and p1.y past it. The backward segment (8, 1) to (2, 5) gives p0.y at x 6.
    const struct { float x; juce::Point<float> p0, p1; float y; } segments[] {
        { 5.0f, { 0, 0 }, { 10, 20 }, 10.0f }, { -3.0f, { 0, 0 }, { 10, 20 }, 0.0f }, { 30.0f, { 0, 0 }, { 10, 20 }, 20.0f },
        { 4.0f, { 4, 7 }, { 4, 9 }, 7.0f }, { 4.5f, { 4, 7 }, { 4, 9 }, 9.0f }, { 6.0f, { 8, 1 }, { 2, 5 }, 1.0f },
    };
    for (const auto& c : segments)
        EXPECT_FLOAT_EQ (interpolateSegment (c.x, c.p0, c.p1), c.y) << c.x;
}

//==============================================================================
TEST_F (UiEnvelopePanel, NodeDragsWriteClampedValuesInOneGesturePerParameter)
{
    // Every constant and expected value below rests on this display rectangle.
    ASSERT_EQ (panel.getDisplayBounds(), juce::Rectangle<int> (8, 26, 329, 103));

    // Defaults: attack 5 ms at x 34.7, decay/sustain at (92.8, 51.4), release at (290.9, 121).
    const auto attackX = u + (float) logPosition (0.005) * third;
    // The decay node is placed from the attack node: logPosition (0.15) ≈ 0.557 of a third, giving
    // 34.7 + 58.2 ≈ 92.9.
    const auto decayX = attackX + (float) logPosition (0.15) * third;
    // Sustain 0.8 sits 80 % of the way up: 121 - 87 * 0.8 = 51.4.
    const auto sustainY = bottom + (top - bottom) * 0.8f;
    // Release starts at the third third (16 + 208.7) and adds logPosition (0.3) ≈ 0.635 of a
    // third, giving 290.9.
    const auto releaseX = u + 2.0f * third + (float) logPosition (0.3) * third;
    // The decay time is read from the attack node's x, so it depends on the attack in force at
    // that moment; the last case passes the already-clamped 1 ms.
    const auto decayFrom = [] (float x, double attack) { return timeAt ((x - (u + logPosition (attack) * third)) / third); };

    struct Case
    {
        const char* name;
        juce::Point<float> from, to;   // a click when equal
        std::map<juce::String, double> expected; // the parameters that move; the others keep their values
    };
    // For example, the attack dragged to x 68 gives (68 - 16) / 104.3 ≈ 0.498, i.e. about 0.088 s.
    // A sustain dropped to y 60 gives (121 - 60) / 87.
    const Case cases[] {
        { "attack from the first third", { attackX, top }, { 68.0f, 10.0f },
          { { "envAttack", timeAt ((68.0 - u) / third) } } },
        { "decay and sustain from one drag", { decayX, sustainY }, { 130.0f, 60.0f },
          { { "envDecay", decayFrom (130.0f, 0.005) }, { "envSustain", 61.0 / 87.0 } } },
        { "attack clamps at the left edge", { attackX, top }, { -40.0f, 200.0f }, { { "envAttack", 0.001 } } },
        { "decay and sustain clamp at the right and top", { decayX, sustainY }, { 1000.0f, -100.0f },
          { { "envDecay", 8.0 }, { "envSustain", 1.0 } } },
        { "decay and sustain clamp at the left and bottom", { decayX, sustainY }, { -50.0f, 500.0f },
          { { "envDecay", 0.001 }, { "envSustain", 0.0 } } },
        { "release clamps at its limit", { releaseX, bottom }, { 2000.0f, bottom }, { { "envRelease", 8.0 } } },
        { "release clamps at its third's start", { releaseX, bottom }, { 0.0f, bottom }, { { "envRelease", 0.001 } } },
        { "a press in the display away from the nodes moves the nearest at once", { 260.0f, 80.0f }, { 260.0f, 80.0f },
          { { "envRelease", timeAt ((260.0 - (u + 2.0 * third)) / third) } } },
        // Outside the display the node nearest the pointer moves on every event: first the attack,
        // then, once the attack sits at the left edge, the decay/sustain node.
        { "outside the display the nearest node follows every event", { 3.0f, 140.0f }, { 60.0f, 140.0f },
          { { "envAttack", 0.001 }, { "envDecay", decayFrom (60.0f, 0.001) }, { "envSustain", 0.0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case starts from the same defaults, so cases do not depend on one another's
        // writes.
        const float defaults[] { 0.005f, 0.15f, 0.8f, 0.3f };
        for (int i = 0; i < 4; ++i)
            setPlain (processor, env1Ids[i], defaults[i]);

        // The counters are attached after the reset, so the setPlain calls above are not counted
        // as gestures.
        std::vector<std::unique_ptr<GestureCounter>> gestures;
        for (auto* id : env1Ids)
            gestures.push_back (std::make_unique<GestureCounter> (parameter (id)));

        // A case whose from and to are equal is a press without movement.
        if (c.from == c.to)
            click (panel, c.from);
        else
            drag (panel, c.from, c.to);

        for (int i = 0; i < 4; ++i)
        {
            const juce::String id (env1Ids[i]);
            const auto& g = *gestures[(size_t) i];
            const auto moved = c.expected.count (id) > 0;
            // Parameters a case does not list must keep their defaults.
            const auto want = moved ? c.expected.at (id) : (double) defaults[i];
            // Sustain is compared absolutely, since it is a 0 to 1 fraction; times are compared
            // relative to their size.
            const auto tolerance = id.endsWith ("Sustain") ? 1.1e-3 : want * 1.0e-4;
            EXPECT_NEAR (plain (id), want, tolerance) << id;
            EXPECT_TRUE (std::isfinite (plain (id))) << id;
            // Exactly one begin/end pair for each parameter that moved, none for the others, and
            // no value change outside a gesture.
            EXPECT_EQ (g.begins, moved ? 1 : 0) << id;
            EXPECT_EQ (g.ends, g.begins) << id;
            EXPECT_EQ (g.changesOutsideGesture, 0) << id;
        }
    }
}

TEST_F (UiEnvelopePanel, NodesFollowTheValuesUpToTheDisplayEdge)
{
    // All three times at their maximum push each node to the far edge of its third.
    for (auto* id : { "envAttack", "envDecay", "envRelease" })
        setPlain (processor, id, 8.0f);

    // The node indices are 0 start, 1 attack peak, 2 decay end at sustain level, and 3 release
    // end.
    const auto nodes = panel.computeNodes();
    EXPECT_FLOAT_EQ (nodes[0].x, u);
    EXPECT_NEAR (nodes[2].x, u + 313.0f * 2.0f / 3.0f, 1.0e-3); // decay ends where the plateau ends
    EXPECT_FLOAT_EQ (nodes[3].x, u + 313.0f);                   // the release node stays inside
    EXPECT_FLOAT_EQ (nodes[3].y, bottom);
}

TEST_F (UiEnvelopePanel, DragsOnAnEmptyDisplayChangeNothing)
{
    // 16 px wide: no inner width. 31 px high: no room for a display. 0 x 0: nothing at all.
    for (const auto size : { juce::Point<int> (16, 217), juce::Point<int> (345, 31), juce::Point<int> (0, 0) })
    {
        SCOPED_TRACE (size.toString());
        // The sizes leave no inner width, no display height, or nothing at all.
        panel.setSize (size.x, size.y);

        std::vector<float> before;
        std::vector<std::unique_ptr<GestureCounter>> gestures;
        for (auto* id : env1Ids)
        {
            before.push_back (plain (id));
            gestures.push_back (std::make_unique<GestureCounter> (parameter (id)));
        }

        // Three presses (a corner, near the display origin, and mid-panel), each dragged by (37,
        // -23).
        for (const auto& from : { juce::Point<float> (0, 0), juce::Point<float> (8, 30), juce::Point<float> (300, 100) })
            drag (panel, from, from + juce::Point<float> (37.0f, -23.0f));
        // Painting each degenerate size must also succeed.
        snapshot (panel, "UiEnvelopePanel_empty_" + juce::String (size.x) + "x" + juce::String (size.y));

        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (plain (env1Ids[i]), before[(size_t) i]) << env1Ids[i];
            // Neither a gesture nor any value change may reach any parameter.
            EXPECT_EQ (gestures[(size_t) i]->begins + gestures[(size_t) i]->valueChanges, 0) << env1Ids[i];
        }
    }
}

TEST_F (UiEnvelopePanel, SwitchingToEnv3RebindsKnobsChipAndDisplay)
{
    // ENV 3's values are set before switching, so the rebound knobs and display must read them at
    // the switch.
    setPlain (processor, "env3Attack", 1.5f);
    setPlain (processor, "env3Sustain", 0.25f);

    // Tabs are indexed from zero, so tab 2 is ENV 3.
    ASSERT_TRUE (clickCentre (panel.getTab (2)));

    EXPECT_EQ (panel.getSelectedEnvelope(), 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel.getTab (i).getToggleState(), i == 2) << i;

    ASSERT_NE (panel.getChip(), nullptr);
    EXPECT_EQ (panel.getChip()->getDragDescription(), "MODSRC:ENV3");
    EXPECT_EQ (panel.getChip()->getLabel(), "ENV 3");

    ASSERT_NE (panel.getKnob (0), nullptr);
    EXPECT_EQ (panel.getKnob (0)->getValueText(), "1.5");
    EXPECT_EQ (panel.getKnob (2)->getValueText(), "0.25");

    // The display draws ENV 3 and its drags move ENV 3's parameters only.
    const auto nodes = panel.computeNodes();
    EXPECT_NEAR (nodes[1].x, u + (float) logPosition (1.5) * third, 1.0e-3);
    // Sustain 0.25 puts the node a quarter of the way up from the bottom: 121 - 87 * 0.25 ≈ 99.3.
    EXPECT_NEAR (nodes[2].y, bottom + (top - bottom) * 0.25f, 0.1);

    // Counters on ENV 1's attack check that nothing leaks to the envelope that is no longer
    // selected.
    GestureCounter env1Attack (parameter ("envAttack"));
    GestureCounter env3Attack (parameter ("env3Attack"));
    drag (panel, nodes[1], { 40.0f, top });
    // x 40 gives (40 - 16) / 104.3 ≈ 0.23 of the attack third, about 7.9 ms.
    EXPECT_NEAR (plain ("env3Attack"), timeAt ((40.0 - u) / third), 1.0e-4);
    EXPECT_EQ (env3Attack.begins, 1);
    EXPECT_EQ (env1Attack.valueChanges, 0);
    // The knob shows the new value, compared with the value written to two decimal places.
    EXPECT_EQ (panel.getKnob (0)->getValueText(), juce::String (plain ("env3Attack"), 2));

    // The ATK knob now turns ENV 3's attack.
    panel.getKnob (0)->setBounds (0, 0, 80, 100);
    drag (*panel.getKnob (0), { 40, 60 }, { 40, 20 });
    EXPECT_GT (plain ("env3Attack"), timeAt ((40.0 - u) / third) * 1.5);
    EXPECT_EQ (env1Attack.valueChanges, 0);
}

TEST_F (UiEnvelopePanel, MidDragSnapshot)
{
    // Twelve steps of 0.033 s drive the activity level above 0.9 before the snapshot.
    for (int i = 0; i < 12; ++i)
        panel.advanceAnimation (0.033f, 0.5f);
    EXPECT_GT (panel.getActivity(), 0.9f);

    const juce::Point<float> decayNode = panel.computeNodes()[2];
    // Press, move and snapshot happen while the button is still down, so the image shows the panel
    // mid-drag; the release comes after.
    press (panel, decayNode);
    moveTo (panel, decayNode, { 120.0f, 70.0f });
    const auto image = snapshot (panel, "UiEnvelopePanel_midDrag");
    release (panel, decayNode, { 120.0f, 70.0f });

    // The dragged node sits under the pointer: its dark core, its bright ring 7.5 px out.
    const auto node = panel.computeNodes()[2];
    EXPECT_NEAR (node.x, 120.0f, 0.5f);
    EXPECT_NEAR (node.y, 70.0f, 0.5f);
    // The node's centre shows the display background (its dark core), and 8 px above it shows
    // bright gold (its ring).
    EXPECT_TRUE (pixelNear (image, 120, 70, Palette::displayBackground));
    EXPECT_TRUE (pixelNear (image, 120, 62, Palette::brightGold, 40));
    // A point below the display shows plain panel background, and a point inside the display away
    // from the curve shows the inset well.
    EXPECT_TRUE (pixelNear (image, 4, 180, Palette::panelBackground));
    EXPECT_TRUE (pixelNear (image, 330, 100, Palette::insetBackground));
    // Under the curve: the gold fill over the inset well.
    EXPECT_TRUE (pixelNotNear (image, 160, 110, Palette::insetBackground, 6));
}

//==============================================================================
TEST (UiEnvelopePanelMissingParameters, DrawsDefaultsAndWritesNothing)
{
    // A processor without the envelope parameters: the panel builds no knobs and falls back to the
    // default times.
    BareProcessor bare;
    EnvelopePanel panel (bare.apvts);
    panel.setSize (345, 217);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel.getKnob (i), nullptr);

    const auto values = panel.readValues();
    EXPECT_FLOAT_EQ (values.attack, 0.005f);
    EXPECT_FLOAT_EQ (values.release, 0.3f);

    // The drag and the tab click must not write anything; the unrelated "other" parameter keeps
    // its 0.5.
    drag (panel, { 200, 80 }, { 100, 40 });
    ASSERT_TRUE (clickCentre (panel.getTab (3)));
    panel.advanceAnimation (0.033f, 1.0f);
    const auto image = snapshot (panel, "UiEnvelopePanel_missingParameters");
    EXPECT_TRUE (pixelNear (image, 4, 180, Palette::panelBackground));
    EXPECT_EQ (bare.apvts.getRawParameterValue ("other")->load(), 0.5f);
}
