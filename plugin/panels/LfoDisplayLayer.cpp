/*
 * Keeps the display's still part as one image at the screen's physical pixel scale. Each draw
 * either reuses the image or, when the key differs from the stored one, renders through the
 * callback into a fresh image whose context is shifted to key.area and scaled up. The image is
 * then drawn back at 1/scale over the same area.
 */
#include "LfoDisplayLayer.h"

#include <cmath>

namespace fenro
{
void LfoDisplayLayer::draw (juce::Graphics& g, const Key& key, const std::function<void (juce::Graphics&)>& render)
{
    const auto scale = key.scale;
    // A scale that is not finite, not positive or above 8 would give an empty or very large image,
    // so those cases paint in place with no caching.
    if (key.area.isEmpty() || ! std::isfinite (scale) || scale <= 0.0f || scale > 8.0f)
    {
        render (g);
        return;
    }

    if (picture.isNull() || ! (key == pictureKey))
    {
        // Rounding up covers the last partial physical pixel: a width of 101 at scale 1.5 is
        // 151.5, which becomes 152.
        const auto width = juce::roundToInt (std::ceil ((float) key.area.getWidth() * scale));
        const auto height = juce::roundToInt (std::ceil ((float) key.area.getHeight() * scale));
        picture = juce::Image (juce::Image::ARGB, width, height, true);
        juce::Graphics layer (picture);
        layer.addTransform (juce::AffineTransform::translation ((float) -key.area.getX(), (float) -key.area.getY())
                                .scaled (scale));
        render (layer);
        pictureKey = key;
        ++renderCount;
    }

    g.setOpacity (1.0f); // images draw at the current colour's opacity
    if (scale == 1.0f)
        g.drawImageAt (picture, key.area.getX(), key.area.getY());
    else
        g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / scale)
                                             .translated ((float) key.area.getX(), (float) key.area.getY()));
}
} // namespace fenro
