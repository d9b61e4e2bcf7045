/*
 * Draws the capture panel's round button from three pieces of state: the State value, the hover
 * flag and a halo phase that its owner advances. setState resets the phase. advanceAnimation moves
 * the phase at a rate set by the state and decides when to repaint. paint turns the phase into a
 * 0..1 pulse and layers the halo, a dark disc, a shaded body, an icon and a faint inner outline.
 * Mouse events only set the hover flag or forward a press to onClick.
 */
#include "CaptureButton.h"

#include "PaintHelpers.h"
#include "Palette.h"

#include <cmath>

namespace fenro
{
CaptureButton::CaptureButton()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

CaptureButton::~CaptureButton() = default;

void CaptureButton::setState (int newState)
{
    // A repeat of the current state returns early, so calling it on every update neither restarts
    // the halo nor repaints.
    if (newState == state || newState < Idle || newState > Unavailable)
        return;

    state = newState;
    pulsePhase = 0.0f;
    repaint();
}

void CaptureButton::advanceAnimation (float dt)
{
    // Negative or non-finite steps count as 0, so the phase never runs backwards and never becomes
    // NaN.
    const auto step = std::isfinite (dt) ? juce::jmax (0.0f, dt) : 0.0f;

    if (state == Recording)
    {
        // fmod keeps the phase in 0..1: for example 0.9 + 0.25 gives 0.15.
        pulsePhase = std::fmod (pulsePhase + step, 1.0f);
        repaint();
    }
    else if (state == Idle)
    {
        pulsePhase = std::fmod (pulsePhase + 0.4f * step, 1.0f);
        // The phase moves on every call, but the flipping flag makes only every second idle call
        // repaint.
        const auto wasOff = ! repaintToggle;
        repaintToggle = ! repaintToggle;

        if (wasOff)
            repaint();
    }
}

void CaptureButton::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
    repaint();
}

void CaptureButton::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    repaint();
}

void CaptureButton::mouseDown (const juce::MouseEvent&)
{
    if (state != Unavailable && onClick != nullptr)
        onClick();
}

void CaptureButton::paint (juce::Graphics& g)
{
    if (getLocalBounds().isEmpty())
        return;

    // The body leaves 8 px of room for the halo: a 60x48 button gets a 40 px body.
    const auto diameter = juce::jmax (0.0f, (float) juce::jmin (getWidth(), getHeight()) - 8.0f);
    const juce::Point<float> centre { (float) getWidth() / 2.0f, (float) getHeight() / 2.0f };
    // The pulse is a sine mapped to 0..1: phase 0 gives 0.5, phase 0.25 gives 1 and phase 0.75
    // gives 0.
    const auto pulse = std::sin (juce::MathConstants<float>::twoPi * pulsePhase) * 0.5f + 0.5f;

    paintHalo (g, centre, diameter, pulse);
    fillCircle (g, centre, diameter + 4.0f, Palette::displayBackground);

    auto base = Palette::gold;

    // Recording and Unavailable take precedence over hover, so hovering changes the body colour
    // only in Idle and Captured.
    if (state == Recording)
        base = Palette::errorRed;
    else if (state == Unavailable)
        base = Palette::accent.withAlpha ((juce::uint8) 0x66);
    else if (isHovered)
        base = Palette::paleGold;

    // A lighter stop up-left and a darker stop down-right shade the body like a lit sphere.
    fillRadialCircle (g, centre, diameter, base.brighter (0.18f), centre - juce::Point<float> (0.25f, 0.25f) * diameter,
                      base.darker (0.35f), centre + juce::Point<float> (0.35f, 0.35f) * diameter);
    paintIcon (g, centre, diameter);

    const auto inner = juce::jmax (0.0f, diameter - 6.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
    g.drawEllipse (juce::Rectangle<float> (inner, inner).withCentre (centre), 1.0f);
}

void CaptureButton::paintHalo (juce::Graphics& g, juce::Point<float> centre, float diameter, float pulse)
{
    // While recording, the halo grows by up to 8 px and grows stronger. When idle, it grows by up
    // to 3 px and turns a fixed stronger alpha on hover. In Captured it shows only on hover.
    // Unavailable has no halo.
    if (state == Recording)
        fillCircle (g, centre, diameter + 6.0f + 8.0f * pulse, Palette::errorRed.withAlpha (alphaByte (0.18f + 0.18f * pulse)));
    else if (state == Idle)
        fillCircle (g, centre, diameter + 6.0f + 3.0f * pulse,
                    Palette::gold.withAlpha (isHovered ? (juce::uint8) 0x66 : alphaByte (0.18f + 0.12f * pulse)));
    else if (state == Captured && isHovered)
        fillCircle (g, centre, diameter + 6.0f, Palette::paleGold.withAlpha ((juce::uint8) 0x4c));
}

void CaptureButton::paintIcon (juce::Graphics& g, juce::Point<float> centre, float diameter)
{
    if (state == Recording)
    {
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (juce::Rectangle<float> (0.3f * diameter, 0.3f * diameter).withCentre (centre), 2.0f);
    }
    else if (state == Captured)
    {
        // The tick is scaled by k: a 40 px body gives k = 8.8, so the tick spans 1.9k, about 17
        // px.
        const auto k = 0.22f * diameter;
        juce::Path tick;
        tick.startNewSubPath (centre + juce::Point<float> (-0.9f, 0.0f) * k);
        tick.lineTo (centre + juce::Point<float> (-0.15f, 0.7f) * k);
        tick.lineTo (centre + juce::Point<float> (1.0f, -0.7f) * k);
        strokeRounded (g, tick, juce::jmax (3.0f, 0.05f * diameter), Palette::displayBackground.withAlpha ((juce::uint8) 0xd9));
    }
    else
    {
        // Idle and Unavailable both show a dot; Unavailable uses a fainter alpha.
        fillCircle (g, centre, 0.3f * diameter,
                    Palette::displayBackground.withAlpha ((juce::uint8) (state == Unavailable ? 0x59 : 0xd9)));
    }
}
} // namespace fenro
