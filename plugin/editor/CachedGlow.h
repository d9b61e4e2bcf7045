#pragma once

#include <juce_graphics/juce_graphics.h>

namespace fenro
{
/**
    The glow of juce::DropShadow (colour, radius, no offset) around a rounded rectangle, blurred
    once for each rectangle and kept: a repaint of a small area inside the glow then costs one
    image blit instead of a blur. Draws what DropShadow::drawForPath draws. Message thread (or
    whichever thread paints).
*/
class CachedGlow
{
public:
    /** `radius` in pixels, above 0. */
    CachedGlow (juce::Colour colour, int radius);

    /** Draws the glow of `area` rounded by `cornerSize`; blurs again only when either changed. */
    void draw (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);

private:
    juce::Colour colour;
    int radius;
    juce::Image mask; // the blurred shape, white at the shadow's full strength
    juce::Point<int> maskOrigin;
    juce::Rectangle<float> maskArea;
    float maskCorner = -1.0f;
};
} // namespace fenro
