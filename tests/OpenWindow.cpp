/*
 * Drives the editor by hand on a pinned clock. The constructor stops the editor's timer and points
 * its clock at now. tick advances now by 1/30 s before each timer callback. settle flushes
 * messages around four ticks.
 */
#include "OpenWindow.h"

namespace fenro::testing
{
OpenWindow::OpenWindow()
{
    editor.stopTimer();
    editor.setTimerClock ([this] { return now; });
    settle();
}

void OpenWindow::tick()
{
    now += 1.0 / 30.0;
    editor.timerCallback();
}

void OpenWindow::dispatchPending()
{
    // Capped at 1000 messages, so a message that keeps posting itself cannot hang the test.
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

void OpenWindow::settle()
{
    dispatchPending();
    for (int i = 0; i < 4; ++i)
        tick();
    dispatchPending();
}

void OpenWindow::showTab (int tab)
{
    if (editor.currentTab == tab)
        return;
    ASSERT_TRUE (clickCentre (editor.tabButtons[(size_t) tab]));
    dispatchPending();
}

juce::Image OpenWindow::paintAll()
{
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
}
} // namespace fenro::testing
