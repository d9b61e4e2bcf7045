/*
 * Small drawing steps that each set the Graphics colour or gradient fill and then draw one shape,
 * so every call replaces whatever fill the caller had set before. strokeArc builds its arc as a
 * path and passes it to strokeRounded, so arcs and other strokes share the curved-joint,
 * rounded-end style. makeWavePath draws nothing: it only builds a path that the caller then
 * strokes or fills.
 */
#include "PaintHelpers.h"

#include <cmath>

namespace fenro
{
void fillVerticalGradient (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius,
                           juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill (juce::ColourGradient::vertical (top, area.getY(), bottom, area.getBottom()));
    g.fillRoundedRectangle (area, cornerRadius);
}

void fillCircle (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour colour)
{
    g.setColour (colour);
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
}

void fillRadialCircle (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour inner,
                       juce::Point<float> from, juce::Colour outer, juce::Point<float> to)
{
    g.setGradientFill (juce::ColourGradient (inner, from, outer, to, true));
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
}

void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to,
                float thickness, juce::Colour colour)
{
    juce::Path arc;
    // Rotation 0 leaves the from and to angles as given. The final true starts the arc as a new
    // sub-path instead of joining it to an earlier point.
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    strokeRounded (g, arc, thickness, colour);
}

void strokeRounded (juce::Graphics& g, const juce::Path& path, float thickness, juce::Colour colour)
{
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawDisplayOutline (juce::Graphics& g, juce::Rectangle<int> bounds, float cornerRadius, juce::Colour colour)
{
    // Width and height are one less than the bounds so that the 1 px stroke, centred half a pixel
    // in, covers pixels 0 to size - 1. For example, bounds of 100 x 40 give (0.5, 0.5, 99, 39).
    // The rectangle starts at the origin, not at the bounds' position, so it draws in local
    // coordinates; jmax keeps empty bounds at 0 rather than -1.
    const auto w = (float) juce::jmax (0, bounds.getWidth() - 1);
    const auto h = (float) juce::jmax (0, bounds.getHeight() - 1);
    g.setColour (colour);
    g.drawRoundedRectangle ({ 0.5f, 0.5f, w, h }, cornerRadius, 1.0f);
}

void fillLine (juce::Graphics& g, int x, int y, int w, int h, juce::Colour colour)
{
    // A zero or negative size draws nothing, e.g. when a caller passes width - 8 for a display
    // narrower than 8 px.
    if (w <= 0 || h <= 0)
        return;

    g.setColour (colour);
    g.fillRect (x, y, w, h);
}

juce::Path makeWavePath (const float* values, int count, float left, float width, float centreY, float amplitude)
{
    juce::Path path;

    if (values == nullptr || count < 2)
        return path;

    for (int i = 0; i < count; ++i)
    {
        const auto value = std::isfinite (values[i]) ? juce::jlimit (-1.0f, 1.0f, values[i]) : 0.0f;
        // Points are spaced width / (count - 1) apart, so the first value sits at left and the
        // last at left + width. For example, count 5, left 6 and width 100 give x = 6, 31, 56, 81
        // and 106. A count below 2 has already returned, so this never divides by zero.
        const juce::Point<float> point { left + (float) i * width / (float) (count - 1), centreY - amplitude * value };

        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    return path;
}

juce::uint8 alphaByte (float fraction)
{
    // A non-finite fraction counts as 0 (transparent) before clamping. For example, 0.5 gives
    // 127.5, which rounds to 128.
    return (juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, std::isfinite (fraction) ? fraction : 0.0f) * 255.0f);
}

void drawCentredText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                      const juce::Font& font, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, area, juce::Justification::centred, false);
}
} // namespace fenro
