/*
 * Draws one cycle of a wavetable frame as a filled, stroked wave with a moving dot, plus the table
 * position as a percentage. The owner calls setSamples with the frame and position, setLevel with
 * a level that is smoothed here, and advancePhase on each tick to move the dot; paint reads only
 * the stored copy. setSamples repaints only when a probed sample, the shown percent or the
 * visibility changed. advancePhase repaints only while the smoothed level is above a small floor.
 * Without samples, the title text is drawn instead of the picture.
 */
#include "WavetableScope.h"

#include "InterFont.h"
#include "PaintHelpers.h"
#include "Palette.h"

#include <cmath>

namespace fenro
{
namespace
{
    // Only these evenly spread samples are compared. A change that falls only between probes is
    // still copied, but it does not cause a repaint.
    constexpr int numProbes = 24;

    float finiteOrZero (float value) { return std::isfinite (value) ? value : 0.0f; }

    // For example, 0.424 shows as 42.
    int percentOf (float position) { return juce::roundToInt (100.0f * position); }
} // namespace

WavetableScope::WavetableScope() = default;
WavetableScope::~WavetableScope() = default;

void WavetableScope::setTitleText (juce::String newTitle)
{
    titleText = std::move (newTitle);
    repaint();
}

void WavetableScope::advancePhase (float dt)
{
    const auto step = std::isfinite (dt) ? juce::jmax (0.0f, dt) : 0.0f;
    // The dot moves faster with level: at level 0 it advances 0.15 cycles per unit of dt, at level
    // 1 it advances 1.75.
    phase += (level * 1.6f + 0.15f) * step;

    // Subtracting the floor keeps the phase in 0..1 even when one step passes several cycles, e.g.
    // 2.3 becomes 0.3.
    if (phase >= 1.0f)
        phase -= std::floor (phase);

    // The phase keeps moving at low level, but no repaint is asked for below 0.003.
    if (level > 0.003f)
        repaint();
}

void WavetableScope::setLevel (float x)
{
    if (std::isfinite (x))
        level += (juce::jlimit (0.0f, 1.5f, x) - level) * 0.35f;
}

void WavetableScope::setSamples (const float* values, float newPosition)
{
    // The percent is taken before the position changes, so a new "WT n%" label repaints even when
    // the samples are the same.
    const auto shownPercentBefore = percentOf (position);
    position = std::isfinite (newPosition) ? juce::jlimit (0.0f, 1.0f, newPosition) : 0.0f;

    if (values == nullptr)
    {
        if (hasSamples)
        {
            hasSamples = false;
            repaint();
        }

        return;
    }

    // A size change, including the first call on an empty vector, counts as a change and skips the
    // probes, which would otherwise index past the vector's end.
    auto changed = samples.size() != (size_t) numSamples;

    for (int i = 0; i < numProbes && ! changed; ++i)
    {
        // Integer division spreads the probes from index 0 to numSamples - 1 inclusive; for
        // example, with 256 samples they are 0, 11, 22, ... 255. values must hold at least
        // numSamples floats.
        const auto index = (size_t) (i * (numSamples - 1) / (numProbes - 1));
        changed = std::abs (finiteOrZero (values[index]) - samples[index]) > 1.0e-4f;
    }

    // Each call with values copies the whole frame, whatever the probes found.
    samples.resize ((size_t) numSamples);

    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = finiteOrZero (values[i]);

    const auto wasShown = hasSamples;
    hasSamples = true;

    if (changed || ! wasShown || percentOf (position) != shownPercentBefore)
        repaint();
}

void WavetableScope::paint (juce::Graphics& g)
{
    if (getLocalBounds().isEmpty())
        return;

    fillVerticalGradient (g, getLocalBounds().toFloat(), 3.0f, Palette::displayBackground, Palette::deepShadow);

    // Centre line and a quarter grid, 4 px in from the frame.
    const auto width = getWidth(), height = getHeight();
    // The lines are inset 4 px; fillLine draws nothing when the width or height is 8 px or less.
    fillLine (g, 4, height / 2, width - 8, 1, Palette::outline.withAlpha ((juce::uint8) 0x99));
    const auto grid = Palette::separator.withAlpha ((juce::uint8) 0x80);

    for (const auto k : { 0.25f, 0.75f })
        fillLine (g, 4, (int) (k * (float) height), width - 8, 1, grid);

    for (const auto k : { 0.333f, 0.666f })
        fillLine (g, (int) (k * (float) width), 4, 1, height - 8, grid);

    // At least 2 samples are needed, since makeWavePath returns an empty path below 2.
    if (hasSamples && samples.size() >= 2)
        paintPicture (g);
    else
        drawCentredText (g, titleText, getLocalBounds().toFloat(), makeInterFont (10.0f, true),
                         Palette::dimText.withAlpha ((juce::uint8) 0xb2));

    drawDisplayOutline (g, getLocalBounds(), 3.0f, Palette::outline);
}

void WavetableScope::paintPicture (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // The plot is inset 6 px on each side. For example, 120 x 60 gives a 108 x 48 plot, centre y
    // 30 and amplitude about 22.1.
    const auto plotWidth = juce::jmax (0.0f, w - 12.0f);
    const auto plotHeight = juce::jmax (0.0f, h - 12.0f);
    const auto centre = 6.0f + plotHeight / 2.0f;
    const auto amplitude = 0.46f * plotHeight;
    const auto n = (int) samples.size();
    const auto wave = makeWavePath (samples.data(), n, 6.0f, plotWidth, centre, amplitude);

    // A copy of the wave is closed back along the centre line, so the fill covers the area between
    // the wave and the centre. The gradient fades toward the bottom.
    auto area = wave;
    area.lineTo (6.0f + plotWidth, centre);
    area.lineTo (6.0f, centre);
    area.closeSubPath();
    g.setGradientFill (juce::ColourGradient::vertical (Palette::gold.withAlpha ((juce::uint8) 0x29), 6.0f,
                                                      Palette::gold.withAlpha ((juce::uint8) 0x05), h - 6.0f));
    g.fillPath (area);

    // The glow is drawn under the main line at half the level, capped at 0.5; for example, level
    // 0.4 gives alpha 0.2, which is byte 51.
    if (level > 0.01f)
        strokeRounded (g, wave, 3.4f, Palette::brightGold.withAlpha (alphaByte (juce::jmin (0.5f * level, 0.5f))));

    strokeRounded (g, wave, 1.6f, Palette::brightGold);

    if (level > 0.01f)
    {
        const auto x = 6.0f + plotWidth * phase;
        // The dot uses the sample nearest the phase, clamped to -1..1 as makeWavePath does, so it
        // sits on the drawn line. For example, 256 samples at phase 0.5 give index 128.
        const auto index = juce::jlimit (0, n - 1, juce::roundToInt ((float) (n - 1) * phase));
        const auto y = centre - juce::jlimit (-1.0f, 1.0f, samples[(size_t) index]) * amplitude;
        fillLine (g, (int) x, 6, 1, getHeight() - 12, Palette::gold.withAlpha ((juce::uint8) 0x59));
        fillCircle (g, { x, y }, 4.8f, juce::Colours::white.withAlpha ((juce::uint8) 0xe6));
    }

    g.setColour (Palette::gold.withAlpha ((juce::uint8) 0xd9));
    g.setFont (makeInterFont (8.5f, true));
    // The label is right-aligned at the top of the plot area, inside the 6 px side insets.
    g.drawText ("WT " + juce::String (percentOf (position)) + "%",
                juce::Rectangle<float> (6.0f, 4.0f, plotWidth, juce::jmax (0.0f, h - 8.0f)), juce::Justification::topRight, false);
}
} // namespace fenro
