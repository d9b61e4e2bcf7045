// The window's look and feel: its colour table, the fonts of its overrides, and its button and
// combo-box bodies, drawn at every size including 0 and 1 px.

#include "FenroLookAndFeel.h"
#include "InterFont.h"
#include "Palette.h"
#include "UiTestRig.h"

using namespace fenro;
using namespace fenro::testing;

// Each entry pairs a palette colour with its expected ARGB value; a failure reports the entry's
// index, counting from zero.
TEST (UiLookAndFeel, PaletteHoldsTheInterfaceColours)
{
    const std::pair<juce::Colour, juce::uint32> palette[] {
        { Palette::windowBackground, 0xff0d0d0d }, { Palette::headerBackground, 0xff121212 },
        { Palette::sectionBackground, 0xff151515 }, { Palette::panelBackground, 0xff181818 },
        { Palette::controlBackground, 0xff1a1a1a }, { Palette::outline, 0xff222222 },
        { Palette::separator, 0xff1d1d1d }, { Palette::greyText, 0xff888888 },
        { Palette::dimText, 0xff5e5e5e }, { Palette::lightText, 0xfff2f2f2 },
        { Palette::accent, 0xff8b7340 }, { Palette::gold, 0xffc6a55c },
        { Palette::brightGold, 0xffd4b76a }, { Palette::paleGold, 0xffe5c46a },
        { Palette::amber, 0xffd49a3a }, { Palette::errorRed, 0xffcc3333 },
        { Palette::displayBackground, 0xff0a0a0a }, { Palette::deepShadow, 0xff050505 },
        { Palette::insetBackground, 0xff080808 }, { Palette::slotBackground, 0xff0c0c0c },
        { Palette::trackBackground, 0xff141414 }, { Palette::raisedBackground, 0xff1c1c1c },
        { Palette::darkLine, 0xff202020 },
    };

    for (size_t i = 0; i < std::size (palette); ++i)
        EXPECT_EQ (palette[i].first.getARGB(), palette[i].second) << "palette entry " << i;
}

TEST (UiLookAndFeel, ColourTableSetsFifteenIdsAndKeepsTheRest)
{
    using namespace juce;
    FenroLookAndFeel lookAndFeel;
    // The plain LookAndFeel_V4 gives the defaults that every untouched id must match.
    LookAndFeel_V4 plain;

    const std::pair<int, Colour> scheme[] {
        { ResizableWindow::backgroundColourId, Palette::windowBackground },
        { ComboBox::backgroundColourId, Palette::controlBackground },
        { ComboBox::textColourId, Palette::lightText },
        { ComboBox::outlineColourId, Palette::outline },
        { ComboBox::arrowColourId, Palette::gold },
        { ComboBox::buttonColourId, Palette::accent },
        { PopupMenu::backgroundColourId, Palette::sectionBackground },
        { PopupMenu::textColourId, Palette::lightText },
        { PopupMenu::highlightedBackgroundColourId, Palette::accent },
        { PopupMenu::highlightedTextColourId, Palette::lightText },
        { TextButton::buttonColourId, Palette::controlBackground },
        { TextButton::buttonOnColourId, Palette::accent },
        { TextButton::textColourOffId, Palette::gold },
        { TextButton::textColourOnId, Palette::lightText },
        { Label::textColourId, Palette::greyText },
    };

    // The id is printed in hex so a failure can be matched against JUCE's colour id constants.
    for (const auto& [id, colour] : scheme)
        EXPECT_EQ (lookAndFeel.findColour (id).getARGB(), colour.getARGB()) << "colour id 0x" << String::toHexString (id);

    // None of these ids are among the fifteen above, so the look and feel must return the same
    // colour for them as the plain one.
    const int untouched[] {
        ToggleButton::textColourId, ToggleButton::tickColourId, Label::backgroundColourId, Label::outlineColourId,
        TextEditor::backgroundColourId, TextEditor::textColourId, TextEditor::highlightColourId,
        ScrollBar::thumbColourId, Slider::thumbColourId, Slider::trackColourId, ListBox::backgroundColourId,
        PopupMenu::headerTextColourId, TooltipWindow::backgroundColourId, TooltipWindow::textColourId,
        ComboBox::focusedOutlineColourId, CaretComponent::caretColourId, AlertWindow::backgroundColourId,
    };

    for (const auto id : untouched)
        EXPECT_EQ (lookAndFeel.findColour (id).getARGB(), plain.findColour (id).getARGB())
            << "colour id 0x" << String::toHexString (id);
}

