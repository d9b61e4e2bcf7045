// The capture button: presses per state, the halo animation and its repaint rate, and every state's picture.

#include "CaptureButton.h"
#include "Palette.h"
#include "UiTestRig.h"

using namespace fenro;
using namespace fenro::testing;

// Each state gets a fresh 60 x 60 button, so no hover, phase or callback carries over from the
// case before. The click lands at the centre (30, 30). It must reach onClick once in Idle,
// Recording and Captured, and never in Unavailable.
TEST (UiCaptureButton, PressesCallBackInEveryStateButUnavailable)
{
    const std::pair<int, int> cases[] {
        { CaptureButton::Idle, 1 }, { CaptureButton::Recording, 1 }, { CaptureButton::Captured, 1 }, { CaptureButton::Unavailable, 0 },
    };

    for (const auto& [state, expectedCalls] : cases)
    {
        CaptureButton button;
        button.setSize (60, 60);
        int calls = 0;
        // The lambda holds `calls` by reference, which is safe because it lives no longer than
        // this loop pass, just like the button.
        button.onClick = [&] { ++calls; };
        button.setState (state);
        click (button, { 30.0f, 30.0f });
        EXPECT_EQ (calls, expectedCalls) << "state " << state;

        // With onClick cleared, a second centre click in every state must be tolerated. Nothing is
        // asserted; the test only has to survive it.
        button.onClick = nullptr;
        click (button, { 30.0f, 30.0f });  // no callback: nothing happens
    }
}

// A repeated setState with the current state must leave the halo phase alone. A value that is not
// a state is ignored. A real change zeroes the phase.
TEST (UiCaptureButton, SameStateKeepsThePulseAndANewStateRestartsIt)
{
    CaptureButton button;
    button.setState (CaptureButton::Recording);
    // 0.3 s in Recording reads as phase 0.3, so Recording runs one cycle per second. The halo test
    // below relies on this: 4 x 0.3 s = 1.2 cycles, which wraps to 0.2.
    button.advanceAnimation (0.3f);
    EXPECT_NEAR (button.getPulsePhase(), 0.3f, 1.0e-6f);

    button.setState (CaptureButton::Recording);
    EXPECT_NEAR (button.getPulsePhase(), 0.3f, 1.0e-6f);

    // After the ignored value the state is still Recording. This is why the change to Idle below
    // counts as a real change and resets the phase.
    button.setState (7);  // not a state
    EXPECT_EQ (button.getState(), CaptureButton::Recording);

    button.setState (CaptureButton::Idle);
    EXPECT_EQ (button.getPulsePhase(), 0.0f);
}

// Four 0.3 s steps per state check both the phase and how many repaints they cause. Afterwards,
// NaN and negative steps must leave the phase untouched.
TEST (UiCaptureButton, HaloAdvancesByTimeAndRepaintsAtItsOwnRate)
{
    struct Case
    {
        int state;
        float phaseAfterFourSteps;  // four steps of 0.3 s
        int repaints;
    };

    // Idle runs at 0.4 cycles per second: 1.2 s x 0.4 = 0.48, with no wrap. Recording repaints on
    // all four steps, Idle on two. Captured and Unavailable stay at phase 0 and never repaint.
    const Case cases[] {
        { CaptureButton::Recording, 0.2f, 4 },  // 1.2 cycles, wrapped
        { CaptureButton::Idle, 0.48f, 2 },      // 0.4 cycles per second, every second step repainted
        { CaptureButton::Captured, 0.0f, 0 },
        { CaptureButton::Unavailable, 0.0f, 0 },
    };

    for (const auto& c : cases)
    {
        CaptureButton button;
        button.setSize (60, 60);
        button.setState (c.state);
        // The counter is set up after setState, so the expected counts cover only the four
        // animation steps.
        RepaintCounter repaints (button);

        for (int i = 0; i < 4; ++i)
            button.advanceAnimation (0.3f);

        EXPECT_NEAR (button.getPulsePhase(), c.phaseAfterFourSteps, 1.0e-5f) << "state " << c.state;
        EXPECT_EQ (repaints.count(), c.repaints) << "state " << c.state;

        const auto phase = button.getPulsePhase();
        // A NaN step and a negative step must both be rejected. The check uses exact equality, not
        // a tolerance, so even a tiny drift fails.
        button.advanceAnimation (std::numeric_limits<float>::quiet_NaN());
        button.advanceAnimation (-5.0f);
        EXPECT_EQ (button.getPulsePhase(), phase) << "non-finite and negative steps do not move the halo";
    }
}

