#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace fenro
{
/** Paints a small section's frame over `bounds` (its local bounds): the rounded box (radius 6) in
    `sectionBackground` with a 1 px `outline`, and `title` in `gold`, Inter 10 bold, left-aligned in the
    top 20 px from x 10. Message thread (paint). */
void paintSectionFrame (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::String& title);
} // namespace fenro
