// The effect rack, the voicing and arpeggiator box and the keyboard strip inside the real editor: their
// places and tabs, reordering through the editor's move, the transpose read-out on the timer, keys that
// reach the window whatever has focus, and pictures of the FX and GLOBAL tabs.
#include "EditorTestHelpers.h"
#include "SpawnedProcess.h"
#include "UiTestRig.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace fenro;
using namespace fenro::testing;
using Rect = juce::Rectangle<int>;

namespace
{
void clickArrow (FxRackPanel& rack, int module, bool down)
{
    auto& button = down ? *rack.getModule (module).downButton : *rack.getModule (module).upButton;
    click (button, button.getLocalBounds().getCentre().toFloat());
}

/** Counts the key presses that travel up to the component it listens to, and keeps them there. */
struct KeyCounter final : juce::KeyListener
{
    int spaces = 0;

    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        if (key != juce::KeyPress (juce::KeyPress::spaceKey))
            return false;
        ++spaces;
        return true;
    }
};

/** Every showing descendant of `parent` that takes keyboard focus. */
void collectFocusable (juce::Component& parent, std::vector<juce::Component*>& out)
{
    for (auto* child : parent.getChildren())
    {
        if (child->isShowing() && child->getWantsKeyboardFocus())
            out.push_back (child);
        collectFocusable (*child, out);
    }
}
} // namespace

TEST (UiEditorPlayPanels, PlacedOnTheirTabsAndTheStripOnEvery)
{
    EditorRig rig;
    auto& e = *rig.editor;
    ASSERT_NE (e.fxRackPanel, nullptr);
    ASSERT_NE (e.voicingArpPanel, nullptr);
    ASSERT_NE (e.keyboardPanel, nullptr);

    for (int tab = 0; tab < 5; ++tab)
    {
        SCOPED_TRACE ("tab " + std::to_string (tab));
        e.selectTab (tab);
        EXPECT_TRUE (e.keyboardPanel->isVisible());
        EXPECT_EQ (e.keyboardPanel->getBounds(), Rect (10, 700, 1260, 92));
        EXPECT_EQ (e.fxRackPanel->isVisible(), tab == 2);
        EXPECT_EQ (e.voicingArpPanel->isVisible(), tab == 4);
        if (tab == 2)
        {
            EXPECT_EQ (e.fxRackPanel->getBounds(), Rect (10, 64, 1260, 620));
        }
        if (tab == 4)
        {
            EXPECT_EQ (e.voicingArpPanel->getBounds(), Rect (24, 78, 1232, 340));
        }
    }

    // Resizing on the FX tab follows the page.
    e.selectTab (2);
    e.setSize (1920, 1248);
    EXPECT_EQ (e.fxRackPanel->getBounds(), e.pageArea);
    EXPECT_EQ (e.keyboardPanel->getBounds(), e.computeLayout().keyboardPanel);
}

TEST (UiEditorPlayPanels, ArrowsMoveTheProcessorsOrderThroughTheEditor)
{
    EditorRig rig;
    auto& e = *rig.editor;
    e.selectTab (2);
    auto& rack = *e.fxRackPanel;

    clickArrow (rack, 0, true); // "v" on EQ
    EXPECT_EQ (fxOrderOf (rig.processor), (std::array<int, 7> { 1, 0, 2, 3, 4, 5, 6 }));
    EXPECT_EQ (rack.getTitle (1), "1  COMP");
    EXPECT_EQ (rack.getTitle (0), "2  EQ");

    clickArrow (rack, 1, false); // "^" on COMP, now first: nothing
    EXPECT_EQ (fxOrderOf (rig.processor), (std::array<int, 7> { 1, 0, 2, 3, 4, 5, 6 }));

    // REVERB to the front, one place at a time, and switched on.
    for (int i = 0; i < 6; ++i)
        clickArrow (rack, 6, false);
    EXPECT_EQ (fxOrderOf (rig.processor), (std::array<int, 7> { 6, 1, 0, 2, 3, 4, 5 }));
    EXPECT_EQ (rack.getTitle (6), "1  REVERB");
    EXPECT_EQ (rack.getModule (6).bounds, Rect (14, 48, 612, 134));
    EXPECT_EQ (rack.getModule (5).bounds, Rect (14, 474, 1232, 134)); // DELAY now last, across the bottom
    setPlain (rig.processor, "rackRevOn", 1.0f);
    setPlain (rig.processor, "rackRevMix", 0.45f);

    const auto image = snapshot (e, "UiEditor_FX_reverbFirst");
    // REVERB's box (page at (10, 64)): its accent frame on the left edge, its first knob's gold arc.
    EXPECT_TRUE (pixelNear (image, 10 + 14, 64 + 48 + 67, over (juce::Colour (0xff151515), Palette::accent.withAlpha ((juce::uint8) 217)), 40));
    EXPECT_TRUE (pixelNear (image, 4, 720, Palette::windowBackground, 6)); // beside the strip
}

