/*
 * Shows one sound source as a small panel: a title strip, a waveform preview and a LEVEL knob.
 * tick is called repeatedly with a time step and a level; it smooths the level, advances a
 * playhead phase and, for kind 1, a noise frame counter, then repaints only the preview. paint
 * draws the frame and calls paintPreview, which reads the state tick left and the previewBounds
 * that resized computes. Kind 0 draws a sine; any other kind draws noise.
 */
#include "SourceMiniPanel.h"

#include "FenroKnob.h"
#include "TitledPanelFrame.h"
#include "PanelControls.h"
#include "Palette.h"

#include <cmath>

namespace fenro
{
SourceMiniPanel::SourceMiniPanel (juce::AudioProcessorValueTreeState& state, const juce::String& levelParameterId,
                                  juce::String titleToUse, int kindToUse)
    : title (std::move (titleToUse)), kind (kindToUse)
{
    levelKnob = makePanelKnob (*this, state, levelParameterId, "LEVEL");
}

SourceMiniPanel::~SourceMiniPanel() = default;

// Wrapping 32-bit arithmetic gives each frame a fixed seed, so the same frame always redraws the
// same noise; frame 0 gives product 0 and seed 1.
juce::int64 SourceMiniPanel::noiseSeed (int frame) noexcept
{
    const auto product = static_cast<juce::uint32> (frame) * static_cast<juce::uint32> (1640531535u);
    return static_cast<juce::int64> (static_cast<juce::uint32> (1u - product));
}

void SourceMiniPanel::tick (float dt, float newLevel)
{
    // Non-finite levels count as silence and others are clamped to 0..1.5; the level then moves 35
    // % of the way to the input each tick, so from 0 toward 1 it reads 0.35, then 0.5775.
    const float input = std::isfinite (newLevel) ? juce::jlimit (0.0f, 1.5f, newLevel) : 0.0f;
    // Taken before smoothing so that the tick on which the glow fades out still repaints once.
    const bool wasLit = level > 0.01f;
    level += (input - level) * 0.35f;

    // The playhead runs faster as the level rises: at level 1 and dt 0.1 the phase grows by 1.75 *
    // 0.1 = 0.175. Removing the floor keeps it in [0, 1) even when a large dt carries it past 2.
    phase += (level * 1.6f + 0.15f) * (std::isfinite (dt) ? juce::jmax (0.0f, dt) : 0.0f);
    if (phase >= 1.0f)
        phase -= std::floor (phase);

    if (kind == 1)
        noiseFrame = static_cast<int> (static_cast<juce::uint32> (noiseFrame) + 1u); // wraps, never overflows

    // Noise changes on every tick; a quiet sine (no glow, no playhead) does not change at all.
    if (kind != 0 || wasLit || level > 0.01f)
        repaint (previewBounds);
}

void SourceMiniPanel::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int t = titleStripHeight (getHeight());
    paintTitledPanelFrame (g, w, getHeight(), t, Palette::accent.withAlpha ((juce::uint8) 0x8c), 1.1f, Palette::brightGold);

    paintPanelTitle (g, title, { 22, 0, juce::jmax (0, w - 22), t });

    // The caption is left out when the panel is 96 px wide or less.
    if (w > 96)
        paintTitleCaption (g, kind == 0 ? "SINE" : "WHITE", w, t, Palette::dimText);

    paintPreview (g);
}