TEST (UiLookAndFeel, OverriddenFontsUseInterAtTheirSizes)
{
    FenroLookAndFeel lookAndFeel;
    juce::TextButton button;
    juce::ComboBox box;
    // Gives the family and style names that every overridden font must use.
    const auto& inter = interTypeface();

    struct Case
    {
        const char* what;
        juce::Font font;
        float height;
        bool bold;
    };

    // The three button fonts fit half the button height with a 14 px cap: 20 gives 10, 27 gives
    // 13.5, and 40 gives 14 rather than 20.
    const Case cases[] {
        { "text button 20 px", lookAndFeel.getTextButtonFont (button, 20), 10.0f, true },
        { "text button 27 px", lookAndFeel.getTextButtonFont (button, 27), 13.5f, true },
        { "text button 40 px", lookAndFeel.getTextButtonFont (button, 40), 14.0f, true },
        { "popup menu", lookAndFeel.getPopupMenuFont(), 13.0f, false },
        { "combo box", lookAndFeel.getComboBoxFont (box), 12.5f, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.font.getTypefaceName(), inter.family) << c.what;
        EXPECT_EQ (c.font.getTypefaceStyle(), c.bold ? inter.boldStyle : inter.regularStyle) << c.what;
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height) << c.what;
    }
}

//==============================================================================
namespace
{
// Draws all eight combinations of on, highlighted and down onto the same Graphics.
void drawEveryButtonState (FenroLookAndFeel& lookAndFeel, juce::TextButton& button, juce::Graphics& g)
{
    for (const bool on : { false, true })
    {
        // dontSendNotification sets the toggle state without running any listener.
        button.setToggleState (on, juce::dontSendNotification);

        for (const bool highlighted : { false, true })
            for (const bool down : { false, true })
                lookAndFeel.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId),
                                                  highlighted, down);
    }
}
} // namespace

TEST (UiLookAndFeel, BodiesDrawAtZeroAndOnePixel)
{
    FenroLookAndFeel lookAndFeel;

    // Zero and one pixel bodies, where insets and outlines would otherwise go negative.
    for (const auto size : { 0, 1 })
    {
        juce::TextButton button ("B");
        juce::ComboBox box;
        button.setSize (size, size);
        box.setSize (size, size);
        // A transparent 12 by 12 canvas, so any pixel drawn stands out by its alpha.
        juce::Image image (juce::Image::ARGB, 12, 12, true);
        juce::Graphics g (image);

        drawEveryButtonState (lookAndFeel, button, g);
        // One call draws the box up with an empty button area, the other down with a button
        // covering the whole box.
        lookAndFeel.drawComboBox (g, size, size, false, 0, 0, 0, 0, box);
        lookAndFeel.drawComboBox (g, size, size, true, 0, 0, size, size, box);

        // Sizes clamp at 0: nothing but the few pixels around the origin is touched.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (x >= 4 || y >= 5)
                {
                    // Only the corner x < 4, y < 5 may hold paint; every other pixel must remain
                    // fully transparent.
                    EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << size << " px: pixel " << x << ", " << y;
                }
    }
}