namespace
{
// The button is reused across all cases, so hover is set explicitly each time. mouseExit clears a
// hover left over from the case before, and mouseEnter sets one. Both are sent at the centre.
juce::Image snapshotState (CaptureButton& button, int state, bool hovered, const juce::String& name)
{
    button.setState (state);
    const auto event = makeMouseEvent (button, { 30.0f, 30.0f }, {}, { 30.0f, 30.0f });

    if (hovered)
        button.mouseEnter (event);
    else
        button.mouseExit (event);

    return snapshot (button, name);
}
} // namespace

TEST (UiCaptureButton, EveryStateShowsItsBodyIconAndHalo)
{
    // 60 x 60: body diameter 52 centred at (30, 30); the body's gradient starts at (17, 17) with the base
    // colour brightened by 0.18; the halo ring lies between radius 28 and 29.75 (Idle) or 31 (Recording).
    CaptureButton button;
    button.setSize (60, 60);
    // Halo colours are expected as translucent colours laid over this window background, because
    // the snapshot shows the ring blended onto it.
    const auto background = Palette::windowBackground;

    struct Case
    {
        int state;
        bool hovered;
        const char* name;
        juce::Colour bodyLight;
        juce::Colour halo;
        bool darkCentre, whiteCentre, checkMark;
    };

    // Halo alphas per case: Idle 61, Idle hovered 0x66, Recording 69, Captured hovered 0x4c
    // (paleGold). Captured without hover expects the plain background at the halo point, so it has
    // no ring. The Unavailable body is accent at alpha 0x66, brightened and laid over
    // displayBackground.
    const Case cases[] {
        { CaptureButton::Idle, false, "UiCaptureButton_idle", Palette::gold.brighter (0.18f),
          over (background, Palette::gold.withAlpha ((juce::uint8) 61)), true, false, false },
        { CaptureButton::Idle, true, "UiCaptureButton_idle_hover", Palette::paleGold.brighter (0.18f),
          over (background, Palette::gold.withAlpha ((juce::uint8) 0x66)), true, false, false },
        { CaptureButton::Recording, false, "UiCaptureButton_recording", Palette::errorRed.brighter (0.18f),
          over (background, Palette::errorRed.withAlpha ((juce::uint8) 69)), false, true, false },
        { CaptureButton::Captured, false, "UiCaptureButton_captured", Palette::gold.brighter (0.18f), background, false, false, true },
        { CaptureButton::Captured, true, "UiCaptureButton_captured_hover", Palette::paleGold.brighter (0.18f),
          over (background, Palette::paleGold.withAlpha ((juce::uint8) 0x4c)), false, false, true },
        { CaptureButton::Unavailable, false, "UiCaptureButton_unavailable",
          over (Palette::displayBackground, Palette::accent.withAlpha ((juce::uint8) 0x66).brighter (0.18f)), background, true, false, false },
    };

    for (const auto& c : cases)
    {
        const auto image = snapshotState (button, c.state, c.hovered, c.name);
        // (17, 17) is where the body gradient starts, so the pixel there equals the brightened
        // base colour without any blending.
        EXPECT_TRUE (pixelNear (image, 17, 17, c.bodyLight)) << c.name;
        // (30, 1) lies 29 px above the centre, which is inside the ring for both Idle (28 to
        // 29.75) and Recording (28 to 31). The tolerance of 8 absorbs antialiasing at the ring's
        // edge.
        EXPECT_TRUE (pixelNear (image, 30, 1, c.halo, 8)) << c.name;

        if (c.darkCentre)
        {
            EXPECT_TRUE (pixelNear (image, 30, 30, Palette::displayBackground, 30)) << c.name << ": dark dot";
        }

        if (c.whiteCentre)
        {
            EXPECT_TRUE (pixelNear (image, 30, 30, juce::Colours::white)) << c.name << ": stop square";
        }

        if (c.checkMark)
        {
            // (28, 37) lies 7 px below and 2 px left of the centre, on the check mark's stroke.
            // The second check makes sure the centre is not Idle's dark dot.
            EXPECT_TRUE (pixelNear (image, 28, 37, Palette::displayBackground, 40)) << c.name << ": check mark";
            EXPECT_TRUE (pixelNotNear (image, 30, 30, Palette::displayBackground, 60)) << c.name << ": no dot";
        }
    }
}
