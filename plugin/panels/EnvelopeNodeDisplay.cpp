/*
 * Maps envelope settings to points in a fixed box, maps pointer positions back to settings, and
 * paints the display. The constructor derives an inner box 8 px inside the bounds and splits its
 * width into thirds; computeNodes places the four curve points, findNodeAt and the attackAt-style
 * methods turn pointer positions back into node indices, times and levels, and paint draws the
 * well, grid, curve, nodes, playhead and readout in that order, each layer over the ones before.
 */
#include "EnvelopeNodeDisplay.h"

#include "EnvelopeTime.h"
#include "InterFont.h"
#include "PaintHelpers.h"
#include "Palette.h"
#include "PanelChrome.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
// The inner sizes are floored at 0, so a frame 16 px or smaller gives an empty area rather than
// negative sizes; bottom and segmentWidth read top and innerWidth, which are initialised first
// because they are declared first.
EnvelopeNodeDisplay::EnvelopeNodeDisplay (juce::Rectangle<int> displayBounds)
    : bounds (displayBounds),
      left ((float) displayBounds.getX() + 8.0f),
      top ((float) displayBounds.getY() + 8.0f),
      innerWidth ((float) std::max (0, displayBounds.getWidth() - 16)),
      innerHeight ((float) std::max (0, displayBounds.getHeight() - 16)),
      bottom (top + innerHeight),
      segmentWidth (innerWidth / 3.0f)
{
}

EnvelopeNodeDisplay::Nodes EnvelopeNodeDisplay::computeNodes (EnvelopeSettings values) const noexcept
{
    // A NaN sustain becomes 0 before clamping, because std::clamp passes a NaN through unchanged.
    const auto sustain = std::isnan (values.sustain) ? 0.0f : std::clamp (values.sustain, 0.0f, 1.0f);

    const juce::Point<float> start { left, bottom };
    // Each time is placed on its own third by its normalised log position; with an inner width of
    // 300 the segment width is 100, so a position of 0.5 puts the attack node 50 px right of left.
    const juce::Point<float> attack { left + normalisedLogTime (values.attack) * segmentWidth, top };
    // y grows downward, so sustain 0.25 puts the node a quarter of the inner height above bottom.
    const juce::Point<float> decay { attack.x + normalisedLogTime (values.decay) * segmentWidth,
                                     bottom + (top - bottom) * sustain };
    // Release is measured from the fixed two-thirds mark rather than from the decay node; the min
    // keeps the node inside the right edge.
    const juce::Point<float> release { std::min (left + innerWidth,
                                                 left + 2.0f * segmentWidth + normalisedLogTime (values.release) * segmentWidth),
                                       bottom };
    return { start, attack, decay, release };
}

int EnvelopeNodeDisplay::findNodeAt (const Nodes& nodes, juce::Point<float> p, float radius) noexcept
{
    // best starts at radius so only nodes within reach qualify, and "<=" lets a later node at an
    // equal distance replace an earlier one.
    auto best = radius;
    int result = none;
    for (int node = attackNode; node <= releaseNode; ++node)
    {
        // node + 1 skips the start point, which has no node to drag.
        const auto distance = p.getDistanceFrom (nodes[(size_t) node + 1]);
        if (distance <= best)
        {
            best = distance;
            result = node;
        }
    }
    return result;
}

float EnvelopeNodeDisplay::attackAt (float x) const noexcept
{
    return envelopeTimeAtLogPosition ((x - left) / segmentWidth);
}

float EnvelopeNodeDisplay::decayAt (float x, float attackSeconds) const noexcept
{
    // The decay axis begins at the attack node's x for attackSeconds, so the same pointer x yields
    // a different decay when the attack changes.
    return envelopeTimeAtLogPosition ((x - (left + normalisedLogTime (attackSeconds) * segmentWidth)) / segmentWidth);
}

float EnvelopeNodeDisplay::sustainAt (float y) const noexcept
{
    // Inverts the node's height: y at bottom gives 0 and at top gives 1; on a display of zero
    // height y == bottom gives 0/0, which the NaN test turns into 0.
    const auto level = (y - bottom) / (top - bottom);
    return std::isnan (level) ? 0.0f : std::clamp (level, 0.0f, 1.0f);
}

float EnvelopeNodeDisplay::releaseAt (float x) const noexcept
{
    // Release positions are measured from the two-thirds mark, matching computeNodes.
    return envelopeTimeAtLogPosition ((x - (left + 2.0f * segmentWidth)) / segmentWidth);
}

float EnvelopeNodeDisplay::curveHeightAt (const Nodes& nodes, float fraction) const noexcept
{
    const auto& [start, attack, decay, release] = nodes;
    // fraction is of the span from start to release, not of the inner width: with start.x 10 and
    // release.x 310, fraction 0.5 probes x 160.
    const auto q = start.x + (release.x - start.x) * fraction;

    if (q <= attack.x)
        return interpolateSegment (q, start, attack);
    if (q <= decay.x)
        return interpolateSegment (q, attack, decay);
    // Between the decay node and the two-thirds mark the curve stays flat at the sustain level.
    if (q <= getSustainEndX())
        return decay.y;
    return interpolateSegment (q, { getSustainEndX(), decay.y }, release);
}

//==============================================================================
void EnvelopeNodeDisplay::paint (juce::Graphics& g, EnvelopeSettings readout, const Highlight& highlight) const
{
    paintDisplayWell (g, bounds);

    paintGrid (g);

    const auto nodes = computeNodes (readout);
    paintCurve (g, nodes, highlight.activity, highlight.curveGlow);
    paintNodes (g, nodes, highlight);
    paintPlayhead (g, nodes, highlight);
    paintReadout (g, readout);
}

