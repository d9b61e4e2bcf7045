// The parameter knob on the real processor's parameters: value texts, drags and their gestures,
// double-click reset, the modulation ring, "MODSRC:" drops, and what the knob paints.

#include "FenroKnob.h"
#include "FenroSynthAudioProcessor.h"
#include "Palette.h"
#include "UiTestRig.h"

#include <cmath>

using namespace fenro;
using namespace fenro::testing;

namespace
{
// An 80 x 100 knob with a caption and a readout: caption band 14 px (12 + 2), readout band 13 px
// (11 + 2), so the dial area is y 14..87: a 63 px dial (73 - 10) centred at (40, 50.5), its value track
// at radius 34.5 (3.15 px thick), the ring's hit zone from 32.5 to 41.5 px off the centre.
constexpr float knobWidth = 80.0f, knobHeight = 100.0f;
// The x is half the 80 px width and the y is the middle of the dial area, (14 + 87) / 2 = 50.5.
// Every press, drag and ring probe below is measured from this point, so a change to the bands or
// the knob size moves it.
const juce::Point<float> dialCentre { 40.0f, 50.5f };

// Each test gets a fresh processor, so a value set in one test is never seen by the next.
class UiKnob : public ::testing::Test
{
protected:
    // The real processor: its apvts supplies every parameter the knobs below are bound to.
    FenroSynthAudioProcessor processor;

    // Looks a parameter up by id and throws on an unknown one, so a misspelt id fails the test
    // instead of dereferencing null.
    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* found = processor.apvts.getParameter (id);

        if (found == nullptr)
            throw std::runtime_error ("no parameter " + id.toStdString());

        return *found;
    }

    // Builds a style-0 knob bound to the parameter at the 80 x 100 size that dialCentre and the
    // ring radii assume. The knob has no parent, so resetting the unique_ptr destroys it; one test
    // relies on that.
    std::unique_ptr<FenroKnob> makeKnob (const juce::String& id, const juce::String& label = "Cutoff")
    {
        auto knob = std::make_unique<FenroKnob> (parameter (id), label, 0);
        knob->parameterId = id;
        knob->setSize ((int) knobWidth, (int) knobHeight);
        return knob;
    }

    // Writes a 0..1 value through setValueNotifyingHost, so the knob hears it the way it would
    // hear a host change.
    void setNormalised (const juce::String& id, float value) { parameter (id).setValueNotifyingHost (value); }
};

// Gives the point at an angle measured clockwise from 12 o'clock. x uses sin and y uses -cos
// because screen y grows downward. Example: angle 0 at radius 34.5 gives (40, 16), the top of the
// value track that the paint tests probe.
juce::Point<float> onDial (float angleRadians, float radius)
{
    return dialCentre + juce::Point<float> (std::sin (angleRadians), -std::cos (angleRadians)) * radius;
}
} // namespace

//==============================================================================
TEST_F (UiKnob, ValueTextsFollowTheParameterKind)
{
    // A parameter id, the suffix passed to setSuffix, a plain (unnormalised) value and the exact
    // text the knob must show.
    struct Case
    {
        const char* id;
        const char* suffix;
        float plain;
        juce::String expected;
    };

    // The item names are read from the parameter itself, so the cases hold whatever its list
    // contains.
    auto& rate = dynamic_cast<juce::AudioParameterChoice&> (parameter ("arpRate"));
    // The strings pin the text per kind. A switch reads ON or OFF, and a choice reads its item and
    // drops even a non-empty suffix. Number texts carry a digit count that depends on the value:
    // -3.0 dB but -0.25 dB and 0.50 dB, 1234.5 Hz but 440 Hz.
    const Case cases[] {
        { "arpOn", "", 1.0f, "ON" },
        { "arpOn", "", 0.0f, "OFF" },
        { "arpRate", " ignored", 3.0f, rate.choices[3] },
        { "arpRate", "", 0.0f, rate.choices[0] },
        { "masterGain", " dB", 0.5f, "0.50 dB" },
        { "masterGain", " dB", -3.0f, "-3.0 dB" },
        { "masterGain", " dB", -0.25f, "-0.25 dB" },
        { "fxDriveAmt", "x", 12.34f, "12.3x" },
        { "filterCutoff", " Hz", 1234.5f, "1234.5 Hz" },
        { "filterCutoff", " Hz", 440.0f, "440 Hz" },
        { "filterCutoff", " Hz", 20000.0f, "20000 Hz" },
        { "globalTranspose", " st", 12.0f, "12.0 st" },
        { "globalTranspose", " st", 0.0f, "0.00 st" },
        { "globalTranspose", " st", -48.0f, "-48.0 st" },
    };

    for (const auto& c : cases)
    {
        auto knob = makeKnob (c.id);
        knob->setSuffix (c.suffix);
        auto& p = parameter (c.id);
        // Jumping to the far end first means at least one of the two writes changes the value,
        // whatever the parameter held before.
        p.setValueNotifyingHost (p.getValue() > 0.5f ? 0.0f : 1.0f);
        // convertTo0to1 maps the plain value into the normalised range that setValueNotifyingHost
        // takes.
        p.setValueNotifyingHost (p.convertTo0to1 (c.plain));
        EXPECT_EQ (knob->getValueText(), c.expected) << c.id << " at " << c.plain;
    }
}

