/*
 * Keeps the drawn curve and its nodes as one panel-resolution image covering key.area. draw
 * remakes the image only when the list pointer, revision, highlighted nodes or area differ from
 * those of the stored image, and otherwise just draws it. clear drops the image so that the next
 * draw renders again. An empty area draws nothing at all.
 */
#include "LfoNodeLayer.h"

namespace fenro
{
void LfoNodeLayer::draw (juce::Graphics& g, const Key& key, const std::function<void (juce::Graphics&)>& render)
{
    if (key.area.isEmpty())
        return;

    if (picture.isNull() || ! (key == pictureKey))
    {
        picture = juce::Image (juce::Image::ARGB, key.area.getWidth(), key.area.getHeight(), true);
        juce::Graphics layer (picture);
        layer.setOrigin (-key.area.getPosition());
        render (layer);
        pictureKey = key;
    }
    g.setOpacity (1.0f); // images draw at the current colour's opacity
    g.drawImageAt (picture, key.area.getX(), key.area.getY());
}

void LfoNodeLayer::clear()
{
    picture = {};
    pictureKey = {};
}
} // namespace fenro
