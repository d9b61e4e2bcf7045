#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace fenro
{
/** What the standalone program's keep-on-screen rule asks of the platform. Tests give their own. */
struct ScreenEnvironment
{
    /** True when this is the standalone program (false in a plug-in and in the tests). */
    std::function<bool()> isStandalone;
    /** The user area of the display that holds `screenBounds`, or of the nearest one; else of the
        primary display; else (0, 0, 1280, 800). */
    std::function<juce::Rectangle<int> (juce::Rectangle<int> screenBounds)> userAreaFor;

    /** The running program's answers (JUCE's application type and displays). Message thread. */
    static ScreenEnvironment live();
};

/** Where the keep-on-screen rule puts a window at `bounds` (screen pixels) on a display whose user
    area is `area`: centred on the area at its own size when less than half its width or half its
    height is visible, or when its top edge lies above the area; otherwise unchanged. Any thread. */
juce::Rectangle<int> keepWindowOnScreen (juce::Rectangle<int> bounds, juce::Rectangle<int> area);
} // namespace fenro