TEST_F (UiKnob, OutOfRangeHostValuesReadAsListItemsOrTheLastFinitePosition)
{
    auto& rate = dynamic_cast<juce::AudioParameterChoice&> (parameter ("arpRate"));
    auto choiceKnob = makeKnob ("arpRate");

    // The choice parameter snaps whatever a host sends into its list.
    const std::pair<float, int> hostValues[] { { 1.5f, 5 }, { -0.5f, 0 }, { std::numeric_limits<float>::quiet_NaN(), 0 } };

    // Each pair is a value a host sends and the item index whose text must show. 1.5 reads item 5,
    // while -0.5 and NaN read item 0.
    for (const auto& [sent, index] : hostValues)
    {
        rate.setValueNotifyingHost (sent);
        EXPECT_EQ (choiceKnob->getValueText(), rate.choices[index]) << "host sent " << sent;
    }

    // A float parameter stores a host's NaN: the knob keeps showing the last finite position, and a
    // drag from there writes finite values only.
    setNormalised ("fxDriveMix", 0.75f);
    // The knob is made after 0.75 is written, so 0.75 is the last finite value it has seen before
    // the NaN.
    auto knob = makeKnob ("fxDriveMix");
    setNormalised ("fxDriveMix", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (knob->getValueText(), "0.75");
    // (40, 16) is the top of the value track. Gold there means the arc still reaches 12 o'clock,
    // as it does for 0.75.
    EXPECT_TRUE (pixelNear (snapshot (*knob, "UiKnob_after_host_nan"), 40, 16, Palette::gold)) << "arc still at 0.75";

    // 60 px down from 0.75 lands on 0.5, the same step the downward-drag test shows. This proves
    // the drag starts from the last finite value and not from NaN.
    drag (*knob, dialCentre, dialCentre + juce::Point<float> (0.0f, 60.0f));
    EXPECT_NEAR (parameter ("fxDriveMix").getValue(), 0.5f, 1.0e-4f);
}

TEST_F (UiKnob, ChoiceIndexOutsideItsListReadsEmpty)
{
    juce::AudioParameterChoice empty (juce::ParameterID { "emptyChoice", 1 }, "Empty Choice", juce::StringArray(), 0);
    FenroKnob knob (empty, "Mode", 0);
    EXPECT_EQ (knob.getValueText(), juce::String());
}

//==============================================================================
TEST_F (UiKnob, VerticalDragsMoveByTheHandsTravelInOneGesture)
{
    struct Case
    {
        const char* id;
        juce::ModifierKeys mods;
        float expected;
    };

    // From 0, 120 px upward gives 0.5 for every kind, so drags work in normalised units at 240 px
    // per full range. Shift cuts the step to a quarter: 120 / 960 = 0.125.
    const Case cases[] {
        { "fxDriveMix", leftButton, 0.5f },
        { "fxDriveMix", leftButtonWithShift, 0.125f },
        { "masterGain", leftButton, 0.5f },
        { "masterGain", leftButtonWithShift, 0.125f },
        { "filterCutoff", leftButton, 0.5f },
        { "globalTranspose", leftButton, 0.5f },
        { "globalTranspose", leftButtonWithShift, 0.125f },
    };

    for (const auto& c : cases)
    {
        // Each case starts at 0, so the expected value is the travel alone.
        setNormalised (c.id, 0.0f);
        auto knob = makeKnob (c.id);
        // The counter is made after the setup writes, so only the drag's events are counted.
        GestureCounter gestures (parameter (c.id));

        drag (*knob, dialCentre, dialCentre - juce::Point<float> (0.0f, 120.0f), c.mods);

        const auto label = juce::String (c.id) + (c.mods.isShiftDown() ? " with Shift" : "");
        EXPECT_NEAR (parameter (c.id).getValue(), c.expected, 1.0e-4f) << label;
        // One begin, one end, and every change made inside that single gesture: the host sees the
        // whole drag as one edit.
        EXPECT_EQ (gestures.begins, 1) << label;
        EXPECT_EQ (gestures.ends, 1) << label;
        EXPECT_EQ (gestures.gesturesWithChanges, 1) << label;
        EXPECT_EQ (gestures.changesOutsideGesture, 0) << label;
    }
}

TEST_F (UiKnob, DragDownwardLowersAndStopsAtTheEnds)
{
    setNormalised ("fxDriveMix", 0.75f);
    auto knob = makeKnob ("fxDriveMix");

    // 60 px is a quarter of the 240 px range: 0.75 - 0.25 = 0.5.
    drag (*knob, dialCentre, dialCentre + juce::Point<float> (0.0f, 60.0f));
    EXPECT_NEAR (parameter ("fxDriveMix").getValue(), 0.5f, 1.0e-4f);

    drag (*knob, dialCentre, dialCentre + juce::Point<float> (0.0f, 1000.0f));
    // 1000 px far overshoots both ends. The exact comparisons show the value is clamped to exactly
    // 0 and 1.
    EXPECT_EQ (parameter ("fxDriveMix").getValue(), 0.0f);

    drag (*knob, dialCentre, dialCentre - juce::Point<float> (0.0f, 1000.0f));
    EXPECT_EQ (parameter ("fxDriveMix").getValue(), 1.0f);
}

TEST_F (UiKnob, WildPointerPositionsNeverReachTheParameter)
{
    setNormalised ("fxDriveMix", 0.5f);
    auto knob = makeKnob ("fxDriveMix");
    GestureCounter gestures (parameter ("fxDriveMix"));

    // Only a press here; each moveTo below is measured from dialCentre, which stays the drag's
    // start.
    press (*knob, dialCentre);

    // Non-finite pointer positions must leave the value at 0.5 instead of being written.
    for (const auto y : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() })
    {
        moveTo (*knob, dialCentre, { 40.0f, y });
        EXPECT_EQ (parameter ("fxDriveMix").getValue(), 0.5f);
    }

    // Huge finite positions still count: -1e30 (far up) clamps to 1 and 1e30 clamps to 0.
    moveTo (*knob, dialCentre, { 40.0f, -1.0e30f });
    EXPECT_EQ (parameter ("fxDriveMix").getValue(), 1.0f);
    moveTo (*knob, dialCentre, { 40.0f, 1.0e30f });
    EXPECT_EQ (parameter ("fxDriveMix").getValue(), 0.0f);
    release (*knob, dialCentre, { 40.0f, 1.0e30f });

    // Across the ignored and the clamped moves there is still exactly one begin and one end.
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (gestures.changesOutsideGesture, 0);
}

