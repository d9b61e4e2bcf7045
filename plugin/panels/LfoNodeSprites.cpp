#include "LfoNodeSprites.h"

#include "Palette.h"

#include <cmath>

namespace fenro
{
void LfoNodeSprites::drawNode (juce::Graphics& g, juce::Point<float> centre, bool highlighted)
{
    const auto r = highlighted ? 7.0f : 5.8f;
    const auto circle = [centre] (float radius) { return juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre); };

    g.setColour (Palette::brightGold.withAlpha ((juce::uint8) (highlighted ? 0x4c : 0x29)));
    g.fillEllipse (circle (r + 3.0f));
    g.setColour (Palette::windowBackground);
    g.fillEllipse (circle (r));
    g.setColour (highlighted ? Palette::lightText : Palette::gold);
    g.drawEllipse (circle (r), highlighted ? 2.1f : 1.5f);
    g.setColour (Palette::brightGold);
    g.fillEllipse (circle (1.8f));
}

const juce::Image& LfoNodeSprites::sprite (bool highlighted, int stepX, int stepY)
{
    auto& image = sprites[(size_t) ((highlighted ? steps * steps : 0) + stepY * steps + stepX)];
    if (image.isNull())
    {
        image = juce::Image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);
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
