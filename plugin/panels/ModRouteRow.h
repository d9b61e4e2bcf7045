#pragma once

#include "ModRoute.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace fenro
{
/**
    One route of the matrix panel: "source  >  destination", a bipolar depth bar that can be
    clicked and dragged, and an "X" that removes the route. The row only reports gestures; its
    panel edits the route list. Message thread.
*/
class ModRouteRow : public juce::Component
{
public:
    /** Called when the "X" is pressed. The handler may delete this row: the row touches nothing
        of itself after calling it. */
    std::function<void()> onRemove;

    /** Called with the new depth (-1..1) while the bar is pressed or dragged. */
    std::function<void (float)> onDepthChanged;

    ModRouteRow() = default;

    /** Shows `route`: its source and destination labels (the raw IDs when the tables do not know
        them), its depth (0 when not finite) and its enabled flag; repaints. */
    void setRoute (const ModRoute& route);

    /** The source as shown. */
    const juce::String& getSourceName() const noexcept { return sourceName; }
    /** The destination as shown. */
    const juce::String& getDestinationName() const noexcept { return destinationName; }
    /** The depth as shown (always finite; -1..1 after a bar gesture). */
    float getDepth() const noexcept { return depth; }
    /** The route's enabled flag as shown. */
    bool isRouteEnabled() const noexcept { return enabled; }

    /** The areas that resized computed, in the row's coordinates. */
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }
    juce::Rectangle<int> getBarArea() const noexcept { return barArea; }
    juce::Rectangle<int> getRemoveArea() const noexcept { return removeArea; }

    /** Sets the depth from the pointer's x over the bar: the bar's centre is 0, its inner ends -1
        and 1, beyond them clamped; reports it through onDepthChanged and repaints. A bar with no
        inner width ignores the event. */
    void setDepthFromMouse (const juce::MouseEvent& e);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    juce::String sourceName;
    juce::String destinationName;
    float depth = 0.0f;
    bool enabled = true;
    juce::Rectangle<int> textArea, barArea, removeArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModRouteRow)
};
} // namespace fenro