TEST_F (UiKnob, RightButtonAsksForTheMenuAndNeverStartsAGesture)
{
    setNormalised ("fxDriveMix", 0.25f);
    auto knob = makeKnob ("fxDriveMix");
    int rightClicks = 0;
    knob->onRightClick = [&] { ++rightClicks; };
    GestureCounter gestures (parameter ("fxDriveMix"));

    // A right-button drag of the same 120 px that moves the value with the left button.
    drag (*knob, dialCentre, dialCentre - juce::Point<float> (0.0f, 120.0f), rightButton);

    // The callback fires once, and no gesture or value change follows.
    EXPECT_EQ (rightClicks, 1);
    EXPECT_EQ (gestures.begins, 0);
    EXPECT_EQ (gestures.ends, 0);
    EXPECT_EQ (gestures.valueChanges, 0);
    EXPECT_EQ (parameter ("fxDriveMix").getValue(), 0.25f);

    knob->onRightClick = nullptr;
    rightClick (*knob, dialCentre);  // no callback set: nothing happens, nothing fails
    EXPECT_EQ (gestures.begins, 0);
}

TEST_F (UiKnob, DoubleClickRestoresTheDefaultInOneCompleteGesture)
{
    auto& gain = parameter ("masterGain");
    gain.setValueNotifyingHost (0.9f);
    auto knob = makeKnob ("masterGain");
    GestureCounter gestures (gain);

    // The full click sequence through the rig helper.
    doubleClick (*knob, dialCentre);

    EXPECT_FLOAT_EQ (gain.getValue(), gain.getDefaultValue());
    // Here begins only has to pair with ends; exactly one change is pinned below, and the exact
    // gesture count is checked by calling mouseDoubleClick alone.
    EXPECT_EQ (gestures.begins, gestures.ends);
    EXPECT_EQ (gestures.gesturesWithChanges, 1);
    EXPECT_EQ (gestures.valueChanges, 1);
    EXPECT_EQ (gestures.changesOutsideGesture, 0);

    // The reset alone is one begin/end pair; at the default already it is none.
    gain.setValueNotifyingHost (0.1f);
    gestures.reset();
    // Calls mouseDoubleClick directly with a click count of 2, so no press or release events
    // surround it.
    knob->mouseDoubleClick (makeMouseEvent (*knob, dialCentre, leftButton, dialCentre, 2));
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    gestures.reset();
    // Already at the default: nothing would change, so no gesture opens.
    knob->mouseDoubleClick (makeMouseEvent (*knob, dialCentre, leftButton, dialCentre, 2));
    EXPECT_EQ (gestures.begins, 0);
}

