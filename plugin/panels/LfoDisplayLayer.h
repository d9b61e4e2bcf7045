#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>

namespace fenro
{
/**
    The LFO display's still part (well, grid, curve and nodes) kept as one picture while it does
    not change, so the playhead's repaints, 30 a second while the window is open, cost one image
    blit instead of a curve, its glow and its nodes. The picture is made at the screen's pixel
    scale. Message thread.
*/
class LfoDisplayLayer
{
public:
    /** Everything the still part is drawn from. */
    struct Key
    {
        juce::Rectangle<int> area;        ///< panel pixels the picture covers
        float scale = 1.0f;               ///< physical pixels per panel pixel
        const void* nodes = nullptr;      ///< the drawn shape's list, or null for the built-in shape
        std::uint64_t revision = 0;       ///< the drawn shape's revision
        int shape = 0;                    ///< built-in shape 0..5
        float phaseOffset = 0.0f;         ///< built-in shape's offset 0..1
        int hoveredNode = -1, draggedNode = -1;

        bool operator== (const Key& other) const noexcept
        {
            return area == other.area && scale == other.scale && nodes == other.nodes && revision == other.revision
                   && shape == other.shape && phaseOffset == other.phaseOffset && hoveredNode == other.hoveredNode
                   && draggedNode == other.draggedNode;
        }
    };

    /** Draws the picture for `key` at key.area, first calling `render` (in the same coordinates as
        `g`) to remake it when the key changed. An empty area or a non-finite scale draws through
        `render` directly. */
    void draw (juce::Graphics& g, const Key& key, const std::function<void (juce::Graphics&)>& render);

    /** How many times the picture was remade (for tests of the cache). */
    int getRenderCount() const noexcept { return renderCount; }

private:
    juce::Image picture;
    Key pictureKey;
    int renderCount = 0;
};
} // namespace fenro
