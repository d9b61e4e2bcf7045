/*
 * Paints one section's frame and title in a single call; nothing is kept between calls.
 */
#include "SectionFrame.h"

#include "InterFont.h"
#include "Palette.h"

namespace fenro
{
void paintSectionFrame (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::String& title)
{
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();

    g.setColour (Palette::sectionBackground);
    g.fillRoundedRectangle (bounds.toFloat(), 6.0f);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (bounds.toFloat(), 6.0f, 1.0f);

    g.setColour (Palette::gold);
    g.setFont (makeInterFont (10.0f, true));
    // jmax and jmin keep the title box non-negative and no taller than the frame, so a very small
    // section still paints.
    g.drawText (title, juce::Rectangle<int> (bounds.getX() + 10, bounds.getY(), juce::jmax (0, w - 10), juce::jmin (h, 20)),
                juce::Justification::centredLeft, true);
}
} // namespace fenro