TEST_F (UiKnob, ADragStillHeldWhenTheKnobGoesAwayEndsItsGesture)
{
    // The host closes the window while the hand still holds a knob: the release never comes, and
    // the host must not be left with a gesture that never ends.
    auto& cutoff = parameter ("filterCutoff");
    // Made before the knob, so the begin from the press is counted.
    GestureCounter gestures (cutoff);
    auto knob = makeKnob ("filterCutoff");
    press (*knob, dialCentre);
    // 30 px upward makes a real change while the button is still held.
    moveTo (*knob, dialCentre, dialCentre.translated (0.0f, -30.0f));
    // ASSERT, because the checks after the destruction mean nothing without an open gesture.
    ASSERT_EQ (gestures.begins, 1);
    EXPECT_GT (gestures.valueChanges, 0);
    // Destroys the knob mid-drag; only its destructor can send the missing end.
    knob.reset();
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (gestures.changesOutsideGesture, 0);

    // A knob that is only clicked, or dragged and released, ends nothing more when it goes.
    knob = makeKnob ("filterCutoff");
    drag (*knob, dialCentre, dialCentre.translated (0.0f, 20.0f));
    knob.reset();
    // Totals of 2 and 2: the second knob's drag adds one pair, and its destruction adds nothing.
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_EQ (gestures.ends, 2);
}

//==============================================================================
TEST_F (UiKnob, RingCanBeHitOnlyAfterAPaintAndOnlyWhenModulated)
{
    auto knob = makeKnob ("filterCutoff");
    // The ring needs both the modulation flag and a depth callback; the last lines take each away
    // in turn.
    knob->hasModulation = true;
    knob->onModulationDepthChanged = [] (float) {};

    // Radius 37 lies inside the 32.5..41.5 hit zone.
    const auto onRing = onDial (1.0f, 37.0f);
    EXPECT_FALSE (knob->isOnModulationRing (onRing)) << "no geometry before the first paint";

    // Painting lays out the ring geometry the hit test uses.
    snapshot (*knob, "UiKnob_ring_hit");

    EXPECT_TRUE (knob->isOnModulationRing (onRing));
    // 32.6 and 41.4 fall just inside the zone; 32.3 and 41.7 below fall just outside.
    EXPECT_TRUE (knob->isOnModulationRing (onDial (-2.0f, 32.6f)));
    EXPECT_TRUE (knob->isOnModulationRing (onDial (0.0f, 41.4f)));
    EXPECT_FALSE (knob->isOnModulationRing (onDial (1.0f, 32.3f))) << "on the dial";
    EXPECT_FALSE (knob->isOnModulationRing (onDial (1.0f, 41.7f))) << "beyond the ring";
    EXPECT_FALSE (knob->isOnModulationRing (dialCentre));

    knob->hasModulation = false;
    EXPECT_FALSE (knob->isOnModulationRing (onRing));
    knob->hasModulation = true;
    knob->onModulationDepthChanged = nullptr;
    EXPECT_FALSE (knob->isOnModulationRing (onRing));
}

