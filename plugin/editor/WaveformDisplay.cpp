/*
 * Draws a captured waveform as one min/max bar per pixel column over a faint filled outline, with
 * a record-progress bar and a playhead. setSamples copies and clamps the samples into a
 * one-channel buffer, then rebuildPeaks reduces them to per-column minima and maxima; resized
 * repeats this when the width changes. paint reads only these peaks, never the raw samples. The
 * confidence, progress and position setters store a value and repaint only when it moves past a
 * small threshold, so frequent pushes from the owner do not repaint an unchanged picture.
 */
#include "WaveformDisplay.h"

#include "InterFont.h"
#include "PaintHelpers.h"
#include "Palette.h"

#include <cmath>

namespace fenro
{
namespace
{
    /** A position 0..1 as the display keeps it: -1 (hidden) for negative or non-finite, at most 1. */
    float positionOrHidden (float p)
    {
        // For example, 1.3 is kept as 1, while -0.2 and NaN become -1.
        return (! std::isfinite (p) || p < 0.0f) ? -1.0f : juce::jmin (p, 1.0f);
    }

    /** Stores `value` when it moved by more than `threshold`; true when it did. */
    bool storeIfMoved (float& stored, float value, float threshold)
    {
        // When a hidden -1 is stored, any visible value moves by at least 1 and is stored. A move
        // of exactly the threshold is not stored.
        if (std::abs (value - stored) <= threshold)
            return false;

        stored = value;
        return true;
    }
} // namespace

WaveformDisplay::WaveformDisplay()
{
    // Not opaque, because paint fills a rounded rectangle and leaves its corners for the parent to
    // draw.
    setOpaque (false);
    // Neither this component nor its children take clicks; they pass to whatever lies beneath.
    setInterceptsMouseClicks (false, false);
}

WaveformDisplay::~WaveformDisplay() = default;

void WaveformDisplay::setSamples (const float* data, int numSamples)
{
    if (data == nullptr || numSamples <= 0)
    {
        clear();
        return;
    }

    // The buffer is resized only when the length differs, so a capture of the same length reuses
    // it.
    if (sampleBuffer.getNumSamples() != numSamples || sampleBuffer.getNumChannels() != 1)
        sampleBuffer.setSize (1, numSamples);

    auto* samples = sampleBuffer.getWritePointer (0);

    // Anything beyond +-8 draws far outside the display anyway; holding it there keeps every
    // coordinate of the drawing small.
    for (int i = 0; i < numSamples; ++i)
        samples[i] = std::isfinite (data[i]) ? juce::jlimit (-8.0f, 8.0f, data[i]) : 0.0f;

    sampleCount = numSamples;
    hasSamples = true;
    // Peaks must be rebuilt for every new sample set, since paint draws only from them.
    rebuildPeaks();
    repaint();
}

void WaveformDisplay::clear()
{
    sampleBuffer.setSize (1, 0);
    sampleCount = 0;
    hasSamples = false;
    minPeaks.clear();
    maxPeaks.clear();
    repaint();
}

void WaveformDisplay::setConfidence (float newConfidence)
{
    // The value is clamped before comparing, so going from a stored 1.0 to 1.4 stores 1.0 again
    // and does not repaint. A non-finite value leaves the stored confidence unchanged.
    if (std::isfinite (newConfidence) && storeIfMoved (confidence, juce::jlimit (0.0f, 1.0f, newConfidence), 0.01f))
        repaint();
}

void WaveformDisplay::setRecording (bool shouldShowRecording)
{
    if (shouldShowRecording == isRecording)
        return;

    isRecording = shouldShowRecording;
    repaint();
}

void WaveformDisplay::setRecordProgress (float progress)
{
    if (storeIfMoved (recordProgress, positionOrHidden (progress), 0.005f))
        repaint();
}

void WaveformDisplay::setPlayPosition (float position)
{
    if (storeIfMoved (playPosition, positionOrHidden (position), 0.005f))
        repaint();
}

void WaveformDisplay::resized()
{
    // Peaks exist per pixel column, so a new width needs new peaks. Without samples there is
    // nothing to rebuild.
    if (hasSamples)
        rebuildPeaks();
}

void WaveformDisplay::rebuildPeaks()
{
    const auto width = getWidth();
    const auto n = sampleCount;

    if (width < 1 || n < 1)
    {
        minPeaks.clear();
        maxPeaks.clear();
        return;
    }

    minPeaks.assign ((size_t) width, 0.0f);
    maxPeaks.assign ((size_t) width, 0.0f);
    const auto* samples = sampleBuffer.getReadPointer (0);
    // For example, 1000 samples over 300 columns gives 3.33 per column. Column 0 covers samples
    // 0..3 and column 1 covers 3..6, so neighbours may share a sample and none is skipped. With
    // 100 samples over 300 columns (0.33 each), each sample spans about three columns.
    const auto samplesPerColumn = (float) n / (float) width;

    for (int i = 0; i < width; ++i)
    {
        const auto start = juce::jmin ((int) std::floor ((float) i * samplesPerColumn), n - 1);
        const auto end = juce::jmin ((int) std::ceil ((float) (i + 1) * samplesPerColumn), n);

        // An empty range leaves that column's peaks at 0.
        if (start >= end)
            continue;

        // Both start values lie well beyond the +-8 clamp, so the first sample replaces both.
        auto low = 1.0e9f, high = -1.0e9f;

        for (int s = start; s < end; ++s)
        {
            low = juce::jmin (low, samples[s]);
            high = juce::jmax (high, samples[s]);
        }

        minPeaks[(size_t) i] = low;
        maxPeaks[(size_t) i] = high;
    }
}

void WaveformDisplay::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();

