#pragma once

#include "LfoNodeSprites.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>

namespace fenro
{
/**
    The LFO display's drawn curve and nodes kept as one picture while they do not change, so that
    the timer's playhead repaints blit it instead of drawing thousands of nodes again; it also holds
    the node sprites that a long list is drawn from. Message thread.
*/
class LfoNodeLayer
{
public:
    /** What the picture shows: the node list's revision, the highlighted nodes and the area. */
    struct Key
    {
        const void* nodes = nullptr;
        std::uint64_t revision = 0;
        int hoveredNode = -1, draggedNode = -1;
        juce::Rectangle<int> area;

        bool operator== (const Key& other) const noexcept
        {
            return nodes == other.nodes && revision == other.revision && hoveredNode == other.hoveredNode
                   && draggedNode == other.draggedNode && area == other.area;
        }
    };

    /** Draws the picture for `key` into `g` at key.area, first calling `render` (in the same
        coordinates as `g`) to remake it when the key changed. */
    void draw (juce::Graphics& g, const Key& key, const std::function<void (juce::Graphics&)>& render);

    /** Forgets the picture. */
    void clear();

    LfoNodeSprites sprites;

private:
    juce::Image picture;
    Key pictureKey;
};
} // namespace fenro
