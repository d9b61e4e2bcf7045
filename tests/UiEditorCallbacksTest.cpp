// The editor's callbacks into the processor (effect order, drawn LFO shapes, preview), and the
// keep-on-screen rule of the standalone program.
#include "EditorTestHelpers.h"
#include "UiTestRig.h"

#include <gtest/gtest.h>

#include <climits>

using namespace fenro;
using fenro::testing::clickCentre;
using fenro::testing::EditorRig;
using fenro::testing::fxOrderOf;
using Rect = juce::Rectangle<int>;

// Each case moves the module at index `from` to index `to` and shifts the ones between: {2, 5}
// takes module 2 out of 0..6 and puts it back at index 5, giving 0, 1, 3, 4, 5, 2, 6. A move onto
// itself, or an index outside 0..6 (negative, 7, INT_MIN, INT_MAX), leaves the order as it was.
TEST (UiEditorCallbacks, MoveFxModuleTable)
{
    struct Case { int from, to; std::array<int, 7> expected; };
    const Case cases[] = {
        { 2, 5, { 0, 1, 3, 4, 5, 2, 6 } }, { 5, 2, { 0, 1, 5, 2, 3, 4, 6 } }, { 0, 6, { 1, 2, 3, 4, 5, 6, 0 } },
        { 6, 0, { 6, 0, 1, 2, 3, 4, 5 } }, { 3, 4, { 0, 1, 2, 4, 3, 5, 6 } },
        { 3, 3, { 0, 1, 2, 3, 4, 5, 6 } }, { -1, 2, { 0, 1, 2, 3, 4, 5, 6 } }, { 2, 7, { 0, 1, 2, 3, 4, 5, 6 } },
        { 7, 1, { 0, 1, 2, 3, 4, 5, 6 } }, { INT_MIN, INT_MAX, { 0, 1, 2, 3, 4, 5, 6 } },
    };
    EditorRig rig;
    for (const auto& c : cases)
    {
        // Every case starts from the order 0..6, so no case depends on what the one before it
        // left.
        for (int i = 0; i < 7; ++i)
            rig.processor.fxOrder[(size_t) i].store (i);
        rig.editor->moveFxModule (c.from, c.to);
        EXPECT_EQ (fxOrderOf (rig.processor), c.expected) << c.from << " -> " << c.to;
    }

    // Moves compose on the current order.
    for (int i = 0; i < 7; ++i)
        rig.processor.fxOrder[(size_t) i].store (i);
    // Moving 2 to 5 and then 5 to 2 gives the order 0..6 again only if the second move works on
    // the order the first one left.
    rig.editor->moveFxModule (2, 5);
    rig.editor->moveFxModule (5, 2);
    EXPECT_EQ (fxOrderOf (rig.processor), (std::array<int, 7> { 0, 1, 2, 3, 4, 5, 6 }));
}

// LFOs are numbered 1..10. For any other number the getters give 0, an empty shape or false, and
// the setters change nothing.
TEST (UiEditorCallbacks, LfoCallbacksReachLfosOneToTenOnly)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor;

    const std::vector<LfoPoint> shape { { 0.0f, 0.0f }, { 0.5f, 1.0f }, { 1.0f, 0.0f } };
    // Index 2 holds LFO 3's phase, which lfoPhaseGetter (3) reads back below.
    p.lfoPhases[2].store (0.25f);
    // Every LFO gets its own one-point shape first, so the comparison after the out-of-range calls
    // would catch a write to any of the ten slots.
    for (int n = 1; n <= 10; ++n)
        e.customPointsSetter (n, { { 0.0f, 0.1f * (float) n } });
    const auto before = p.customLfoPoints;
    std::array<bool, 10> activeBefore {};
    for (int n = 1; n <= 10; ++n)
        activeBefore[(size_t) n - 1] = p.isCustomLfoActive (n);

    for (int n : { 0, -1, 11, INT_MIN, INT_MAX })
    {
        SCOPED_TRACE (n);
        EXPECT_EQ (e.lfoPhaseGetter (n), 0.0f);
        EXPECT_TRUE (e.customPointsGetter (n).empty());
        EXPECT_FALSE (e.customActiveGetter (n));
        e.customPointsSetter (n, shape);
        e.customActiveSetter (n, true);
    }
    EXPECT_EQ (p.customLfoPoints, before) << "out-of-range setters change no LFO";
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ (p.isCustomLfoActive (n), activeBefore[(size_t) n - 1]);

    // In range they reach exactly LFO n.
    EXPECT_FLOAT_EQ (e.lfoPhaseGetter (3), 0.25f);
    e.customPointsSetter (10, shape);
    EXPECT_EQ (e.customPointsGetter (10), shape);
    // Slot 9 is LFO 10. Slot 8, which is LFO 9, keeps the point it was given before.
    EXPECT_EQ (p.customLfoPoints[9], shape);
    EXPECT_EQ (p.customLfoPoints[8], before[8]);
    e.customActiveSetter (1, true);
    EXPECT_TRUE (e.customActiveGetter (1));
    EXPECT_FALSE (e.customActiveGetter (2));
    e.customActiveSetter (1, false);
    EXPECT_FALSE (p.isCustomLfoActive (1));
}

