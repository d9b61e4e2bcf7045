/*
 * Gives the window its colour scheme, Inter fonts and its own drawing of button and combo-box
 * bodies on top of LookAndFeel_V4. The constructor fills the colour table once, and the draw
 * overrides read colours back from it. Both draw methods use the same recipe: a dark shadow offset
 * downwards, a rounded body filled by fillVerticalGradient with a brighter and a darker shade of
 * the base colour, a white gloss fading out over its upper part, then an outline.
 */
#include "FenroLookAndFeel.h"

#include "InterFont.h"
#include "Palette.h"
#include "PaintHelpers.h"

namespace fenro
{
FenroLookAndFeel::FenroLookAndFeel()
{
    using namespace juce;

    setColour (ResizableWindow::backgroundColourId, Palette::windowBackground);
    setColour (ComboBox::backgroundColourId, Palette::controlBackground);
    setColour (ComboBox::textColourId, Palette::lightText);
    setColour (ComboBox::outlineColourId, Palette::outline);
    setColour (ComboBox::arrowColourId, Palette::gold);
    setColour (ComboBox::buttonColourId, Palette::accent);
    setColour (PopupMenu::backgroundColourId, Palette::sectionBackground);
    setColour (PopupMenu::textColourId, Palette::lightText);
    setColour (PopupMenu::highlightedBackgroundColourId, Palette::accent);
    setColour (PopupMenu::highlightedTextColourId, Palette::lightText);
    setColour (TextButton::buttonColourId, Palette::controlBackground);
    setColour (TextButton::buttonOnColourId, Palette::accent);
    setColour (TextButton::textColourOffId, Palette::gold);
    setColour (TextButton::textColourOnId, Palette::lightText);
    setColour (Label::textColourId, Palette::greyText);
}

void FenroLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                             const juce::Colour& backgroundColour,
                                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    namespace Colours = juce::Colours;

    // One pixel is taken off and the body starts at 0.5, so 1 px strokes land on pixel centres; a
    // 100 px button gives a body from 0.5 to 99.5. The clamp keeps an empty button from giving a
    // negative size.
    const auto width = (float) juce::jmax (0, button.getWidth() - 1);
    const auto height = (float) juce::jmax (0, button.getHeight() - 1);
    const bool isOn = button.getToggleState();

    auto base = backgroundColour;
    auto top = 0.5f;

    // A pressed button gets no shadow and its body drops from y 0.5 to 1.1, so it looks pushed in.
    if (shouldDrawButtonAsDown)
    {
        base = backgroundColour.darker (0.22f);
        top = 1.1f;
    }
    else
    {
        // The shadow is filled before the body and sits 1.3 px lower, so only a strip under the
        // body stays visible.
        g.setColour (Colours::black.withAlpha ((juce::uint8) 0x59));
        g.fillRoundedRectangle ({ 0.5f, 1.8f, width, height }, 4.0f);

        if (shouldDrawButtonAsHighlighted)
            base = backgroundColour.brighter (0.1f);
    }

    // Toggled-on buttons brighten and darken less, so their shading is flatter.
    const auto light = base.brighter (isOn ? 0.18f : 0.26f);
    const auto dark = base.darker (isOn ? 0.1f : 0.3f);
    const juce::Rectangle<float> body { 0.5f, top, width, height };

    // The two colours swap when pressed, so the shading turns upside down.
    fillVerticalGradient (g, body, 4.0f, shouldDrawButtonAsDown ? dark : light, shouldDrawButtonAsDown ? light : dark);

    if (! shouldDrawButtonAsDown)
    {
        // The gloss covers 42% of the height but never more than height - 3, nor less than 0.
        // Height 29 gives min(26, 12.18) = 12.18; height 4 gives min(1, 1.68) = 1.
        const auto gloss = juce::jmin (juce::jmax (0.0f, height - 3.0f), 0.42f * height);
        fillVerticalGradient (g, { 2.0f, top + 1.5f, juce::jmax (0.0f, width - 3.0f), gloss }, 3.0f,
                              Colours::white.withAlpha ((juce::uint8) (isOn ? 0x26 : 0x1a)),
                              Colours::white.withAlpha ((juce::uint8) 0));
    }

    g.setColour (Colours::black.withAlpha ((juce::uint8) 0x40));
    g.drawLine (3.0f, top + height - 1.0f, width - 2.0f, top + height - 1.0f, 1.0f);

    if (isOn)
    {
        g.setColour (Palette::gold.withAlpha ((juce::uint8) 0x4c));
        // The halo rectangle reaches 1 px past the body on every side, and its 5 px radius keeps
        // the corners parallel to the body's 4 px ones.
        g.drawRoundedRectangle ({ -0.5f, top - 1.0f, juce::jmax (0.0f, width + 2.0f), juce::jmax (0.0f, height + 2.0f) },
                                5.0f, 1.6f);
        g.setColour (Palette::brightGold);
        g.drawRoundedRectangle (body, 4.0f, 1.3f);
    }
    else
    {
        g.setColour (shouldDrawButtonAsHighlighted ? Palette::accent : Palette::outline);
        g.drawRoundedRectangle (body, 4.0f, 1.0f);
    }
}

juce::Font FenroLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Half the button height, capped at 14: a 24 px button gets 12 px, a 40 px one 14 px.
    return makeInterFont (juce::jmin ((float) buttonHeight * 0.5f, 14.0f), true);
}

juce::Font FenroLookAndFeel::getPopupMenuFont()
{
    return makeInterFont (13.0f);
}

// The button arguments are ignored; the whole box is drawn as one body whether or not it is
// pressed.
void FenroLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                     juce::ComboBox& box)
{
    namespace Colours = juce::Colours;

    const auto w = (float) juce::jmax (0, width - 1);
    const auto h = (float) juce::jmax (0, height - 1);

    g.setColour (Colours::black.withAlpha ((juce::uint8) 0x4c));
    g.fillRoundedRectangle ({ 0.5f, 1.5f, w, h }, 3.5f);

    const auto background = box.findColour (juce::ComboBox::backgroundColourId);
    const juce::Rectangle<float> body { 0.5f, 0.5f, w, h };
    fillVerticalGradient (g, body, 3.5f, background.brighter (0.24f), background.darker (0.3f));

    const auto gloss = juce::jmin (juce::jmax (0.0f, h - 3.0f), 0.45f * h);
    fillVerticalGradient (g, { 2.0f, 2.0f, juce::jmax (0.0f, w - 3.0f), gloss }, 2.5f,
                          Colours::white.withAlpha ((juce::uint8) 0x14), Colours::white.withAlpha ((juce::uint8) 0));

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (body, 3.5f, 1.0f);

    // The chevron is 8 px wide and 5 px tall, with its right end 10 px from the body's right edge,
    // centred vertically. For height 24, h = 23, so y0 = 9.5 and the tip lands at 14.5, around the
    // centre at 12.
    const auto x0 = w + 0.5f - 18.0f;
    const auto y0 = 0.5f * h + 0.5f - 2.5f;
    juce::Path chevron;
    chevron.startNewSubPath (x0, y0);
    chevron.lineTo (x0 + 4.0f, y0 + 5.0f);
    chevron.lineTo (x0 + 8.0f, y0);
    g.setColour (Palette::gold);
    g.strokePath (chevron, juce::PathStrokeType (1.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

juce::Font FenroLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return makeInterFont (12.5f);
}
} // namespace fenro