void SourceMiniPanel::paintPreview (juce::Graphics& g) const
{
    const auto preview = previewBounds;
    if (preview.getWidth() < 4 || preview.getHeight() < 4)
        return;

    const auto area = preview.toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (Palette::displayBackground, area.getY(), Palette::deepShadow,
                                                       area.getBottom()));
    g.fillRoundedRectangle (area, 3.0f);

    // The curve is inset 5 px from each side of the preview; the centre line is drawn only when
    // that leaves some width.
    const int left = preview.getX() + 5;
    const int right = preview.getRight() - 5;
    const int span = right - left;
    const float cy = area.getY() + area.getHeight() * 0.5f;
    const float amplitude = area.getHeight() * 0.42f;

    if (right > left)
    {
        g.setColour (Palette::outline.withAlpha ((juce::uint8) 0x99));
        g.fillRect (left, static_cast<int> (cy), span, 1);
    }

    juce::Path curve;
    const int segments = kind == 0 ? 128 : 96;
    // Seeding from noiseFrame makes repeated paints of the same frame identical; only tick's frame
    // step changes the noise.
    juce::Random random (noiseSeed (noiseFrame));
    for (int i = 0; i <= segments; ++i)
    {
        const float x = static_cast<float> (left) + static_cast<float> (i * span) / static_cast<float> (segments);
        // The sine's angle steps by i / 128, so its 128 segments span exactly one cycle from left
        // to right.
        const float value = kind == 0 ? std::sin (juce::MathConstants<float>::twoPi * static_cast<float> (i) / 128.0f)
                                      : 2.0f * random.nextFloat() - 1.0f;
        const float y = cy - value * amplitude;
        if (i == 0)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);
    }

    const juce::PathStrokeType::JointStyle joints = juce::PathStrokeType::curved;
    // A wider translucent stroke under the line forms the glow; its alpha is half the level,
    // capped at 0.5.
    if (level > 0.01f)
    {
        g.setColour (Palette::brightGold.withAlpha (juce::jlimit (0.0f, 0.5f, level * 0.5f)));
        g.strokePath (curve, juce::PathStrokeType (3.0f, joints, juce::PathStrokeType::rounded));
    }
    g.setColour (Palette::brightGold);
    g.strokePath (curve, juce::PathStrokeType (1.4f, joints, juce::PathStrokeType::rounded));

    // The playhead is drawn only for the sine, at phase across the span, and only when the preview
    // is more than 6 px tall.
    if (kind == 0 && level > 0.01f && preview.getHeight() - 6 > 0)
    {
        g.setColour (Palette::gold.withAlpha ((juce::uint8) 0x59));
        g.fillRect (static_cast<int> (phase * static_cast<float> (span) + static_cast<float> (left)), preview.getY() + 3, 1,
                    preview.getHeight() - 6);
    }

    g.setColour (Palette::outline);
    g.drawRoundedRectangle (area, 3.0f, 1.0f);
}

void SourceMiniPanel::resized()
{
    const int t = titleStripHeight (getHeight());
    const auto content = panelContentArea (getWidth(), getHeight(), t);
    const int w = content.getWidth();
    const int h = content.getHeight();

    // The preview takes about half the content; when that leaves the 38 px knob too little room
    // (a small window), the preview gives way, so the knob never covers it.
    int p = juce::jmin (h, juce::jmax (40, 52 * h / 100));
    // Example: h 100 gives p 52, and 48 px below it less the 6 px gap leaves 42; when knobHeight
    // is above 42, p becomes 94 - knobHeight.
    if (levelKnob != nullptr && h - p - juce::jmin (6, h - p) < knobHeight)
        p = juce::jmax (0, h - 6 - knobHeight);
    // Stored for tick's partial repaint and for paintPreview.
    previewBounds = { 8, t + 6, w, p };

    if (levelKnob == nullptr)
        return;
    // With less than 6 px under the preview the gap shrinks to fit, and the knob's band k may be
    // 0; the knob is centred in k and its height cut to k.
    const int gap = juce::jmin (6, h - p);
    const int k = h - p - gap;
    const int knobWidth = juce::jmin (64, w);
    levelKnob->setBounds (8 + (w - knobWidth) / 2, t + 6 + p + gap + juce::jmax (0, (k - knobHeight) / 2), knobWidth,
                          juce::jmin (knobHeight, juce::jmax (0, k)));
}
} // namespace fenro
