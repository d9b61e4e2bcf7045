/*
 * Paints the shared look of a section panel: two layout helpers (title strip height and content
 * area) and three painters for the frame, the title and the right-hand caption. The strip height
 * is passed separately to panelContentArea, paintTitledPanelFrame and paintTitleCaption, so
 * handing all three the same value keeps the strip, separator, dot, caption and content aligned.
 * Paint the frame first, because its strip fill covers anything drawn in the strip before it.
 */
#include "TitledPanelFrame.h"

#include "InterFont.h"
#include "Palette.h"

namespace fenro
{
int titleStripHeight (int height) noexcept
{
    // Clamping to the panel height keeps the strip inside a short panel: a 15 px panel gets a 15
    // px strip.
    return juce::jmin (height, 22);
}

juce::Rectangle<int> panelContentArea (int width, int height, int titleHeight) noexcept
{
    // Worked example: a 200 x 100 panel with a 22 px strip gives (8, 28, 184, 66).
    return { 8, titleHeight + 6, juce::jmax (0, width - 16), juce::jmax (0, height - titleHeight - 12) };
}

void paintTitledPanelFrame (juce::Graphics& g, int width, int height, int titleHeight,
                      juce::Colour outlineColour, float outlineThickness, juce::Colour dotColour)
{
    // Negative sizes are clamped to zero, so the body and outline shrink to nothing instead of
    // flipping.
    const auto body = juce::Rectangle<int> (0, 0, juce::jmax (0, width), juce::jmax (0, height)).toFloat();
    g.setColour (Palette::panelBackground);
    g.fillRoundedRectangle (body, 6.0f);
    g.setColour (outlineColour);
    g.drawRoundedRectangle (body, 6.0f, outlineThickness);

    g.setColour (Palette::headerBackground);
    // The strip is square-cornered and painted over the rounded body, so it covers the body's top
    // corners.
    g.fillRect (0, 0, juce::jmax (0, width), juce::jmax (0, titleHeight));
    // The separator is inset 1 px on each side to stay inside the outline, and is skipped unless
    // the width is above 2.
    if (width - 1 > 1)
    {
        g.setColour (Palette::separator);
        g.fillRect (1, titleHeight, width - 2, 1);
    }

    g.setColour (dotColour);
    // Integer halving centres the dot on the strip: a 22 px strip puts its top at 8.
    g.fillEllipse (8.0f, static_cast<float> (titleHeight / 2 - 3), 6.0f, 6.0f);
}

void paintPanelTitle (juce::Graphics& g, const juce::String& title, juce::Rectangle<int> area)
{
    g.setColour (Palette::gold);
    g.setFont (makeInterFont (10.5f, true));
    g.drawText (title, area, juce::Justification::centredLeft, false);
}

void paintTitleCaption (juce::Graphics& g, const juce::String& text, int width, int titleHeight,
                        juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (makeInterFont (9.0f));
    g.drawText (text, juce::Rectangle<int> (0, 0, juce::jmax (0, width - 8), juce::jmax (0, titleHeight)),
                juce::Justification::centredRight, false);
}
} // namespace fenro