void EnvelopeNodeDisplay::paintGrid (juce::Graphics& g) const
{
    // The grid's vertical lines are drawn only when the inner area has height; the three lines sit
    // at quarters of the width, not at the time thirds.
    if (bottom > top)
    {
        g.setColour (Palette::separator.withAlpha ((juce::uint8) 0x8c));
        for (int k = 1; k <= 3; ++k)
            g.drawVerticalLine (juce::roundToInt (left + (float) k * innerWidth * 0.25f), top, bottom);
    }

    if (innerWidth > 0.0f)
    {
        g.setColour (Palette::accent.withAlpha ((juce::uint8) 0x38));
        g.drawHorizontalLine (juce::roundToInt (top + innerHeight * 0.5f), left, left + innerWidth);
    }
}

void EnvelopeNodeDisplay::paintCurve (juce::Graphics& g, const Nodes& nodes, float activity, CachedGlow* glow) const
{
    const auto& [start, attack, decay, release] = nodes;

    juce::Path curve;
    curve.startNewSubPath (start);
    curve.lineTo (attack);
    curve.lineTo (decay);
    curve.lineTo (getSustainEndX(), decay.y);
    curve.lineTo (release);

    // The fill copies the curve and closes it down to the baseline under release.x, so it covers
    // the area under the envelope.
    auto area = curve;
    area.lineTo (release.x, start.y);
    area.closeSubPath();
    // Fill alpha runs from 0.12 to 0.22, and the glow's from 0.22 to 0.44, as activity goes from 0
    // to 1.
    g.setColour (Palette::gold.withAlpha (activity * 0.1f + 0.12f));
    g.fillPath (area);

    const auto glowColour = Palette::brightGold.withAlpha (activity * 0.22f + 0.22f);
    if (glow != nullptr)
        glow->draw (g, curve, glowColour);
    else
        juce::DropShadow (glowColour, glowRadius, {}).drawForPath (g, curve);

    // The stroke comes last so it lies over both the fill and the glow.
    strokeRounded (g, curve, 2.3f, Palette::brightGold);
}

void EnvelopeNodeDisplay::paintNodes (juce::Graphics& g, const Nodes& nodes, const Highlight& highlight) const
{
    // Indexed by the node number 0..2.
    static const char* const labels[] = { "A", "D/S", "R" };

    for (int node = attackNode; node <= releaseNode; ++node)
    {
        const auto centre = nodes[(size_t) node + 1];
        const auto lit = node == highlight.draggedNode || node == highlight.hoveredNode;
        const auto r = lit ? 7.5f : 6.0f;

        // The halo's diameter is 2 × (r + 3): 21 px for a lit node and 18 px otherwise.
        fillCircle (g, centre, 2.0f * (r + 3.0f), Palette::brightGold.withAlpha ((juce::uint8) (lit ? 0x47 : 0x24)));
        fillCircle (g, centre, 2.0f * r, Palette::displayBackground);
        g.setColour (Palette::brightGold);
        g.drawEllipse (juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (centre), lit ? 2.2f : 1.7f);

        // The label sits above its node; a node at the top of the curve (the attack always) would
        // push it out of the display under the tabs, so there it sits below.
        auto labelTop = juce::roundToInt (centre.y - 21.0f);
        if (labelTop < bounds.getY())
            labelTop = juce::roundToInt (centre.y + 11.0f);

        g.setColour (lit ? Palette::lightText : Palette::gold);
        g.setFont (makeInterFont (7.5f, true));
        g.drawText (labels[node], juce::Rectangle<int> (juce::roundToInt (centre.x - 18.0f), labelTop, 36, 10),
                    juce::Justification::centred, false);
    }
}

void EnvelopeNodeDisplay::paintPlayhead (juce::Graphics& g, const Nodes& nodes, const Highlight& highlight) const
{
    // Below an activity of 0.025 the playhead is not drawn at all rather than drawn faintly.
    if (highlight.activity <= 0.025f)
        return;

    const auto x = left + innerWidth * highlight.playheadPhase;
    const auto y = curveHeightAt (nodes, highlight.playheadPhase);

    if (bottom > top)
    {
        g.setColour (Palette::errorRed.withAlpha (highlight.activity * 0.28f + 0.18f));
        g.drawVerticalLine (juce::roundToInt (x), top, bottom);
    }

    const juce::Rectangle<float> dot (x - 4.0f, y - 4.0f, 8.0f, 8.0f);
    g.setColour (Palette::errorRed.withAlpha ((juce::uint8) 0xe6));
    g.fillEllipse (dot);
    g.setColour (Palette::lightText.withAlpha ((juce::uint8) 0xcc));
    g.drawEllipse (dot, 1.1f);
}

void EnvelopeNodeDisplay::paintReadout (juce::Graphics& g, EnvelopeSettings readout) const
{
    // The text band is the bottom 12 px of the frame, or the whole frame when it is shorter.
    const auto textHeight = std::min (12, bounds.getHeight());
    const juce::Rectangle<int> area (bounds.getX() + 4, bounds.getBottom() - textHeight,
                                     std::max (0, bounds.getWidth() - 8), std::max (0, textHeight));

    g.setColour (Palette::greyText);
    g.setFont (makeInterFont (8.5f));
    // Shows the settings as given, without clamping, with sustain printed to two decimal places.
    g.drawText ("A " + formatEnvelopeTime (readout.attack)
                    + "   D " + formatEnvelopeTime (readout.decay)
                    + "   S " + juce::String (readout.sustain, 2)
                    + "   R " + formatEnvelopeTime (readout.release),
                area, juce::Justification::centred, false);
}
} // namespace fenro
