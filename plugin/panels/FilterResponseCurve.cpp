/*
 * Draws a filter's magnitude response from 20 Hz to 20 kHz on log-frequency and dB axes. update
 * samples the state-variable filter's magnitude at numPoints log-spaced frequencies, but only when
 * a setting moved beyond a small tolerance. An empty point list doubles as the off state, which
 * paint shows as a caption. setLevel drives only the glow of the fill and stroke and repaints only
 * when that glow visibly moves.
 */
#include "FilterResponseCurve.h"

#include "InterFont.h"
#include "Palette.h"
#include "StateVariableFilter.h"

#include <cmath>

namespace fenro
{
namespace
{
// These are the log ends of the frequency axis, computed once and shared by the mapping below.
const float log20 = std::log10 (20.0f);
const float log20k = std::log10 (20000.0f);

/** Height of dB value d in a display h px high: -36 dB at the bottom, +18 dB at the top. */
float dbToY (float d, float height) noexcept
{
    const float clamped = juce::jlimit (-36.0f, 18.0f, d);
    // A 54 dB window: 0 dB gives 36/54, so it sits at height − height × 2/3, the same line paint
    // draws as the reference.
    return height - height * juce::jlimit (0.0f, 1.0f, (clamped + 36.0f) / 54.0f);
}
} // namespace

float normalisedLogFrequency (float hz) noexcept
{
    // +infinity gives 1, while -infinity and NaN fail both tests and give 0.
    if (! std::isfinite (hz))
        return hz > 0.0f ? 1.0f : 0.0f;
    // For example, 1000 Hz gives (3 − 1.30) / 3 ≈ 0.57.
    return (std::log10 (juce::jlimit (20.0f, 20000.0f, hz)) - log20) / (log20k - log20);
}

FilterResponseCurve::FilterResponseCurve()
{
    setInterceptsMouseClicks (false, false);
}

float FilterResponseCurve::magnitudeDb (int mode, int slope, float cutoffHz, float res, float hz,
                                        double rate) noexcept
{
    float m = svfMagnitudeAt (mode, cutoffHz, res, hz, rate);
    // The steep slope cascades a second stage at half resonance; multiplying the magnitudes adds
    // their dB values.
    if (slope == 1)
        m *= svfMagnitudeAt (mode, cutoffHz, res * 0.5f, hz, rate);
    if (! std::isfinite (m))
        m = 0.0f;
    // The 1e-5 floor limits the result to -100 dB, and a non-finite magnitude, set to 0 above,
    // lands there too.
    return 20.0f * std::log10 (std::max (m, 1.0e-5f));
}

void FilterResponseCurve::update (int newMode, int newSlope, float newCutoff, float newResonance, float newDrive,
                                  double newSampleRate, bool newEnabled)
{
    // A value that is not a number cannot be drawn: such a filter shows its caption.
    if (! std::isfinite (newCutoff) || ! std::isfinite (newResonance) || ! std::isfinite (newDrive)
        || ! std::isfinite (newSampleRate))
        newEnabled = false;

    // These tolerances stop a rebuild on every timer tick when the values only jitter.
    if (newMode == mode && newSlope == slope && std::abs (newCutoff - cutoff) <= 0.5f
        && std::abs (newResonance - resonance) <= 0.001f && std::abs (newDrive - drive) <= 0.001f
        && std::abs (newSampleRate - sampleRate) <= 0.5 && newEnabled == enabled)
        return;

    mode = newMode;
    slope = newSlope;
    cutoff = newCutoff;
    resonance = newResonance;
    drive = newDrive;
    sampleRate = newSampleRate;
    enabled = newEnabled;
    points.clear();

    if (enabled)
    {
        points.reserve (numPoints);
        for (int i = 0; i < numPoints; ++i)
        {
            // Point i lies at 20 × 1000^(i / (numPoints − 1)) Hz, so the first point is 20 Hz and
            // the last 20 kHz.
            const double exponent = std::log10 (20.0) + (i / static_cast<double> (numPoints - 1))
                                    * (std::log10 (20000.0) - std::log10 (20.0));
            const auto hz = static_cast<float> (std::pow (10.0, exponent));
            // Drive raises the whole curve by 6 dB per unit.
            points.push_back (magnitudeDb (mode, slope, cutoff, resonance, hz, sampleRate) + 6.0f * drive);
        }
    }

    repaint();
}

void FilterResponseCurve::setLevel (float newLevel)
{
    const float glowBefore = juce::jlimit (0.0f, 1.0f, level);
    // Level is stored up to 1.5, but the glow uses it clamped to 0..1.
    level = std::isfinite (newLevel) ? juce::jlimit (0.0f, 1.5f, newLevel) : 0.0f;

    // The glow is all the level changes: repaint only a curve whose glow visibly moved.
    if (! points.empty() && std::abs (juce::jlimit (0.0f, 1.0f, level) - glowBefore) > 0.002f)
        repaint();
}

void FilterResponseCurve::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const auto width = static_cast<float> (w);
    const auto height = static_cast<float> (h);

    g.setColour (Palette::insetBackground);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 3.0f);

    // These guards keep a very small component from filling rectangles with a zero or negative
    // size.
    if (h - 2 > 2)
    {
        g.setColour (Palette::outline.withAlpha ((juce::uint8) 0xb2));
        for (const float hz : { 50.0f, 100.0f, 500.0f, 1000.0f, 5000.0f, 10000.0f })
            g.fillRect (juce::roundToInt (width * normalisedLogFrequency (hz)), 2, 1, h - 4);
    }

    if (w - 2 > 2)
    {
        g.setColour (Palette::separator);
        g.fillRect (2, juce::roundToInt (height - height * 0.6666667f), w - 4, 1);
    }

    if (points.empty())
    {
        g.setColour (Palette::dimText.withAlpha ((juce::uint8) 0x80));
        g.setFont (makeInterFont (8.5f));
        g.drawText ("RESPONSE", getLocalBounds(), juce::Justification::centred, false);
        return;
    }

    paintCurve (g, width, height);

    if (h - 2 > 2)
    {
        g.setColour (Palette::brightGold.withAlpha ((juce::uint8) 0x73));
        g.fillRect (juce::roundToInt (width * normalisedLogFrequency (cutoff)), 2, 1, h - 4);
    }
}

void FilterResponseCurve::paintCurve (juce::Graphics& g, float width, float height) const
{
    const auto n = points.size();
    juce::Path curve;
    for (size_t i = 0; i < n; ++i)
    {
        // The points spread evenly across the full width, matching their log spacing in frequency.
        const float x = n > 1 ? width * static_cast<float> (i) / static_cast<float> (n - 1) : 0.0f;
        const float y = dbToY (points[i], height);
        if (i == 0)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);
    }

    const float glow = juce::jlimit (0.0f, 1.0f, level);
    // A copy of the stroke path, closed along the bottom edge, gives the filled area under the
    // curve.
    auto area = curve;
    area.lineTo (width, height);
    area.lineTo (0.0f, height);
    area.closeSubPath();
    g.setColour (Palette::gold.withAlpha (0.1f + 0.1f * glow));
    g.fillPath (area);

    g.setColour (Palette::gold.interpolatedWith (Palette::brightGold, glow));
    g.strokePath (curve, juce::PathStrokeType (1.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace fenro
