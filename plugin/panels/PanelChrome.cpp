/*
 * Provides free helpers for tabbed panels: styling tab buttons, dividing the tab strip, laying out
 * a display area and a body area with an optional corner chip, toggling the selected tab, and
 * painting the frame and the display well. layoutTabbedPanel calls layoutPanelTabs itself and
 * returns two rectangles for the caller to place its content in. Tab selection is driven by
 * showSelectedTab, not by clicks.
 */
#include "PanelChrome.h"

#include "Palette.h"

#include <algorithm>

namespace fenro
{
void setUpPanelTab (juce::TextButton& tab, const juce::String& text, std::function<void()> onClick)
{
    tab.setButtonText (text);
    // Clicking never toggles a tab. The caller's onClick decides the selection and shows it
    // through showSelectedTab.
    tab.setClickingTogglesState (false);
    tab.setColour (juce::TextButton::textColourOffId, Palette::greyText);
    tab.setColour (juce::TextButton::textColourOnId, Palette::lightText);
    tab.setColour (juce::TextButton::buttonColourId, Palette::controlBackground);
    tab.setColour (juce::TextButton::buttonOnColourId, Palette::accent);
    tab.onClick = std::move (onClick);
}

void layoutPanelTabs (juce::TextButton* tabs, int count, int width, int stripHeight)
{
    if (count <= 0)
        return;

    // Example: width 300 and four tabs give 75 px cells. Tabs sit at x 1, 76, 151 and 226, each 73
    // wide, leaving a 2 px gap between neighbours. Any remainder from the division is left empty
    // at the right.
    const auto cellWidth = std::max (0, width) / count;
    for (int i = 0, x = 0; i < count; ++i)
    {
        const auto cell = std::min (cellWidth, std::max (0, width - x));
        tabs[i].setBounds (x + 1, 1, std::max (0, cell - 2), std::max (0, stripHeight - 2));
        x += cell;
    }
}

TabbedPanelAreas layoutTabbedPanel (juce::TextButton* tabs, juce::Component* chip, int width, int height,
                                    const TabbedPanelMetrics& metrics)
{
    // The strip height is clamped to 0..height, so a short panel never gets a strip taller than
    // itself.
    const auto t = std::max (0, std::min (height, metrics.tabStripHeight));
    layoutPanelTabs (tabs, metrics.tabCount, width, t);

    const auto w = std::max (0, width - 16);
    const auto h = std::max (0, height - t - 12);
    // The display takes displayPercent of h, but at least minDisplayHeight unless h is smaller.
    // Example: height 300 with a 24 px strip gives h 264, and at 40% the display is 105.
    const auto d = std::min (h, std::max (metrics.minDisplayHeight, metrics.displayPercent * h / 100));

    if (chip != nullptr)
    {
        // The chip is narrowed to fit within w - 8. It sits 4 px in from the display's right edge
        // and 4 px below its top. toFront(false) raises it above the display without taking focus.
        const auto c = std::max (0, std::min (metrics.chipWidth, w - 8));
        chip->setBounds (8 + w - 4 - c, t + 10, c, metrics.chipHeight);
        chip->toFront (false);
    }

    // The gap is at most 6 px and shrinks to 0 when the display fills h. The body gets whatever
    // height remains.
    const auto gap = std::min (6, h - d);
    return { { 8, t + 6, w, d }, { 8, t + 6 + d + gap, w, std::max (0, h - d - gap) } };
}

void showSelectedTab (juce::TextButton* tabs, int count, int selected)
{
    for (int i = 0; i < count; ++i)
        tabs[i].setToggleState (i == selected, juce::dontSendNotification);
}

void paintPanelFrame (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto box = area.toFloat();
    g.setColour (Palette::panelBackground);
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (Palette::accent.withAlpha ((juce::uint8) 0x8c));
    g.drawRoundedRectangle (box, 6.0f, 1.0f);
}

void paintDisplayWell (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto box = area.toFloat();
    g.setColour (Palette::insetBackground);
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (box, 3.0f, 1.0f);
}
} // namespace fenro
