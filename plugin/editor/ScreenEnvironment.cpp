/*
 * Supplies the running platform's answers for the keep-on-screen rule, and the rule itself. The
 * rule works only on rectangles, so tests can call it with their own areas. live() fills both
 * std::function members with lambdas that ask JUCE again on each call, so they follow display
 * changes.
 */
#include "ScreenEnvironment.h"

namespace fenro
{
ScreenEnvironment ScreenEnvironment::live()
{
    ScreenEnvironment environment;
    environment.isStandalone = [] { return juce::JUCEApplicationBase::isStandaloneApp(); };
    environment.userAreaFor = [] (juce::Rectangle<int> screenBounds)
    {
        const auto& displays = juce::Desktop::getInstance().getDisplays();
        // false means screenBounds is in logical coordinates rather than physical pixels.
        if (const auto* display = displays.getDisplayForRect (screenBounds, false))
            return display->userArea;
        if (const auto* primary = displays.getPrimaryDisplay())
            return primary->userArea;
        return juce::Rectangle<int> (0, 0, 1280, 800);
    };
    return environment;
}

juce::Rectangle<int> keepWindowOnScreen (juce::Rectangle<int> bounds, juce::Rectangle<int> area)
{
    const auto w = bounds.getWidth(), h = bounds.getHeight();
    auto visibleWidth = juce::jmin (area.getRight(), bounds.getRight()) - juce::jmax (bounds.getX(), area.getX());
    auto visibleHeight = juce::jmin (area.getBottom(), bounds.getBottom()) - juce::jmax (bounds.getY(), area.getY());
    // When the window misses the area on one axis, the overlap on the other axis means nothing, so
    // both become 0 and the window is centred.
    if (visibleWidth < 0 || visibleHeight < 0)
        visibleWidth = visibleHeight = 0;

    // For example, a 400 x 300 window with only 150 px of visible width is below 200 and gets
    // centred. A window whose top edge lies above the area is centred even when all of its width
    // and height are visible.
    if (visibleWidth < w / 2 || visibleHeight < h / 2 || bounds.getY() < area.getY())
        return { area.getX() + area.getWidth() / 2 - w / 2, area.getY() + area.getHeight() / 2 - h / 2, w, h };
    return bounds;
}
} // namespace fenro