TEST (UiEditorPlayPanels, GlobalTabPicture)
{
    EditorRig rig;
    auto& e = *rig.editor;
    setPlain (rig.processor, "arpOn", 1.0f);
    setPlain (rig.processor, "unisonCount", 4.0f);
    e.selectTab (4);

    const auto image = snapshot (e, "UiEditor_GLOBAL_panels");
    const auto box = e.voicingArpPanel->getBounds();
    EXPECT_TRUE (pixelNear (image, box.getCentreX(), box.getY() + 40, Palette::separator, 6)); // the divider
    EXPECT_TRUE (pixelNear (image, box.getX() + 3, box.getCentreY(), Palette::sectionBackground, 6));
}

TEST (UiEditorPlayPanels, TransposeReadOutFollowsTheHostWithinOneTick)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& label = e.keyboardPanel->getTransposeLabel();
    EXPECT_EQ (label.getText(), "0 st");

    setPlain (rig.processor, "globalTranspose", -12.0f);
    e.timerCallback();
    EXPECT_EQ (label.getText(), "-12 st");

    // After a preset load the read-out is refreshed at once.
    setPlain (rig.processor, "globalTranspose", 5.0f);
    PresetInfo info;
    info.name = "Test";
    info.author = "Me";
    e.setCurrentPreset (info);
    EXPECT_EQ (label.getText(), "+5 st");

    // The buttons and the GLOBAL tab's TRANSPOSE knob show the same parameter.
    click (e.keyboardPanel->getOctaveUpButton(), { 4.0f, 4.0f });
    EXPECT_EQ (label.getText(), "+17 st");
    EXPECT_EQ (e.transposeKnob->getValueText(), "17.0 st");
}

TEST (UiEditorPlayPanels, SpaceReachesTheWindowWhateverHasFocus)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto* peer = putOnDesktop (e);
    if (peer == nullptr)
        GTEST_SKIP() << "needs a display";
    pumpMessages (50);

    KeyCounter counter;
    e.addKeyListener (&counter);
    int focusedTargets = 0;

    for (int tab : { 0, 2, 4 })
    {
        e.selectTab (tab);
        std::vector<juce::Component*> focusable;
        collectFocusable (e, focusable);
        ASSERT_FALSE (focusable.empty());

        for (auto* target : focusable)
        {
            target->grabKeyboardFocus();
            if (! target->hasKeyboardFocus (false))
                continue; // the window could not take the focus from the X server

            ++focusedTargets;
            const auto before = counter.spaces;
            peer->handleKeyPress (juce::KeyPress (juce::KeyPress::spaceKey, {}, ' '));
            EXPECT_EQ (counter.spaces, before + 1) << typeid (*target).name() << " on tab " << tab;
        }
    }
    EXPECT_GT (focusedTargets, 20); // buttons, boxes and the keyboard of three tabs

    // The on-screen keyboard in particular.
    auto& keyboard = e.keyboardPanel->getKeyboard();
    keyboard.grabKeyboardFocus();
    ASSERT_TRUE (keyboard.hasKeyboardFocus (false));
    const auto before = counter.spaces;
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::spaceKey, {}, ' '));
    EXPECT_EQ (counter.spaces, before + 1);

    e.removeKeyListener (&counter);
}

TEST (UiEditorPlayPanels, ComputerKeyNotesEndWhenFocusMovesOrTheWindowCloses)
{
    // Real key presses through the X server, which needs this window to hold its focus: every test
    // has a display of its own (tests/run-isolated.sh).
    EditorRig rig;
    auto& e = *rig.editor;
    auto* peer = putOnDesktop (e);
    if (peer == nullptr || SpawnedProcess::findExecutable ("xdotool").isEmpty())
        GTEST_SKIP() << "needs a display and xdotool";
    pumpMessages (50);

    auto& keyboard = e.keyboardPanel->getKeyboard();
    auto& state = rig.processor.keyboardState;
    const int note = 72; // "a" plays C in JUCE's default key octave (6)
    const auto window = juce::String ((juce::int64) (juce::pointer_sized_int) peer->getNativeHandle());
    const auto send = [&] (const char* command, const char* keyName)
    {
        std::system (("xdotool " + juce::String (command) + " --window " + window + " " + keyName).toRawUTF8());
        pumpMessages (60);
    };
    const auto focus = [] (juce::Component& target)
    {
        target.grabKeyboardFocus();
        return target.hasKeyboardFocus (false);
    };

    // The window learns that it has the X server's focus only with the next event it receives, and
    // then gives the focus to the editor: let that happen before a test key is pressed.
    e.grabKeyboardFocus();
    send ("key", "Shift_L");

    // Focus on the keyboard: key down plays, key up ends.
    ASSERT_TRUE (focus (keyboard));
    send ("keydown", "a");
    if (! state.isNoteOn (1, note))
        GTEST_SKIP() << "the X server did not deliver the key";
    send ("keyup", "a");
    EXPECT_FALSE (state.isNoteOn (1, note));

    // Focus moves to a button while the key is held: the note ends at once and stays ended.
    send ("keydown", "a");
    ASSERT_TRUE (focus (e.keyboardPanel->getOctaveUpButton()));
    EXPECT_FALSE (state.isNoteOn (1, note));
    send ("keyup", "a");
    EXPECT_FALSE (state.isNoteOn (1, note));

    // The window closes while the key is held.
    ASSERT_TRUE (focus (keyboard));
    send ("keydown", "a");
    ASSERT_TRUE (state.isNoteOn (1, note));
    rig.editor.reset();
    EXPECT_FALSE (state.isNoteOn (1, note));
}