TEST_F (UiKnob, RingDragAndDoubleClickReportDepthsAndLeaveTheParameterAlone)
{
    auto knob = makeKnob ("filterCutoff");
    knob->hasModulation = true;
    std::vector<float> reported;
    knob->onModulationDepthChanged = [&] (float depth) { reported.push_back (depth); };
    GestureCounter gestures (parameter ("filterCutoff"));
    const auto valueBefore = parameter ("filterCutoff").getValue();
    snapshot (*knob, "UiKnob_ring_before_drag");

    const auto onRing = onDial (1.2f, 37.0f);
    // From depth 0, 120 px upward reports 0.5: the same 240 px scale as value drags.
    drag (*knob, onRing, onRing - juce::Point<float> (0.0f, 120.0f));
    ASSERT_FALSE (reported.empty());
    EXPECT_NEAR (reported.back(), 0.5f, 1.0e-6f);
    EXPECT_NEAR (knob->modulationDepth, 0.5f, 1.0e-6f);

    // Shift adds a quarter step from 0.5: 0.5 + 0.125 = 0.625.
    drag (*knob, onRing, onRing - juce::Point<float> (0.0f, 120.0f), leftButtonWithShift);
    EXPECT_NEAR (reported.back(), 0.625f, 1.0e-6f);

    // 2000 px down clamps the depth to exactly -1.
    drag (*knob, onRing, onRing + juce::Point<float> (0.0f, 2000.0f));
    EXPECT_EQ (reported.back(), -1.0f);

    knob->modulationDepth = std::numeric_limits<float>::quiet_NaN();  // a corrupt depth from outside
    // 24 px is 0.1 of the 240 px range. Reading 0.1 shows the drag started from 0, not from the
    // NaN depth.
    drag (*knob, onRing, onRing - juce::Point<float> (0.0f, 24.0f));
    EXPECT_NEAR (reported.back(), 0.1f, 1.0e-6f);

    reported.clear();
    // A double-click on the ring resets the depth to 0 and reports it.
    doubleClick (*knob, onRing);
    ASSERT_FALSE (reported.empty());
    EXPECT_EQ (reported.back(), 0.0f);
    EXPECT_EQ (knob->modulationDepth, 0.0f);

    for (const auto depth : reported)
        EXPECT_TRUE (std::isfinite (depth));

    // No ring action touches the parameter's gestures or value.
    EXPECT_EQ (gestures.begins, 0);
    EXPECT_EQ (gestures.valueChanges, 0);
    EXPECT_EQ (parameter ("filterCutoff").getValue(), valueBefore);
}

