#pragma once

#include <juce_graphics/juce_graphics.h>

namespace fenro
{
/**
    The glow of juce::DropShadow (colour, radius, no offset) around a shape, blurred once for each
    shape and kept: a repaint of a small area inside the glow, a repaint for something else that
    moves over an unchanged shape (a playhead over a curve), or a glow whose colour pulses, then
    costs one image blit instead of a blur. Draws what DropShadow::drawForPath draws. Message
    thread (or whichever thread paints).
*/
class CachedGlow
{
public:
    /** `radius` in pixels, above 0. */
    explicit CachedGlow (int radius);

    /** Draws the glow of `shape` in `colour`; blurs again only when the shape differs from the
        last one. */
    void draw (juce::Graphics& g, const juce::Path& shape, juce::Colour colour);

    /** Draws the glow of `area` rounded by `cornerSize` in `colour`. */
    void draw (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, juce::Colour colour);

private:
    int radius;
    juce::Path maskShape;
    juce::Image mask; // the blurred shape, white at the shadow's full strength
    juce::Point<int> maskOrigin;
    bool hasMask = false;
};
} // namespace fenro
