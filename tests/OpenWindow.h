#pragma once

// The synthesiser's window open on a real processor, driven by the test: its timer is stopped and
// every tick is run by hand on a pinned clock. Message thread.

#include "EditorTestHelpers.h"
#include "UiTestRig.h"

namespace fenro::testing
{
/** A processor with its open editor at 1280 x 800, nothing sounding; the editor's timer is stopped
    and its clock pinned, so each tick() is one timer step of exactly 1/30 s. Every area the editor
    and its visible children invalidate is recorded in `invalidated`. Message thread. */
class OpenWindow
{
public:
    /** The window's tabs. */
    enum Tab { oscTab = 0, mixTab = 1, fxTab = 2, matrixTab = 3, globalTab = 4 };

    /** Opens the window and settles it. */
    OpenWindow();

    EditorRig rig;
    FenroSynthAudioProcessor& processor = rig.processor;
    FenroSynthAudioProcessorEditor& editor = *rig.editor;
    InvalidationRecorder invalidated { editor };

    /** One timer step, 1/30 s after the previous one. */
    void tick();

    /** Lets the pending messages through (what a click posted, combo box choices, parameter
        attachments told from another thread). */
    static void dispatchPending();

    /** Messages, then a few ticks: every animation and every pending repaint has run. */
    void settle();

    /** Clicks the tab's button in the header, as a hand does (nothing when it shows already). */
    void showTab (int tab);

    /** The whole window as a full paint draws it now. */
    juce::Image paintAll();

private:
    double now = 1000.0;
};
} // namespace fenro::testing