//==============================================================================
TEST_F (UiKnob, OnlyModulationSourceDragsAreAcceptedAndDelivered)
{
    struct Case
    {
        juce::var description;
        juce::String delivered;  // empty: refused and ignored
    };

    // Only an exact, case-sensitive "MODSRC:" prefix followed by a non-empty rest is accepted, and
    // the rest is delivered whole, further colons included. A leading space, lower case, the bare
    // prefix, an empty string, a number and a void var are all refused.
    const Case cases[] {
        { "MODSRC:LFO1", "LFO1" },
        { "MODSRC:MAC3", "MAC3" },
        { "MODSRC:ENV2:x", "ENV2:x" },
        { "LFO1", "" },
        { "modsrc:LFO1", "" },
        { " MODSRC:LFO1", "" },
        { "MODSRC:", "" },
        { "", "" },
        { juce::var (42), "" },
        { juce::var(), "" },
    };

    auto knob = makeKnob ("filterCutoff");
    juce::StringArray received;
    knob->onModulationSourceDropped = [&] (const juce::String& source) { received.add (source); };

    for (const auto& c : cases)
    {
        received.clear();
        // A description with no source component, dropped at (40, 50).
        const juce::DragAndDropTarget::SourceDetails details (c.description, nullptr, { 40, 50 });
        EXPECT_EQ (knob->isInterestedInDragSource (details), c.delivered.isNotEmpty()) << c.description.toString();
        // Enter, then drop, as a real drag would arrive; refused cases must deliver nothing even
        // so.
        knob->itemDragEnter (details);
        knob->itemDropped (details);
        EXPECT_EQ (received, c.delivered.isEmpty() ? juce::StringArray() : juce::StringArray (c.delivered))
            << c.description.toString();
    }

    knob->onModulationSourceDropped = nullptr;
    const juce::DragAndDropTarget::SourceDetails lfo (juce::var ("MODSRC:LFO1"), nullptr, { 40, 50 });
    // Without a callback the knob is not interested, and the drop after it must do nothing.
    EXPECT_FALSE (knob->isInterestedInDragSource (lfo)) << "no callback, no interest";
    knob->itemDropped (lfo);
}

//==============================================================================
TEST_F (UiKnob, ValueArcSitsWhereTheValueIs)
{
    // The colour of the unlit value track.
    const auto track = juce::Colour (0xff2a2a2a);
    auto knob = makeKnob ("filterCutoff");

    // Probes on the value track: top (12 o'clock), right (3 o'clock), left (9 o'clock).
    setNormalised ("filterCutoff", 0.0f);
    // At 0 the whole track is unlit at top, right and left, and the pointer points down-left.
    auto image = snapshot (*knob, "UiKnob_minimum");
    EXPECT_TRUE (pixelNear (image, 40, 16, track));
    EXPECT_TRUE (pixelNear (image, 74, 50, track));
    EXPECT_TRUE (pixelNear (image, 5, 50, track));
    EXPECT_TRUE (pixelNear (image, 25, 65, Palette::brightGold)) << "pointer towards 7:30";

    setNormalised ("filterCutoff", 1.0f);
    // At 1 the same three probes are gold.
    image = snapshot (*knob, "UiKnob_maximum");
    EXPECT_TRUE (pixelNear (image, 40, 16, Palette::gold));
    EXPECT_TRUE (pixelNear (image, 74, 50, Palette::gold));
    EXPECT_TRUE (pixelNear (image, 5, 50, Palette::gold));
    EXPECT_TRUE (pixelNear (image, 55, 65, Palette::brightGold)) << "pointer towards 4:30";

    setNormalised ("filterCutoff", 0.5f);
    image = snapshot (*knob, "UiKnob_middle");
    // At 0.5 the left side is lit and the right is not: the arc grows clockwise from the minimum
    // at the lower left.
    EXPECT_TRUE (pixelNear (image, 5, 50, Palette::gold));
    EXPECT_TRUE (pixelNear (image, 74, 50, track));
}

TEST_F (UiKnob, ZeroSizedKnobPaintsNothingAndStillWorks)
{
    auto knob = makeKnob ("fxDriveMix");
    knob->setSize (0, 0);
    knob->hasModulation = true;
    knob->onModulationDepthChanged = [] (float) {};

    // A 0 x 0 knob paints nothing and has no ring to hit.
    EXPECT_EQ (countPaintedPixels (paintDirectly (*knob)), 0);
    EXPECT_FALSE (knob->isOnModulationRing ({ 0.0f, 0.0f }));

    setNormalised ("fxDriveMix", 0.0f);
    drag (*knob, { 0.0f, 0.0f }, { 0.0f, -120.0f });
    // The drag still moves 120 px to 0.5, so the drag step does not depend on the knob's size.
    EXPECT_NEAR (parameter ("fxDriveMix").getValue(), 0.5f, 1.0e-4f);
}

