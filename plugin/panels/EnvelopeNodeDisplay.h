#pragma once

#include "CachedGlow.h"
#include "EnvelopeSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace fenro
{
/**
    The envelope panel's node display: an ADSR curve on a logarithmic time scale with three
    draggable nodes (0 attack, 1 decay/sustain, 2 release) and an activity playhead.

    Attack, decay and release each own one third of the inner width as their log time axis
    (0.001..8 s); the decay third starts where the attack ends, and the sustain plateau always ends
    at two thirds of the width. The object holds only the display's geometry; the panel owns the
    mouse and the parameters. Message thread.
*/
class EnvelopeNodeDisplay
{
public:
    /** Node indices; -1 is none. */
    enum Node { none = -1, attackNode = 0, decaySustainNode = 1, releaseNode = 2 };

    /** The curve's points: start, attack, decay/sustain, release (pixels of the panel). */
    using Nodes = std::array<juce::Point<float>, 4>;

    /** Geometry of the display whose frame is `bounds` (panel pixels); the curve sits 8 px inside. */
    explicit EnvelopeNodeDisplay (juce::Rectangle<int> bounds = {});

    /** Reach of the curve's glow beyond the curve, px. */
    static constexpr int glowRadius = 12;

    juce::Rectangle<int> getBounds() const noexcept { return bounds; }

    /** Everything paint draws, panel pixels: the frame and the 4 px beyond it that the glow of a
        curve 8 px inside the frame reaches (the nodes' halos reach less far). */
    juce::Rectangle<int> getPaintedBounds() const noexcept { return bounds.expanded (glowRadius - 8); }

    float getLeft() const noexcept { return left; }
    float getTop() const noexcept { return top; }
    float getBottom() const noexcept { return bottom; }
    float getInnerWidth() const noexcept { return innerWidth; }
    float getInnerHeight() const noexcept { return innerHeight; }

    /** Width of each time third: inner width / 3 (0 for a display 16 px wide or less). */
    float getSegmentWidth() const noexcept { return segmentWidth; }

    /** True when the inner area has no width or no height: nothing can be dragged there. */
    bool isEmpty() const noexcept { return innerWidth <= 0.0f || innerHeight <= 0.0f; }

    /** x where the sustain plateau ends: left + inner width x 2 / 3. */
    float getSustainEndX() const noexcept { return left + innerWidth * 2.0f / 3.0f; }

    /** The curve's points for `values` (times clamped to 0.001..8 s, sustain to 0..1). */
    Nodes computeNodes (EnvelopeSettings values) const noexcept;

    /** The nearest of the three nodes within `radius` px of p (of equal distances the later
        node), or -1. */
    static int findNodeAt (const Nodes& nodes, juce::Point<float> p, float radius) noexcept;

    /** Times and level under a pointer at x or y (panel pixels), clamped to the display's edges.
        Only meaningful while the display is not empty. */
    float attackAt (float x) const noexcept;
    float decayAt (float x, float attackSeconds) const noexcept;
    float sustainAt (float y) const noexcept;
    float releaseAt (float x) const noexcept;

    /** Height of the curve at `fraction` 0..1 of the envelope's span from start to release. */
    float curveHeightAt (const Nodes& nodes, float fraction) const noexcept;

    /** What paint draws besides the curve's settings. */
    struct Highlight
    {
        int hoveredNode = none;
        int draggedNode = none;
        float activity = 0.0f;      ///< 0..1, the playhead's fade
        float playheadPhase = 0.0f; ///< 0..1 of the envelope's span
        CachedGlow* curveGlow = nullptr; ///< the curve's glow, blurred once per curve; null blurs on every paint
    };

    /** Draws the frame, grid, curve, nodes, playhead and readout. `readout` holds the settings as
        they are (not clamped) for the text; the curve clamps them. */
    void paint (juce::Graphics& g, EnvelopeSettings readout, const Highlight& highlight) const;

private:
    juce::Rectangle<int> bounds;
    float left = 0.0f, top = 0.0f, innerWidth = 0.0f, innerHeight = 0.0f, bottom = 0.0f, segmentWidth = 0.0f;

    void paintGrid (juce::Graphics& g) const;
    void paintCurve (juce::Graphics& g, const Nodes& nodes, float activity, CachedGlow* glow) const;
    void paintNodes (juce::Graphics& g, const Nodes& nodes, const Highlight& highlight) const;
    void paintPlayhead (juce::Graphics& g, const Nodes& nodes, const Highlight& highlight) const;
    void paintReadout (juce::Graphics& g, EnvelopeSettings readout) const;
};
} // namespace fenro
