/*
 * Converts between the LFO shape's coordinates and screen pixels, and paints the display. The
 * constructor fixes an inner area inset 8 px left and right and 10 px top and bottom, and wraps
 * the phase offset. toScreen, screenY and screenToPoint use that offset so that the screen shows
 * the shape from the offset on. paint draws the still part (well, grid, curve and nodes) either
 * directly or through an LfoDisplayLayer picture, then draws the playhead and the texts over it on
 * every paint, so a moving playhead never remakes the picture. A long drawn node list is also
 * rendered through an LfoNodeLayer using its sprites.
 */
#include "LfoNodeDisplay.h"

#include "InterFont.h"
#include "LFO.h"
#include "PaintHelpers.h"
#include "Palette.h"
#include "PanelChrome.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fenro
{
namespace
{
    // For finite x this is always in [0, 1): -0.25 gives 0.75.
    float fractionalPart (float x) noexcept { return x - std::floor (x); }
}

void drawLfoPlayhead (juce::Graphics& g, juce::Rectangle<float> inner, float x, float y)
{
    // With no inner height the line is skipped, but the dot is still drawn.
    if (inner.getHeight() > 0.0f)
    {
        g.setColour (Palette::errorRed.withAlpha ((juce::uint8) 0x38));
        g.drawVerticalLine (juce::roundToInt (x), inner.getY(), inner.getBottom());
    }

    const juce::Rectangle<float> dot (x - 4.2f, y - 4.2f, 8.4f, 8.4f);
    g.setColour (Palette::errorRed.withAlpha ((juce::uint8) 0xeb));
    g.fillEllipse (dot);
    g.setColour (Palette::lightText.withAlpha ((juce::uint8) 0xb8));
    g.drawEllipse (dot, 1.1f);
}

// Inner sizes below zero are clamped to 0. A frame 10 wide and 15 high gives an inner area of 0 x
// 0, so isEmpty is true.
LfoNodeDisplay::LfoNodeDisplay (juce::Rectangle<int> displayBounds, float phaseOffset)
    : bounds (displayBounds),
      left ((float) displayBounds.getX() + 8.0f),
      top ((float) displayBounds.getY() + 10.0f),
      innerWidth ((float) std::max (0, displayBounds.getWidth() - 16)),
      innerHeight ((float) std::max (0, displayBounds.getHeight() - 20)),
      offset (LFO::wrapPhaseOffset (phaseOffset))
{
}

float LfoNodeDisplay::screenFraction (float x) const noexcept
{
    // The offset is wrapped into [0, 1) and x lies in 0..1, so s lies in (-1, 1]. Adding 1 to a
    // negative s brings it into [0, 1]: with offset 0.25, x = 0.1 gives s = -0.15 and then 0.85.
    const auto s = x - offset;
    return s < 0.0f ? s + 1.0f : s;
}

juce::Point<float> LfoNodeDisplay::toScreen (LfoPoint point) const noexcept
{
    return { left + innerWidth * screenFraction (point.x), screenY (point.y) };
}

float LfoNodeDisplay::screenY (float value) const noexcept
{
    // A value of 1 maps to top, 0 to the middle and -1 to top + innerHeight.
    return top + innerHeight * (1.0f - value) / 2.0f;
}

LfoPoint LfoNodeDisplay::screenToPoint (juce::Point<float> position) const noexcept
{
    // The divisor is at least 1, so a zero-width display does not divide by zero. A NaN position
    // passes through std::clamp unchanged, which is why the isfinite check follows.
    auto s = std::clamp ((position.x - left) / std::max (innerWidth, 1.0f), 0.0f, 1.0f);
    if (! std::isfinite (s))
        s = 0.0f;

    // The right edge shows the place the left edge shows: with an offset, a node taken there
    // goes just before that place, so that it stays at the right edge.
    auto x = offset > 0.0f && s >= 1.0f ? std::nextafter (offset, 0.0f) : (float) ((double) s + (double) offset);
    // This wraps past the end of the shape: offset 0.75 and s = 0.5 give 1.25, which becomes 0.25.
    if (x > 1.0f)
        x = (float) ((double) s + (double) offset - 1.0);
    x = std::clamp (x, 0.0f, 1.0f);

    // The y axis is flipped: the top edge maps to 1 and the bottom edge to -1. Positions beyond
    // the edges are clamped.
    const auto y = innerHeight > 0.0f ? std::clamp (1.0f - 2.0f * (position.y - top) / innerHeight, -1.0f, 1.0f) : 0.0f;
    return { x, std::isfinite (y) ? y : 0.0f };
}

int LfoNodeDisplay::findNodeAt (const std::vector<LfoPoint>& nodes, juce::Point<float> position) const noexcept
{
    // This is a linear scan. Where nodes overlap, the earliest one in creation order wins, even if
    // a later node lies closer.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (position.getDistanceSquaredFrom (toScreen (nodes[i])) <= grabRadius * grabRadius)
            return (int) i;
    return -1;
}

//==============================================================================
void LfoNodeDisplay::paint (juce::Graphics& g, const View& view) const
{
    // A list that is non-null but empty shows the built-in shape.
    const auto drawn = view.nodes != nullptr && ! view.nodes->empty();
    LFO lfo;
    lfo.setShape (std::clamp (view.shape, 0, 5));
    lfo.setPhaseOffset (offset);

    // Captures by reference. It runs right away when there is no cache, and otherwise only when
    // the layer remakes its picture.
    const auto paintStill = [&] (juce::Graphics& target)
    {
        paintDisplayWell (target, bounds);
        paintGrid (target);
        if (drawn)
            paintDrawnShape (target, view);
        else
            paintBuiltInShape (target, lfo, view.curveGlow);
    };

    if (view.still != nullptr)
    {
        // Fields that do not affect the picture are fixed at neutral values. Hovering over the
        // built-in shape, or changing the built-in shape index while a drawn shape shows,
        // therefore leaves the key unchanged and does not remake the picture.
        LfoDisplayLayer::Key key;
        key.area = getPaintedBounds();
        // The physical scale makes the picture sharp on high-density screens.
        key.scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        key.nodes = drawn ? view.nodes : nullptr;
        key.revision = drawn ? view.nodes->getRevision() : 0;
        key.shape = drawn ? 0 : std::clamp (view.shape, 0, 5);
        key.phaseOffset = offset;
        key.hoveredNode = drawn ? view.hoveredNode : -1;
        key.draggedNode = drawn ? view.draggedNode : -1;
        view.still->draw (g, key, paintStill);
    }
    else
    {
        paintStill (g);
    }

    const juce::Rectangle<float> inner (left, top, innerWidth, innerHeight);
    // The playhead stands at the LFO's phase; its dot at the value the LFO plays there, taken as
    // the LFO takes it (a drawn shape from the table the processor renders from the same nodes).
    const auto q = fractionalPart (view.playheadPhase);
    // This is the position the LFO plays, frac(offset + q), computed in double: offset 0.75 and q
    // = 0.5 give 0.25.
    const auto played = (float) ((double) offset + (double) q - std::floor ((double) offset + (double) q));
    const auto y = drawn ? view.nodes->playedValueAt (played) : lfoShapeValue (lfo, played);
    // The dot's x uses q itself, because screen fraction q shows the shape at frac(offset + q).
    drawLfoPlayhead (g, inner, left + innerWidth * q, screenY (y));

    paintTexts (g, view);
}

void LfoNodeDisplay::paintBuiltInShape (juce::Graphics& g, const LFO& lfo, CachedGlow* glow) const
{
    // The sample fractions run from 0 up to exactly 1, so the last sample repeats the first one
    // (the shape at the offset), closing the cycle across the full width.
    std::array<float, curvePoints> values {};
    for (int j = 0; j < curvePoints; ++j)
        values[(size_t) j] = lfoShapeValue (lfo, fractionalPart (offset + (float) j / (float) (curvePoints - 1)));
    paintCurve (g, values.data(), 0x3b, glow);
}

void LfoNodeDisplay::paintGrid (juce::Graphics& g) const
{
    const auto bottom = top + innerHeight;
    if (innerHeight > 0.0f)
    {
        g.setColour (Palette::separator.withAlpha ((juce::uint8) 0x7a));
        // Three vertical lines at the quarters of the width.
        for (int k = 1; k <= 3; ++k)
            g.drawVerticalLine (juce::roundToInt (left + (float) k * innerWidth * 0.25f), top, bottom);
    }

    if (innerWidth > 0.0f)
    {
        g.setColour (Palette::separator.withAlpha ((juce::uint8) 0x61));
        // Two faint lines at the thirds of the height, then an accent line at the middle, where
        // the value is 0.
        for (int k = 1; k <= 2; ++k)
            g.drawHorizontalLine (juce::roundToInt (top + (float) k * innerHeight / 3.0f), left, left + innerWidth);

        g.setColour (Palette::accent.withAlpha ((juce::uint8) 0x40));
        g.drawHorizontalLine (juce::roundToInt (top + innerHeight * 0.5f), left, left + innerWidth);
    }
}

void LfoNodeDisplay::paintCurve (juce::Graphics& g, const float* values, juce::uint8 glowAlpha, CachedGlow* glow) const
{
    juce::Path curve;
    for (int j = 0; j < curvePoints; ++j)
    {
        // The samples are spread evenly across the inner width. Their values were already taken in
        // screen order, starting from the offset.
        const juce::Point<float> point { left + innerWidth * (float) j / (float) (curvePoints - 1), screenY (values[j]) };
        if (j == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }

    const auto glowColour = Palette::brightGold.withAlpha (glowAlpha);
    // A CachedGlow reuses its blur. Without one, a DropShadow of radius 12 is blurred again on
    // every call.
    if (glow != nullptr)
        glow->draw (g, curve, glowColour);
    else
        juce::DropShadow (glowColour, 12, {}).drawForPath (g, curve);
    strokeRounded (g, curve, 2.2f, Palette::brightGold);
}

void LfoNodeDisplay::paintDrawnShape (juce::Graphics& g, const View& view) const
{
    // fromSprites is true only while rendering into the LfoNodeLayer picture. The curve's glow is
    // then blurred with a DropShadow inside that picture, once each time the picture is remade.
    const auto paintCurveAndNodes = [this, &view] (juce::Graphics& target, bool fromSprites)
    {
        std::array<float, curvePoints> values {};
        view.nodes->sampleCurve (values.data(), curvePoints, offset);
        paintCurve (target, values.data(), 0x42, fromSprites ? nullptr : view.curveGlow);
        paintNodes (target, view, fromSprites);
    };

    // With no layer, or with up to nodesDrawnInPlace nodes, the curve and nodes are drawn directly
    // on every paint.
    if (view.layer == nullptr || view.nodes->size() <= nodesDrawnInPlace)
    {
        paintCurveAndNodes (g, false);
        return;
    }

    // The key includes the painted bounds, so moving or resizing the display remakes the picture,
    // as does any edit (revision) or change of highlight.
    const LfoNodeLayer::Key key { view.nodes, view.nodes->getRevision(), view.hoveredNode, view.draggedNode, getPaintedBounds() };
    view.layer->draw (g, key, [&paintCurveAndNodes] (juce::Graphics& target) { paintCurveAndNodes (target, true); });
}

void LfoNodeDisplay::paintNodes (juce::Graphics& g, const View& view, bool fromSprites) const
{
    const auto& nodes = view.nodes->get();
    // Sprites are used only when rendering into the layer's picture, so that the picture and the
    // sprites belong to the same layer.
    const auto useSprites = fromSprites && view.layer != nullptr;

    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        // Both the dragged node and the hovered node are drawn highlighted.
        const auto lit = (int) i == view.draggedNode || (int) i == view.hoveredNode;
        if (useSprites)
            view.layer->sprites.draw (g, toScreen (nodes[i]), lit);
        else
            LfoNodeSprites::drawNode (g, toScreen (nodes[i]), lit);
    }
}

void LfoNodeDisplay::paintTexts (juce::Graphics& g, const View& view) const
{
    const auto dx = bounds.getX(), dy = bounds.getY(), dw = bounds.getWidth(), dh = bounds.getHeight();
    // The text rows are 10 px high, or shorter on a display less than 16 px tall.
    const auto th = std::min (10, std::max (0, dh - 6));
    const auto textWidth = std::max (0, dw - 10);

    g.setColour (Palette::gold);
    g.setFont (makeInterFont (8.5f, true));
    g.drawText ("LFO " + juce::String (view.lfoNumber), juce::Rectangle<int> (dx + 5, dy + 3, textWidth, th),
                juce::Justification::topLeft, false);

    const auto drawn = view.nodes != nullptr && ! view.nodes->empty();
    const auto hint = view.nodeLimitReached ? "node limit reached (" + juce::String (maxDrawnLfoPoints) + "): remove one to add more"
                      : drawn               ? juce::String ("drag gold nodes, dbl/right-click removes")
                                            : juce::String ("click display to add editable nodes");
    g.setColour (view.nodeLimitReached ? Palette::errorRed : Palette::dimText);
    g.setFont (makeInterFont (7.5f));
    // The hint row ends 3 px above the frame's bottom; on very short frames its bottom is held at
    // least 3 px below the top.
    g.drawText (hint, juce::Rectangle<int> (dx + 5, dy + std::max (dh - 3, 3) - th, textWidth, th),
                juce::Justification::bottomLeft, false);
}
} // namespace fenro
