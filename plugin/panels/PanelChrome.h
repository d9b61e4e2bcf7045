#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace fenro
{
/** Styles a panel's tab: the text, no self-toggling on click, grey text turning light when on,
    a control background turning accent when on, and the click action. Message thread. */
void setUpPanelTab (juce::TextButton& tab, const juce::String& text, std::function<void()> onClick);

/** Lays `count` tabs out in a strip of height stripHeight across width: cells of width / count
    (never past the right edge), each tab its cell inset by 1 px on every side. Message thread. */
void layoutPanelTabs (juce::TextButton* tabs, int count, int width, int stripHeight);

/** Sizes of a tabbed panel's upper part (the envelope and LFO panels). */
struct TabbedPanelMetrics
{
    int tabCount;          ///< tabs across the strip
    int tabStripHeight;    ///< strip height (less when the panel is lower)
    int minDisplayHeight;  ///< the display's least height while the content allows it
    int displayPercent;    ///< the display's share of the content height, in percent
    int chipWidth;         ///< the chip's greatest width
    int chipHeight;
};

/** What layoutTabbedPanel leaves to the panel: the display and the area below it. */
struct TabbedPanelAreas
{
    juce::Rectangle<int> display;  ///< (8, strip + 6, width - 16, d)
    juce::Rectangle<int> controls; ///< below the display after a gap of up to 6 px, same x and width
};

/**
    Lays out a tabbed panel of width x height: the tab strip (layoutPanelTabs), the display 8 px in
    from the sides and 6 px below the strip with height d = min (h, max (minDisplayHeight,
    displayPercent x h / 100)) of the content height h = height - strip - 12, and the chip (when not
    null) right-aligned 4 px inside the display's top right corner, brought to the front. Integer
    arithmetic; no size below 0. Message thread.
*/
TabbedPanelAreas layoutTabbedPanel (juce::TextButton* tabs, juce::Component* chip, int width, int height,
                                    const TabbedPanelMetrics& metrics);

/** Turns tab `selected` on and the others off, without notification. Message thread. */
void showSelectedTab (juce::TextButton* tabs, int count, int selected);

/** The panel box of the envelope and LFO panels: panelBackground with corner radius 6 and a
    1 px accent outline at alpha 0x8c. */
void paintPanelFrame (juce::Graphics& g, juce::Rectangle<int> area);

/** A display well: insetBackground with corner radius 3 and a 1 px outline. */
void paintDisplayWell (juce::Graphics& g, juce::Rectangle<int> area);
} // namespace fenro
