#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace fenro
{
/**
    The small draggable tag by which the user picks up a modulation source. Dragging it starts a
    drag-and-drop in the nearest DragAndDropContainer (the editor) whose description is "MODSRC:"
    followed by the source ID; a knob that accepts the drop creates the route. The chip has no
    press or click handling of its own. Message thread.
*/
class ModSourceChip : public juce::Component,
                      public juce::SettableTooltipClient
{
public:
    /** The text every chip carries as its tooltip. */
    static constexpr const char* tooltipText =
        "Drag onto any knob to modulate it (or right-click a knob to assign).";

    /** `sourceId` is a modulation source ID ("LFO1", "ENV2", "MAC5", "VEL" ...); `label` is the text
        drawn on the chip ("LFO 1", "VELO" ...). */
    ModSourceChip (juce::String sourceId, juce::String label);

    /** Replaces the source ID and the label and repaints (the envelope and LFO panels call it when
        their selected tab changes). */
    void setSource (juce::String newSourceId, juce::String newLabel);

    /** The source ID the chip's drags carry. */
    const juce::String& getSourceId() const noexcept { return sourceId; }

    /** The text drawn on the chip. */
    const juce::String& getLabel() const noexcept { return label; }

    /** True while the mouse is over the chip. */
    bool isHovered() const noexcept { return isHovering; }

    /** The drag description the chip starts: "MODSRC:" + source ID. */
    juce::String getDragDescription() const { return "MODSRC:" + sourceId; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Where the label is drawn for a chip of `width` x `height`: right of the grip when the chip is at
        least 34 px wide (from x = 11), else the whole chip. */
    static juce::Rectangle<int> getTextArea (int width, int height) noexcept;

    /** The label's font height for a chip `height` px high: 9.5 from 15 px up, else 8.5. */
    static float getFontHeight (int height) noexcept { return height >= 15 ? 9.5f : 8.5f; }

private:
    juce::String sourceId;
    juce::String label;
    bool isHovering = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModSourceChip)
};

/** A new chip for `sourceId` with `label`. Message thread. */
std::unique_ptr<ModSourceChip> makeModSourceChip (const char* sourceId, const char* label);
} // namespace fenro