TEST_F (UiKnob, ModulationDragAndHoverStatesArePainted)
{
    // Ring radius 38.075 (34.5 + 3.15 / 2 + 2), 2.2 px thick. Value 0.5 puts the pointer at 12 o'clock;
    // a depth of +0.5 runs the depth arc 67.5 degrees clockwise from there.
    setNormalised ("fxDriveMix", 0.5f);
    auto knob = makeKnob ("fxDriveMix", "Drive Mix");
    knob->hasModulation = true;
    knob->modulationDepth = 0.5f;
    knob->onModulationDepthChanged = [] (float) {};

    const auto background = Palette::windowBackground;
    // The whole modulation ring is drawn in amber at alpha 0x47 over the background.
    const auto faintRing = over (background, Palette::amber.withAlpha ((juce::uint8) 0x47));
    const auto pixelAt = [] (juce::Point<float> p) { return juce::Point<int> ((int) std::floor (p.x), (int) std::floor (p.y)); };
    // At 0.6 rad (about 34 degrees) either side of 12 o'clock: inside the 67.5-degree depth arc on
    // one side, outside it on the other.
    const auto onDepthArc = pixelAt (onDial (0.6f, 38.1f));
    const auto onOtherSide = pixelAt (onDial (-0.6f, 38.1f));

    auto image = snapshot (*knob, "UiKnob_modulated");
    // The depth arc is amber at 0xe6 painted over the faint ring.
    EXPECT_TRUE (pixelNear (image, onDepthArc.x, onDepthArc.y, over (faintRing, Palette::amber.withAlpha ((juce::uint8) 0xe6)), 16));
    EXPECT_TRUE (pixelNear (image, onOtherSide.x, onOtherSide.y, faintRing, 16));

    // A negative depth mirrors the arc anticlockwise, so the two probes swap colours.
    knob->modulationDepth = -0.5f;
    image = snapshot (*knob, "UiKnob_modulated_negative");
    EXPECT_TRUE (pixelNear (image, onOtherSide.x, onOtherSide.y, over (faintRing, Palette::amber.withAlpha ((juce::uint8) 0xe6)), 16));
    EXPECT_TRUE (pixelNear (image, onDepthArc.x, onDepthArc.y, faintRing, 16));

    // While a value drag runs, the arc turns pale gold.
    press (*knob, dialCentre);
    image = snapshot (*knob, "UiKnob_dragging");
    EXPECT_TRUE (pixelNear (image, 5, 50, Palette::paleGold));
    release (*knob, dialCentre, dialCentre);

    // A hovering modulation source draws the drop hint 5 px outside the dial (radius 36.5, 2 px thick).
    knob->hasModulation = false;
    knob->modulationDepth = 0.0f;
    knob->onModulationSourceDropped = [] (const juce::String&) {};
    const juce::DragAndDropTarget::SourceDetails lfo (juce::var ("MODSRC:LFO1"), nullptr, { 40, 50 });
    knob->itemDragEnter (lfo);
    image = snapshot (*knob, "UiKnob_drop_hover");
    // (40, 86) lies on the hint circle's bottom edge: 50.5 + 36.5 = 87.
    EXPECT_TRUE (pixelNear (image, 40, 86, over (background, Palette::gold.withAlpha ((juce::uint8) 0xd9)), 16));
    // Leaving takes the hint away again.
    knob->itemDragExit (lfo);
    image = snapshot (*knob, "UiKnob_after_drop_hover");
    EXPECT_TRUE (pixelNear (image, 40, 86, background, 16));
}

TEST_F (UiKnob, SmallAndLargeKnobsKeepTheirBands)
{
    // 40 x 30 with a caption: a 9.2 px caption band, no room left for a 9 px readout; the dial area is
    // 20.8 px, so the dial is 16.8 px. Style 1 at 120 x 140 gets 14 px and 13 px texts.
    auto small = makeKnob ("masterGain", "Gain");
    small->setSize (40, 30);
    auto image = snapshot (*small, "UiKnob_small_30px");
    // The bottom row stays background, so the readout really is dropped.
    EXPECT_TRUE (pixelNear (image, 20, 29, Palette::windowBackground)) << "no readout under the dial";

    // A style-1 knob at 120 x 140, painted only for its snapshot.
    FenroKnob large (parameter ("masterGain"), "Master", 1);
    large.setSize (120, 140);
    large.setSuffix (" dB");
    snapshot (large, "UiKnob_large_style");
}
