/*
 * Draws LFO display nodes either directly, as four layered fills, or from a cache of 32 small
 * images: two highlight states times 16 quarter-pixel offsets, each made on first request. draw
 * snaps a centre to the nearest quarter pixel, picks the image for that sub-pixel step and blits
 * it at the whole pixel, offset so that the image's own centre lands on the node.
 */
#include "LfoNodeSprites.h"

#include "PaintHelpers.h"
#include "Palette.h"

#include <cmath>

namespace fenro
{
void LfoNodeSprites::drawNode (juce::Graphics& g, juce::Point<float> centre, bool highlighted)
{
    const auto r = highlighted ? 7.0f : 5.8f;

    // fillCircle is given a diameter here. The halo's radius is r + 3: 10 when highlighted, 8.8
    // otherwise.
    fillCircle (g, centre, 2.0f * (r + 3.0f), Palette::brightGold.withAlpha ((juce::uint8) (highlighted ? 0x4c : 0x29)));
    fillCircle (g, centre, 2.0f * r, Palette::windowBackground);
    g.setColour (highlighted ? Palette::lightText : Palette::gold);
    g.drawEllipse (juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (centre), highlighted ? 2.1f : 1.5f);
    fillCircle (g, centre, 3.6f, Palette::brightGold);
}

const juce::Image& LfoNodeSprites::sprite (bool highlighted, int stepX, int stepY)
{
    // Highlighted images come after the 16 plain ones: highlighted with stepX 1 and stepY 2 is
    // index 16 + 8 + 1 = 25.
    auto& image = sprites[(size_t) ((highlighted ? steps * steps : 0) + stepY * steps + stepX)];
    if (image.isNull())
    {
        image = juce::Image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);
        // The node is drawn at origin plus the quarter-pixel fraction, so blitting the image at
        // pixel - origin puts its centre at the snapped position.
        drawNode (g, { (float) origin + (float) stepX / steps, (float) origin + (float) stepY / steps }, highlighted);
    }
    return image;
}

void LfoNodeSprites::draw (juce::Graphics& g, juce::Point<float> centre, bool highlighted)
{
    if (! std::isfinite (centre.x) || ! std::isfinite (centre.y))
        return;

    // The whole pixel and the nearest quarter within it.
    const auto quartersX = (int) std::lround (centre.x * steps);
    const auto quartersY = (int) std::lround (centre.y * steps);
    const auto pixelX = (int) std::floor ((double) quartersX / steps);
    const auto pixelY = (int) std::floor ((double) quartersY / steps);
    const auto stepX = quartersX - pixelX * steps;
    const auto stepY = quartersY - pixelY * steps;

    g.setOpacity (1.0f); // images draw at the current colour's opacity
    g.drawImageAt (sprite (highlighted, stepX, stepY), pixelX - origin, pixelY - origin);
}
} // namespace fenro
