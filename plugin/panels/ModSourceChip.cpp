/*
 * Holds a source ID and a label, repaints whenever hover changes, and turns any drag on it into a
 * drag-and-drop carrying getDragDescription. The drop goes to the nearest enclosing
 * DragAndDropContainer. getTextArea and getFontHeight are static, so a layout can be worked out
 * without a chip, and paint applies them to the chip's own size. Below 34 px wide the grip dots
 * are dropped and the label takes the whole chip.
 */
#include "ModSourceChip.h"

#include "InterFont.h"
#include "Palette.h"

namespace fenro
{
namespace
{
constexpr int minGripWidth = 34;
constexpr int gripTextX = 11;
} // namespace

ModSourceChip::ModSourceChip (juce::String sourceIdToUse, juce::String labelToUse)
    : sourceId (std::move (sourceIdToUse)), label (std::move (labelToUse))
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    // Every chip gets the same tooltip, whatever its source.
    setTooltip (tooltipText);
}

void ModSourceChip::setSource (juce::String newSourceId, juce::String newLabel)
{
    sourceId = std::move (newSourceId);
    label = std::move (newLabel);
    repaint();
}

void ModSourceChip::mouseEnter (const juce::MouseEvent&)
{
    isHovering = true;
    repaint();
}

void ModSourceChip::mouseExit (const juce::MouseEvent&)
{
    isHovering = false;
    repaint();
}

void ModSourceChip::mouseDrag (const juce::MouseEvent&)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    // mouseDrag fires on every pointer move. The active-drag check stops each move from starting a
    // new drag. With no container found, dragging does nothing.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    // The description is passed as a string var. The final false keeps the drag from being dropped
    // on other JUCE windows.
    container->startDragging (juce::var (getDragDescription()), this, juce::ScaledImage(), false);
}

juce::Rectangle<int> ModSourceChip::getTextArea (int width, int height) noexcept
{
    width = juce::jmax (0, width);
    height = juce::jmax (0, height);

    // Example: a 50 x 16 chip gives {11, 0, 39, 16}, while a 30 px chip uses the full {0, 0, 30,
    // 16}.
    if (width >= minGripWidth)
        return { gripTextX, 0, width - gripTextX, height };

    return { 0, 0, width, height };
}

void ModSourceChip::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const juce::Rectangle<float> box (0.5f, 0.5f, (float) juce::jmax (0, w - 1), (float) juce::jmax (0, h - 1));

    g.setColour (isHovering ? Palette::accent : Palette::controlBackground);
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (Palette::gold.withAlpha ((juce::uint8) (isHovering ? 0xff : 0xbf)));
    g.drawRoundedRectangle (box, 3.0f, 1.0f);

    if (w >= minGripWidth)
    {
        g.setColour (Palette::gold.withAlpha ((juce::uint8) (isHovering ? 0xf2 : 0x99)));

        // This draws three rows of two 2 px dots at x 2 and 6, 4 px apart vertically. For a 16 px
        // chip the rows sit at y 3, 7 and 11, all inside the 11 px grip margin.
        for (int m = -4; m <= 4; m += 4)
        {
            const auto y = (float) (h / 2 + m - 1);
            g.fillEllipse (2.0f, y, 2.0f, 2.0f);
            g.fillEllipse (6.0f, y, 2.0f, 2.0f);
        }
    }

    g.setColour (Palette::gold);
    // A 16 px chip gets the 9.5 font.
    g.setFont (makeInterFont (getFontHeight (h), true));
    g.drawText (label, getTextArea (w, h), juce::Justification::centred, false);
}

std::unique_ptr<ModSourceChip> makeModSourceChip (const char* sourceId, const char* label)
{
    // Converts the C strings and builds a chip exactly as the constructor does.
    return std::make_unique<ModSourceChip> (juce::String (sourceId), juce::String (label));
}
} // namespace fenro
