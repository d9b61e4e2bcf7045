/*
 * Tints one cached blurred mask per call, so the blur runs only when the path changes. A new or
 * changed path makes juce::DropShadow blur the shape, in white, into a single-channel image placed
 * at the shape's grown bounds. Every draw then fills that image in the requested colour. The
 * rounded-rectangle overload builds a path and passes it to the path overload.
 */
#include "CachedGlow.h"

namespace fenro
{
// The radius is kept at 1 or more, so a 0 or negative request still blurs by one pixel.
CachedGlow::CachedGlow (int glowRadius) : radius (juce::jmax (1, glowRadius)) {}

void CachedGlow::draw (juce::Graphics& g, const juce::Path& shape, juce::Colour colour)
{
    // Path comparison includes the coordinates, so a moved shape is blurred again even if its
    // outline is the same.
    if (! hasMask || shape != maskShape)
    {
        hasMask = true;
        maskShape = shape;
        // Reset before rebuilding, so a shape whose bounds get no image leaves no stale mask
        // behind to blit.
        mask = {};

        const auto bounds = shape.getBounds().getSmallestIntegerContainer().expanded (radius + 1);
        if (bounds.getWidth() > 2 && bounds.getHeight() > 2)
        {
            // DropShadow blurs the shape within its bounds grown by radius + 1; here those bounds
            // are the whole image, so the mask holds every pixel it would draw.
            mask = juce::Image (juce::Image::SingleChannel, bounds.getWidth(), bounds.getHeight(), true);
            juce::Graphics maskGraphics (mask);
            auto placed = shape;
            placed.applyTransform (juce::AffineTransform::translation (static_cast<float> (-bounds.getX()),
                                                                       static_cast<float> (-bounds.getY())));
            juce::DropShadow (juce::Colours::white, radius, {}).drawForPath (maskGraphics, placed);
            maskOrigin = bounds.getPosition();
        }
    }

    if (mask.isValid())
    {
        g.setColour (colour);
        // With the alpha-fill flag, the mask's alpha is painted with the colour set just above, so
        // a new colour needs no new blur.
        g.drawImageAt (mask, maskOrigin.x, maskOrigin.y, true);
    }
}

void CachedGlow::draw (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, juce::Colour colour)
{
    juce::Path shape;
    shape.addRoundedRectangle (area, cornerSize);
    draw (g, shape, colour);
}
} // namespace fenro