    if (area.isEmpty())
        return;

    const auto w = area.getWidth();
    const auto h = area.getHeight();
    const auto mid = h / 2.0f;
    g.setColour (Palette::displayBackground);
    g.fillRoundedRectangle (area, 4.0f);
    fillLine (g, 0, (int) mid, getWidth(), 1, Palette::darkLine);

    // The quarter lines leave 4 px at the top and bottom, so they are drawn only when the display
    // is taller than 8 px.
    if (h > 8.0f)
        for (int k = 1; k <= 3; ++k)
            fillLine (g, (int) ((float) k * w / 4.0f), 4, 1, getHeight() - 8, Palette::darkLine.withAlpha ((juce::uint8) 0x80));

    // Samples can exist with no peaks when the width was 0 at the last rebuild; the hint is shown
    // in that case.
    if (hasSamples && ! maxPeaks.empty())
        paintWave (g, mid);
    else if (h >= 7.0f)
    {
        // Squeezed rather than cut off where the display is narrower or lower than the text.
        g.setColour (Palette::greyText.withAlpha ((juce::uint8) 0x80));
        // The font follows the display height below 12 px; for example, a 10 px display gets an 8
        // px font.
        g.setFont (makeHelveticaFont (juce::jmin (12.0f, area.getHeight() - 2.0f)));
        g.drawFittedText (isRecording ? "RECORDING..." : "PRESS CAPTURE TO RECORD", area.toNearestInt(),
                          juce::Justification::centred, 1, 0.6f);
    }

    paintMarkers (g);
    // The outline is red while recording, accent when samples are shown, and a dark line
    // otherwise.
    drawDisplayOutline (g, getLocalBounds(), 4.0f,
                        isRecording ? Palette::errorRed : (hasSamples ? Palette::accent : Palette::darkLine));
}

void WaveformDisplay::paintWave (juce::Graphics& g, float mid)
{
    // For example, confidence 0.6 gives the light gold and 0.4 gives accent.
    const auto colour = confidence >= 0.75f ? Palette::gold
                                            : (confidence >= 0.5f ? juce::Colour (0xffd9b96b) : Palette::accent);
    // At 0.45 of the height, samples within +-1 keep a 5 % margin at the top and bottom. Larger
    // samples, up to the +-8 clamp, reach past the edges.
    const auto amplitude = 0.45f * (float) getHeight();
    const auto columns = juce::jmin (minPeaks.size(), maxPeaks.size());

    g.setColour (colour);

    for (size_t i = 0; i < columns; ++i)
    {
        // y grows downward, so the maximum gives the upper edge.
        const auto y1 = mid - amplitude * maxPeaks[i];
        const auto y2 = mid - amplitude * minPeaks[i];
        const auto top = juce::jmin (y1, y2), bottom = juce::jmax (y1, y2);

        // A column whose minimum equals its maximum has no height and draws no bar, though the
        // outline still passes through it.
        if (bottom > top)
            g.fillRect (juce::Rectangle<float> ((float) i, top, 1.0f, bottom - top));
    }

    // The outline starts on the centre line at x 0. It runs along the maxima from left to right
    // and back along the minima, closing into one polygon that is filled faintly under the bars.
    juce::Path outline;
    outline.startNewSubPath (0.0f, mid);

    for (size_t i = 0; i < columns; ++i)
        outline.lineTo ((float) i, mid - amplitude * maxPeaks[i]);

    for (auto i = columns; i-- > 0;)
        outline.lineTo ((float) i, mid - amplitude * minPeaks[i]);

    outline.closeSubPath();
    g.setColour (colour.withAlpha ((juce::uint8) 0x1a));
    g.fillPath (outline);
}

void WaveformDisplay::paintMarkers (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (playPosition >= 0.0f && hasSamples)
    {
        g.setColour (Palette::paleGold);
        g.drawLine (w * playPosition, 4.0f, w * playPosition, h - 4.0f, 1.5f);
    }

    if (recordProgress >= 0.0f)
    {
        // The bar is at most 3 px tall, sits at the bottom and is inset 2 px on each side. For
        // example, width 200 and progress 0.5 give a 196 px track and a 98 px red fill.
        const auto bar = juce::jmin (h, 3.0f);
        const auto track = juce::jmax (0.0f, w - 4.0f);
        g.setColour (Palette::trackBackground);
        g.fillRect (juce::Rectangle<float> (2.0f, h - bar, track, bar));
        g.setColour (Palette::errorRed);
        g.fillRect (juce::Rectangle<float> (2.0f, h - bar, track * recordProgress, bar));
    }
}
} // namespace fenro