// The preview button stays disabled until a capture is stored and a timer tick has run. Calling
// togglePreview without a stored sound plays nothing either.
TEST (UiEditorCallbacks, PreviewButtonStartsAndStopsThePreview)
{
    EditorRig rig;
    auto& e = *rig.editor;
    rig.processor.prepareToPlay (44100.0, 512);

    e.timerCallback();
    EXPECT_FALSE (e.previewButton.isEnabled()) << "nothing stored: nothing to press";
    e.togglePreview(); // nor does the action alone play anything
    EXPECT_FALSE (rig.processor.capturePreview.isPlaying());

    juce::AudioBuffer<float> sound (1, 4410);
    sound.clear();
    // A silent 0.1 s capture (4410 samples at 44100 Hz): only the fact that something is stored
    // matters here.
    rig.processor.storeCapturedAudio (sound, 44100.0);
    e.timerCallback(); // the timer enables the button once a capture is stored
    ASSERT_TRUE (clickCentre (e.previewButton));
    EXPECT_TRUE (rig.processor.capturePreview.isPlaying());
    ASSERT_TRUE (clickCentre (e.previewButton));
    EXPECT_FALSE (rig.processor.capturePreview.isPlaying());
    rig.processor.releaseResources();
}

namespace
{
/** A plain top-level component standing in for the standalone's window. */
struct FakeWindow
{
    juce::Component window;
    FenroSynthAudioProcessorEditor& editor;

    // The standalone flag and the user area are replaced by fixed answers, so fitToScreen sees the
    // same area whatever rectangle it asks about.
    FakeWindow (FenroSynthAudioProcessorEditor& e, bool standalone, Rect userArea) : editor (e)
    {
        editor.screenEnvironment.isStandalone = [standalone] { return standalone; };
        editor.screenEnvironment.userAreaFor = [userArea] (Rect) { return userArea; };
        window.setBounds (0, 0, 1280, 800);
    }
    // The editor is detached so that it is not left as a child of this window once the window is
    // destroyed.
    ~FakeWindow() { window.removeChildComponent (&editor); }

    // Sets the window's bounds, lets the editor fit them, and returns where the window ended up.
    Rect placeAndFit (Rect bounds)
    {
        window.setBounds (bounds);
        editor.fitToScreen();
        return window.getBounds();
    }
};
} // namespace

