/*
 * Turns a captured cycle into a fixed set of normalised points and draws them as a wave uncovered
 * from left to right. setWavetable resamples the cycle and scales it. The owner sets the reveal
 * position, which splits the drawing: a bright stroke left of the sweep, a faint stroke right of
 * it, and a marker line at the sweep. Both setWavetable and clear restart the sweep at 0.
 */
#include "CapturedWavetableView.h"

#include "InterFont.h"
#include "PaintHelpers.h"
#include "Palette.h"

#include <cmath>

namespace fenro
{
CapturedWavetableView::CapturedWavetableView() = default;
CapturedWavetableView::~CapturedWavetableView() = default;

bool CapturedWavetableView::setWavetable (const float* cycle, int numSamples)
{
    // At least 2049 samples keeps index + 1 (up to 2048) inside the cycle; sampleAt still clamps
    // each index.
    if (cycle == nullptr || numSamples < cycleLength)
        return false;

    const auto sampleAt = [cycle, numSamples] (int index)
    {
        const auto value = cycle[juce::jlimit (0, numSamples - 1, index)];
        return std::isfinite (value) ? value : 0.0f;
    };

    points.resize ((size_t) numPoints);
    auto peak = 0.0f;

    for (int i = 0; i < numPoints; ++i)
    {
        // The steps are exactly 8 samples (i = 1 gives 8.0, i = 255 gives 2040), so the fractional
        // weight is 0 and each point is a sample as it stands.
        const auto position = (float) i / (float) numPoints * 2048.0f;
        const auto index = std::isfinite (position) ? juce::jlimit (0, 2047, (int) position) : 0;
        const auto current = sampleAt (index);
        const auto value = current + (sampleAt (index + 1) - current) * (position - (float) index);
        points[(size_t) i] = std::isfinite (value) ? value : 0.0f;
        peak = juce::jmax (peak, std::abs (points[(size_t) i]));
    }

    // The floor avoids dividing by zero; a silent cycle stays all zeros. A peak of 0.5 doubles
    // every point.
    const auto scale = juce::jmax (1.0e-6f, peak);

    for (auto& point : points)
        point /= scale;

    hasWave = true;
    revealProgress = 0.0f;
    repaint();
    return true;
}

void CapturedWavetableView::clear()
{
    hasWave = false;
    points.clear();
    revealProgress = 0.0f;
    repaint();
}

void CapturedWavetableView::setRevealProgress (float progress)
{
    if (! std::isfinite (progress))
        return;

    const auto clamped = juce::jlimit (0.0f, 1.0f, progress);

    // An unchanged value returns early to skip the repaint.
    if (clamped == revealProgress)
        return;

    revealProgress = clamped;
    repaint();
}

void CapturedWavetableView::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();

    if (area.isEmpty())
        return;

    g.setColour (Palette::insetBackground);
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (hasWave ? Palette::accent.withAlpha ((juce::uint8) 0x8c) : Palette::outline);
    g.drawRoundedRectangle (area, 3.0f, 1.0f);

    // The title sits in the top 12 px and gets brighter once a wave is held.
    drawCentredText (g, hasWave ? "CAPTURED SOUND  ->  SYNTH VOICE" : "CAPTURED VOICE",
                     area.withHeight (juce::jmin (area.getHeight(), 12.0f)), makeInterFont (8.5f, true),
                     Palette::gold.withAlpha ((juce::uint8) (hasWave ? 0xeb : 0x52)));

    if (hasWave && points.size() >= 2)
        paintWave (g);
}

void CapturedWavetableView::paintWave (juce::Graphics& g)
{
    // The plot spans x from 6 to width - 6 and y from 14 to height - 4, below the title.
    const auto plotWidth = juce::jmax (0.0f, (float) getWidth() - 12.0f);
    const auto plotHeight = juce::jmax (0.0f, (float) getHeight() - 18.0f);
    const auto centre = 14.0f + plotHeight / 2.0f;

    fillLine (g, 8, (int) centre, (int) plotWidth - 4, 1, Palette::accent.withAlpha ((juce::uint8) 0x33));

    // An amplitude of 0.45 of the plot height keeps points of ±1 inside the plot with a 5% margin.
    const auto wave = makeWavePath (points.data(), (int) points.size(), 6.0f, plotWidth, centre, 0.45f * plotHeight);
    const auto revealX = 6.0f + plotWidth * revealProgress;
    const juce::PathStrokeType sharp (1.7f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    {
        const juce::Graphics::ScopedSaveState saved (g);
        // The bright part is clipped to the left of the sweep; at progress 0 the clip is 0 wide
        // and nothing is drawn.
        g.reduceClipRegion (juce::Rectangle<float> (6.0f, 14.0f, revealX - 6.0f, plotHeight).toNearestInt());
        g.setColour (Palette::brightGold);
        g.strokePath (wave, sharp);
    }

    // At full reveal the faint stroke and the marker are skipped.
    if (revealProgress < 1.0f)
    {
        {
            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (juce::Rectangle<float> (revealX, 14.0f, plotWidth + 6.0f - revealX, plotHeight).toNearestInt());
            g.setColour (Palette::accent.withAlpha ((juce::uint8) 0x73));
            g.strokePath (wave, juce::PathStrokeType (1.0f));
        }

        fillLine (g, (int) revealX, 14, 1, (int) plotHeight, Palette::brightGold.withAlpha ((juce::uint8) 0xd9));
    }
}
} // namespace fenro
