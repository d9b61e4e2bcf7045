#pragma once

#include <juce_graphics/juce_graphics.h>

// Drawing steps shared by the look and feel, the knob and the display widgets. Message thread
// (or whatever thread owns the Graphics context); every size is clamped so nothing draws negative.
namespace fenro
{
/** Fills a rounded rectangle with a vertical gradient from `top` at its top edge to `bottom` at its
    bottom edge. */
void fillVerticalGradient (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius,
                           juce::Colour top, juce::Colour bottom);

/** Fills a circle of `diameter` centred on `centre`. */
void fillCircle (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour colour);

/** Fills a circle of `diameter` centred on `centre` with a radial gradient from `inner` at `from` to
    `outer` at `to`. */
void fillRadialCircle (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour inner,
                       juce::Point<float> from, juce::Colour outer, juce::Point<float> to);

/** Strokes a centred arc of `radius` from angle `from` to `to` (radians clockwise from 12 o'clock) with
    curved joints and rounded ends. */
void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to,
                float thickness, juce::Colour colour);

/** Strokes `path` with curved joints and rounded ends. */
void strokeRounded (juce::Graphics& g, const juce::Path& path, float thickness, juce::Colour colour);

/** The 1 px outline of a display (0.5, 0.5, w - 1, h - 1), rounded by `cornerRadius`. */
void drawDisplayOutline (juce::Graphics& g, juce::Rectangle<int> bounds, float cornerRadius, juce::Colour colour);

/** Fills the whole-pixel rectangle (x, y, w, h) when both sizes are positive (grid and centre lines). */
void fillLine (juce::Graphics& g, int x, int y, int w, int h, juce::Colour colour);

/** A line through `count` values spread evenly from x `left` to `left + width`: value v at
    y = centreY - amplitude * v, each v held to -1..1 (a non-finite one counts as 0). Empty below 2 values. */
juce::Path makeWavePath (const float* values, int count, float left, float width, float centreY, float amplitude);

/** A colour's alpha byte for a fraction 0..1 of full opacity, rounded: round(f x 255). */
juce::uint8 alphaByte (float fraction);

/** Draws `text` in `font` and `colour`, centred in `area`, one line, no ellipsis. */
void drawCentredText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                      const juce::Font& font, juce::Colour colour);
} // namespace fenro
