#pragma once

#include "CachedGlow.h"
#include "LfoNodeList.h"
#include "LfoDisplayLayer.h"
#include "LfoNodeLayer.h"
#include "LfoPoint.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace fenro
{
class LFO;

/** Draws the LFO display's playhead: a faint red line over the inner height and a red dot at (x, y). */
void drawLfoPlayhead (juce::Graphics& g, juce::Rectangle<float> inner, float x, float y);

/**
    The LFO panel's display: the LFO's built-in shape, or its drawn shape with its nodes, over a
    grid, with a playhead, a title and a hint. The LFO plays its shape at frac(phase offset + its
    phase), so the display shows the shape from the phase offset on, built-in and drawn alike:
    the screen's fraction s (0 at the left, 1 at the right) shows the shape at frac(offset + s),
    the playhead sits at the LFO's phase and its dot at the value the LFO plays there. A node
    (x, y) therefore sits at (left + innerWidth s, top + innerHeight (1 - y) / 2) with s = x -
    offset, plus 1 when that is below 0: y = 1 at the top. A node's x stays its place in the
    shape; turning the offset moves the picture, not the nodes. The object holds only the
    geometry; the panel owns the mouse and the nodes. Message thread.
*/
class LfoNodeDisplay
{
public:
    /** A press within this distance (px) of a node grabs it. */
    static constexpr float grabRadius = 11.0f;

    /** Geometry of the display whose frame is `bounds` (panel pixels), showing the shape from
        `phaseOffset` (in cycles; its fractional part is used, 0 when that is not within [0, 1),
        as the LFO takes it) on. */
    explicit LfoNodeDisplay (juce::Rectangle<int> bounds = {}, float phaseOffset = 0.0f);

    juce::Rectangle<int> getBounds() const noexcept { return bounds; }

    /** Everything paint draws: the frame with what reaches beyond it (the curve's glow, the halos
        of nodes at the edges), panel pixels. */
    juce::Rectangle<int> getPaintedBounds() const noexcept { return bounds.expanded (14); }

    float getLeft() const noexcept { return left; }
    float getTop() const noexcept { return top; }
    float getInnerWidth() const noexcept { return innerWidth; }
    float getInnerHeight() const noexcept { return innerHeight; }

    /** True when the inner area has no width or no height: nodes cannot be placed there. */
    bool isEmpty() const noexcept { return innerWidth <= 0.0f || innerHeight <= 0.0f; }

    /** Screen position of a node. */
    juce::Point<float> toScreen (LfoPoint point) const noexcept;

    /** Screen y of a shape value -1..1. */
    float screenY (float value) const noexcept;

    /** The node under a screen position: the screen's fraction clamped to 0..1 and shifted by the
        phase offset into the shape's x 0..1 (the right edge, which shows the same place as the
        left, just before it), y clamped to -1..1 (0 on a display with no inner height). */
    LfoPoint screenToPoint (juce::Point<float> position) const noexcept;

    /** The first node, in list order, within grabRadius of `position`, else -1. */
    int findNodeAt (const std::vector<LfoPoint>& nodes, juce::Point<float> position) const noexcept;

    /** What paint draws. */
    struct View
    {
        int lfoNumber = 1;                ///< 1..10, for the title
        const LfoNodeList* nodes = nullptr; ///< the drawn shape, or null for the built-in one
        int shape = 0;                    ///< built-in shape 0..5
        float playheadPhase = 0.0f;       ///< the LFO's phase 0..1, before the offset
        int hoveredNode = -1, draggedNode = -1;
        bool nodeLimitReached = false;    ///< a press found the list full: the hint says so in errorRed
        LfoNodeLayer* layer = nullptr;    ///< cache for long node lists; null draws every node in place
        CachedGlow* curveGlow = nullptr;  ///< the curve's glow, blurred once per curve; null blurs on every paint
        LfoDisplayLayer* still = nullptr; ///< picture of the well, grid, curve and nodes; null draws them in place
    };

    /** Up to this many nodes are drawn in place; longer lists are drawn from sprites into a cached
        picture that the playhead's repaints reuse. */
    static constexpr std::size_t nodesDrawnInPlace = 256;

    /** Draws the well, grid, curve (with nodes when drawn), playhead, title and hint. */
    void paint (juce::Graphics& g, const View& view) const;

private:
    juce::Rectangle<int> bounds;
    float left = 0.0f, top = 0.0f, innerWidth = 0.0f, innerHeight = 0.0f;
    float offset = 0.0f;

    /** The screen fraction 0..1 at which the shape's position x (0..1) is shown. */
    float screenFraction (float x) const noexcept;

    static constexpr int curvePoints = 256;

    void paintGrid (juce::Graphics& g) const;
    void paintCurve (juce::Graphics& g, const float* values, juce::uint8 glowAlpha, CachedGlow* glow) const;
    void paintBuiltInShape (juce::Graphics& g, const LFO& lfo, CachedGlow* glow) const;
    void paintDrawnShape (juce::Graphics& g, const View& view) const;
    void paintNodes (juce::Graphics& g, const View& view, bool fromSprites) const;
    void paintTexts (juce::Graphics& g, const View& view) const;
};
} // namespace fenro
