#pragma once

// Real mouse input for window tests that need JUCE's own event dispatch (drag and drop, a component
// deleted inside its own handler): events enter through a desktop window's peer and travel through the
// main mouse source exactly as the platform's would. Needs a display (ctest runs under xvfb-run).

#include <juce_gui_basics/juce_gui_basics.h>

namespace fenro::testing
{
/** True when a display is there to put windows on. */
bool hasDisplay();

/** Puts `component` on the desktop as its own window, after making X errors non-fatal for this test
    program (JUCE installs its quiet handler only in applications, and an X server without a window
    manager answers some of JUCE's window properties with errors). Returns the peer, or null. */
juce::ComponentPeer* putOnDesktop (juce::Component& component);

/** Sends one mouse event to `peer` at `position` (peer coordinates), with the left button held or not. */
void sendMouse (juce::ComponentPeer& peer, juce::Point<float> position, bool leftButtonDown);

/** Presses the left button at `position` and releases it there. */
void clickThroughPeer (juce::ComponentPeer& peer, juce::Point<float> position);
} // namespace fenro::testing
