#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace fenro
{
/** Height of a section panel's title strip for a panel `height` pixels high: min (height, 22). */
int titleStripHeight (int height) noexcept;

/** The content area below a title strip `titleHeight` high in a w x h panel:
    (8, titleHeight + 6, max (0, w - 16), max (0, h - titleHeight - 12)). */
juce::Rectangle<int> panelContentArea (int width, int height, int titleHeight) noexcept;

/**
    Paints the shared frame of a section panel w x h: the `panelBackground` body and its outline
    (corner 6, `outlineThickness` px, `outlineColour`), the `headerBackground` title strip of
    `titleHeight` px with its 1 px `separator` line, and the 6 px status dot in `dotColour`.
    The caller draws the title text. Message thread.
*/
void paintTitledPanelFrame (juce::Graphics& g, int width, int height, int titleHeight,
                      juce::Colour outlineColour, float outlineThickness, juce::Colour dotColour);

/** Draws a panel's title in `gold`, `makeInterFont` (10.5) bold, centred left in `area`, no ellipsis.
    Message thread. */
void paintPanelTitle (juce::Graphics& g, const juce::String& title, juce::Rectangle<int> area);

/** Draws `text` in `colour`, `makeInterFont` (9) regular, right-aligned in (0, 0, max (0, w - 8), t):
    the small caption at the right end of a title strip. Message thread. */
void paintTitleCaption (juce::Graphics& g, const juce::String& text, int width, int titleHeight,
                        juce::Colour colour);
} // namespace fenro
