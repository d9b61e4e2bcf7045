#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace fenro
{
/** The window's look and feel: the product's colours for windows, combo boxes, popup menus, text
    buttons and labels, its Inter fonts, and its own drawing of button and combo-box bodies. Every other
    colour id keeps LookAndFeel_V4's value. The editor owns one and installs it on itself.
    Message thread only. */
class FenroLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Sets the 15 colour ids of the product's scheme. */
    FenroLookAndFeel();

    /** Shaded, rounded button body with a soft shadow and gloss; a toggled-on button gets a gold glow. */
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Bold Inter at half the button height, at most 14 px. */
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    /** Regular Inter at 13 px. */
    juce::Font getPopupMenuFont() override;

    /** Shaded, rounded box body with a gold chevron at the right. */
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;

    /** Regular Inter at 12.5 px. */
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
};
} // namespace fenro