// A window stays where it is while its top edge is not above the area and at least half its width
// and half its height are inside it. Otherwise it is centred: (1920 − 1280) / 2 = 320 and (1080 −
// 800) / 2 = 140. At x 1280 exactly 640 of its 1280 px show, so it stays. At y 681 only 399 of its
// 800 px show, so it is centred.
TEST (UiEditorCallbacks, FitToScreenTable)
{
    EditorRig rig;
    const Rect area (0, 0, 1920, 1080);
    const Rect centred (320, 140, 1280, 800);
    struct Case { const char* what; Rect window; Rect expected; };
    const Case cases[] = {
        { "fully visible stays", { 100, 100, 1280, 800 }, { 100, 100, 1280, 800 } },
        { "top edge above the area is centred", { 100, -10, 1280, 800 }, centred },
        { "three quarters visible to the right stays", { 960, 100, 1280, 800 }, { 960, 100, 1280, 800 } },
        { "half visible to the right stays", { 1280, 100, 1280, 800 }, { 1280, 100, 1280, 800 } },
        { "less than half visible is centred", { 1281, 100, 1280, 800 }, centred },
        { "less than half its height visible is centred", { 100, 681, 1280, 800 }, centred },
        { "entirely off screen is centred", { 5000, 5000, 1280, 800 }, centred },
        { "left of the area is centred", { -1000, 100, 1280, 800 }, centred },
    };

    FakeWindow standalone (*rig.editor, true, area);
    standalone.window.addAndMakeVisible (*rig.editor);
    for (const auto& c : cases)
        EXPECT_EQ (standalone.placeAndFit (c.window), c.expected) << c.what;

    // Another display's area: centred there.
    rig.editor->screenEnvironment.userAreaFor = [] (Rect) { return Rect (1920, 0, 1000, 600); };
    // Centred on the second area: 1920 + (1000 − 800) / 2 = 2020 and (600 − 500) / 2 = 50.
    EXPECT_EQ (standalone.placeAndFit ({ 1920, -50, 800, 500 }), Rect (2020, 50, 800, 500));
}

// Three cases leave the window alone: an editor with no parent, a host's plug-in window, and a
// window with no area.
TEST (UiEditorCallbacks, FitToScreenNeverMovesThePlugInOrAWindowlessEditor)
{
    EditorRig rig;
    auto& e = *rig.editor;

    // No parent: nothing to move, nothing fails.
    e.screenEnvironment.isStandalone = [] { return true; };
    e.screenEnvironment.userAreaFor = [] (Rect) { return Rect (0, 0, 1920, 1080); };
    e.fitToScreen();

    // In a plug-in the host's window stays wherever it is.
    {
        FakeWindow host (e, false, { 0, 0, 1920, 1080 });
        host.window.addAndMakeVisible (e);
        EXPECT_EQ (host.placeAndFit ({ 5000, -300, 1280, 800 }), Rect (5000, -300, 1280, 800));
    }

    // A window with no area is left alone.
    {
        FakeWindow empty (e, true, { 0, 0, 1920, 1080 });
        empty.window.addAndMakeVisible (e);
        EXPECT_EQ (empty.placeAndFit ({ -50, -50, 0, 0 }), Rect (-50, -50, 0, 0));
    }

    // The live environment of a test program is not the standalone one.
    EXPECT_FALSE (ScreenEnvironment::live().isStandalone());
}

// Putting the editor in a window fits it at once. After that, each of the first 30 timer ticks
// fits it again, counted in fitToScreenAttempts, and later ticks leave it where it is.
TEST (UiEditorCallbacks, FitToScreenRunsWhenPutInAWindowAndOnTheFirstThirtyTicks)
{
    EditorRig rig;
    auto& e = *rig.editor;
    FakeWindow standalone (e, true, { 0, 0, 1920, 1080 });
    standalone.window.setBounds (100, -10, 1280, 800);
    standalone.window.addAndMakeVisible (e); // parentHierarchyChanged fits it at once
    EXPECT_EQ (standalone.window.getBounds(), Rect (320, 140, 1280, 800));

    // With the timer stopped only the hand-driven ticks run, and the counter is reset so they are
    // counted from one.
    e.stopTimer();
    e.fitToScreenAttempts = 0;
    for (int tick = 1; tick <= 35; ++tick)
    {
        // The window is pushed back above the area before each tick, so every tick that fits it
        // shows as a move to (320, 140).
        standalone.window.setBounds (100, -10, 1280, 800);
        e.timerCallback();
        const auto fitted = standalone.window.getBounds() == Rect (320, 140, 1280, 800);
        EXPECT_EQ (fitted, tick <= 30) << "tick " << tick;
    }
    EXPECT_EQ (e.fitToScreenAttempts, 30);
}
