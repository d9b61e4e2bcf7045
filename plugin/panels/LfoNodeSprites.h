#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace fenro
{
/**
    Pre-drawn pictures of an LFO display node (halo, dark core, ring and centre dot), plain and
    highlighted, each at 4 x 4 quarter-pixel offsets, so that thousands of nodes draw as image blits
    instead of four path fills each. Drawing a node's layers into a picture and then the picture
    over the display gives the same result as drawing the layers in place (compositing is
    associative); the position is kept to a quarter pixel. Message thread.
*/
class LfoNodeSprites
{
public:
    /** Draws a node centred at `centre`, highlighted (radius 7, light ring) or plain (radius 5.8,
        gold ring). The pictures are made on first use. */
    void draw (juce::Graphics& g, juce::Point<float> centre, bool highlighted);

    /** Draws one node's layers directly, centred at `centre` (what each picture holds). */
    static void drawNode (juce::Graphics& g, juce::Point<float> centre, bool highlighted);

private:
    static constexpr int steps = 4;      // quarter-pixel positions per axis
    static constexpr int size = 24;      // the largest halo (radius 10) with a margin
    static constexpr int origin = size / 2;

    std::array<juce::Image, 2 * steps * steps> sprites;

    const juce::Image& sprite (bool highlighted, int stepX, int stepY);
};
} // namespace fenro
