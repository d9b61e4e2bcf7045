/*
 * Shows one route given by setRoute and turns presses and drags into onRemove and onDepthChanged
 * calls. It never edits the route itself. resized splits the width, from the right, into the
 * remove area, the depth bar and the text. paint and both mouse handlers rely on those rectangles,
 * so they only take effect once the row has been laid out.
 */
#include "ModRouteRow.h"

#include "InterFont.h"
#include "ModDestinationInfo.h"
#include "ModSourceInfo.h"
#include "Palette.h"

namespace fenro
{
void ModRouteRow::setRoute (const ModRoute& route)
{
    const auto* source = findModSourceById (route.sourceId);
    const auto* destination = findModDestinationById (route.destinationId);
    // When a lookup returns null the raw ID is shown instead of a label.
    sourceName = source != nullptr ? juce::String (source->label) : route.sourceId;
    destinationName = destination != nullptr ? juce::String (destination->label) : route.destinationId;
    // The depth is not clamped here. paint clamps it only for drawing.
    depth = route.finiteDepth();
    enabled = route.enabled;
    repaint();
}

void ModRouteRow::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Example, width 376: the remove area is 22 px, rest 354. The bar is max(60, 354/3) = 118 px,
    // from x 236 to 354, and the text takes x 0 to 236.
    const auto xw = juce::jmin (w, 22);
    removeArea = { w - xw, 0, xw, h };
    const auto rest = w - xw;
    const auto barW = juce::jmin (rest, juce::jmax (60, rest / 3));
    barArea = { rest - barW, 0, barW, h };
    textArea = { 0, 0, rest - barW, h };
}

void ModRouteRow::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const juce::Rectangle<float> face (1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2));

    g.setColour (enabled ? Palette::raisedBackground : Palette::trackBackground);
    g.fillRoundedRectangle (face, 3.0f);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (face, 3.0f, 1.0f);

    g.setColour (enabled ? Palette::gold : Palette::dimText);
    g.setFont (makeInterFont (9.5f, true));
    g.drawText (sourceName + "  >  " + destinationName,
                juce::Rectangle<int> (textArea.getX() + 8, textArea.getY(), juce::jmax (0, textArea.getWidth() - 16),
                                      textArea.getHeight()),
                juce::Justification::centredLeft, false);

    // The well is inset 4 px on each side and 6 px top and bottom. setDepthFromMouse uses the same
    // 4 px inset, so pointer positions line up with the drawn bar.
    const auto bx = (float) barArea.getX() + 4.0f;
    const auto by = (float) barArea.getY() + 6.0f;
    const auto bw = (float) juce::jmax (0, barArea.getWidth() - 8);
    const auto bh = (float) juce::jmax (0, barArea.getHeight() - 12);
    const juce::Rectangle<float> well (bx, by, bw, bh);
    g.setColour (Palette::insetBackground);
    g.fillRoundedRectangle (well, 2.0f);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (well, 2.0f, 1.0f);

    // The fill grows from the centre: gold for positive depth, red for negative. With a 118 px
    // bar, bw is 110 and half is 55. A depth of -0.5 gives extent -27.5, so a 27.5 px red fill
    // starts 27.5 px left of centre and the label reads "-0.50".
    const auto d = juce::jlimit (-1.0f, 1.0f, depth);
    const auto half = bw / 2.0f;
    const auto centre = bx + half;
    const auto extent = half * d;
    g.setColour (d >= 0.0f ? Palette::brightGold : Palette::errorRed.withAlpha ((juce::uint8) 0xcc));
    g.fillRoundedRectangle (juce::jmin (centre, centre + extent), by, std::abs (extent), bh, 2.0f);

    g.setColour (Palette::greyText);
    g.setFont (makeInterFont (8.0f));
    g.drawText (juce::String (d, 2), barArea, juce::Justification::centred, false);

    g.setColour (Palette::errorRed.withAlpha ((juce::uint8) 0xd9));
    g.setFont (makeInterFont (12.0f, true));
    g.drawText ("X", removeArea, juce::Justification::centred, false);
}

void ModRouteRow::mouseDown (const juce::MouseEvent& e)
{
    const auto position = e.getPosition();

    // The remove area is tested first. It never overlaps the bar, since resized places them side
    // by side.
    if (removeArea.contains (position))
    {
        // The handler rebuilds the panel's rows and so deletes this row: call a copy of it and
        // touch nothing of this object afterwards.
        if (auto handler = onRemove)
            handler();
        return;
    }

    // Presses on the text area do nothing.
    if (barArea.contains (position))
        setDepthFromMouse (e);
}

void ModRouteRow::mouseDrag (const juce::MouseEvent& e)
{
    // Only positions over the bar's rectangle update the depth. Dragging off it freezes the last
    // value rather than clamping to ±1. Clamping happens only in the bar's 4 px margins.
    if (barArea.contains (e.getPosition()))
        setDepthFromMouse (e);
}

void ModRouteRow::setDepthFromMouse (const juce::MouseEvent& e)
{
    const auto half = (float) juce::jmax (0, barArea.getWidth() - 8) / 2.0f;

    // A zero inner width would divide by zero, and a NaN position would produce a NaN depth. Both
    // are ignored.
    if (! (half > 0.0f) || ! std::isfinite (e.position.x))
        return;

    const auto centre = (float) barArea.getX() + 4.0f + half;
    // Example: bar at x 236 and 118 wide, so half is 55 and centre is 295. A pointer at x 322.5
    // gives 27.5 / 55 = 0.5.
    depth = juce::jlimit (-1.0f, 1.0f, (e.position.x - centre) / half);

    // This callback leads to the panel's setRouteDepth, which does not rebuild rows. The row
    // therefore still exists for the repaint below.
    if (onDepthChanged)
        onDepthChanged (depth);

    repaint();
}
} // namespace fenro