namespace
{
/** A text button drawn by the look and feel in one of its states, snapshotted. */
juce::Image snapshotButton (FenroLookAndFeel& lookAndFeel, const juce::String& name, bool on, bool highlighted, bool down)
{
    juce::TextButton button ("BROWSE");
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (120, 28);
    // Clicks must not change the toggle state, which is set directly below.
    button.setClickingTogglesState (false);
    button.setToggleState (on, juce::dontSendNotification);
    // setState forces the visual state without any real mouse input.
    button.setState (down ? juce::Button::buttonDown : (highlighted ? juce::Button::buttonOver : juce::Button::buttonNormal));
    auto image = snapshot (button, name, Palette::panelBackground);
    // Detached before returning, so the button no longer refers to the look and feel.
    button.setLookAndFeel (nullptr);
    return image;
}
} // namespace

TEST (UiLookAndFeel, TextButtonStatesShowTheirOutlines)
{
    FenroLookAndFeel lookAndFeel;

    auto image = snapshotButton (lookAndFeel, "UiLookAndFeel_button_off", false, false, false);
    // (0, 14) lies on the left edge at mid-height, where the outline is drawn.
    EXPECT_TRUE (pixelNear (image, 0, 14, Palette::outline));
    EXPECT_GT (image.getPixelAt (60, 4).getBrightness(), image.getPixelAt (60, 23).getBrightness())
        << "a body at rest is lighter at the top";

    image = snapshotButton (lookAndFeel, "UiLookAndFeel_button_hover", false, true, false);
    EXPECT_TRUE (pixelNear (image, 0, 14, Palette::accent));

    image = snapshotButton (lookAndFeel, "UiLookAndFeel_button_on", true, false, false);
    EXPECT_TRUE (pixelNear (image, 0, 14, Palette::brightGold));
    // When on, both the left and the right edge show bright gold.
    EXPECT_TRUE (pixelNear (image, 119, 14, Palette::brightGold));

    image = snapshotButton (lookAndFeel, "UiLookAndFeel_button_down", false, false, true);
    // The rows are sampled at y 4 and 23, the same as for the resting body, so the two gradients
    // can be compared.
    const auto top = image.getPixelAt (60, 4);
    const auto bottom = image.getPixelAt (60, 23);
    EXPECT_LT (top.getBrightness(), bottom.getBrightness()) << "a pressed body is darker at the top";

    image = snapshotButton (lookAndFeel, "UiLookAndFeel_button_on_down", true, false, true);
    // A button that is both on and down keeps the on outline.
    EXPECT_TRUE (pixelNear (image, 0, 14, Palette::brightGold));
}

TEST (UiLookAndFeel, ComboBoxUsesItsBackgroundAndAGoldArrow)
{
    FenroLookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    // Item ids start at 1.
    box.addItemList ({ "Low Pass", "High Pass" }, 1);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setSize (120, 28);

    // The chevron's lowest point: x0 = 119 + 0.5 - 18 = 101.5, y0 = 13.5 + 0.5 - 2.5 = 11.5, tip at (105.5, 16.5).
    auto image = snapshot (box, "UiLookAndFeel_combo", Palette::panelBackground);
    // The pixel just above the chevron's tip.
    EXPECT_TRUE (pixelNear (image, 105, 16, Palette::gold, 40));
    EXPECT_TRUE (pixelNear (image, 0, 14, Palette::outline, 16));

    // The box's own colours override the look and feel's: the background is taken from the box.
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff602020));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::blue);
    image = snapshot (box, "UiLookAndFeel_combo_red", Palette::panelBackground);
    const auto body = image.getPixelAt (60, 20);
    EXPECT_GT (body.getRed(), body.getGreen() + 40) << "the body takes the box's own background colour";
    // The box's blue arrowColourId has no effect; the arrow is still drawn gold.
    EXPECT_TRUE (pixelNear (image, 105, 16, Palette::gold, 40)) << "the arrow stays gold";
    box.setLookAndFeel (nullptr);
}
