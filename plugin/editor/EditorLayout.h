#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace fenro
{
/**
    The capture panel's interior inside its frame `c`: text rows first, pictures in what is left.

    - The title label is (c.x, c.y + 7, c.width, 15); the hint, which the editor paints, lies at
      (c.x, c.y + 24, c.width, 12) when it is shown. Everything else lies in the content box from
      below the hint (c.y + 36), or below the title (c.y + 24) when the hint is left out, to 4 px
      above the frame's bottom, 10 px in from its sides.
    - From the bottom of the content box: the controls row, 18 high (the mode box at its right,
      min (92, width x 2 / 5) wide; 4 px apart, the preview button min (rest, 174) wide, centred in
      the rest); 2 px; the status line, one line of its 13 px text (15 high) or two lines (29 high)
      once the content box is 150 px high or more.
    - A content box of 82 px or more (a frame 122 px high or more): 7 px kept free for the
      confidence dots, the root and confidence row (14 high; root the left 11/20, confidence the
      rest) and 2 px over the whole width. What is left above is the picture strip: the capture
      button, a square of side min (76, strip height, strip width / 3), at its left, centred
      vertically; 6 px to its right the column of the waveform display. When that column is 68 px
      high or more, its lower max (26, height x 2 / 5) px (after 4 px) hold the captured-wavetable
      view; otherwise the view is empty.
    - A lower frame (down to the 92 px of the smallest window) keeps every read-out at the whole
      width and sets the capture button at the left of the controls row instead: from the bottom,
      the button row (the button, a square of side 20, or when the waveform display has no room,
      of the height left up to 30; 6 px; the mode box and the preview button as above, 18 high,
      centred in the rest), 2 px, the status line (15), 7 px for the dots, the root and
      confidence row (14), 2 px and the waveform display in what is left when that is 12 px or
      more (otherwise it is empty). The hint is shown when the waveform display still gets its
      12 px with it; otherwise it is left out. The captured-wavetable view is empty.

    So in every frame the window gives (from 202 x 92 at its smallest size up) every text row and
    control has at least its text height, nothing overlaps and everything stays inside the frame.
*/
struct CapturePanelLayout
{
    juce::Rectangle<int> title, hint, waveform, button, wavetableView, root, confidence, status, modeBox, preview;

    /** The interior of frame `c` (whole pixels; every size clamped at 0). Any thread. */
    static CapturePanelLayout compute (juce::Rectangle<int> c);
};

/**
    Every rectangle of the editor's window for a width and height: header controls, layout
    areas, section panels, capture panel, pages and the browser overlay. A pure function of the
    size and of which optional children exist (an absent panel takes no room where the window's
    rules say so). Integer rectangle arithmetic throughout; no size falls below 0.
*/
struct EditorLayout
{
    /** The optional children that exist. Panels of the lower row and of the pages need no flag:
        their slots are cut whether or not they exist. */
    struct Presence
    {
        bool headerMasterKnob = false;
        std::array<bool, 3> oscPanels {};
        bool subPanel = false, noisePanel = false, mixerPanel = false;
        std::array<bool, 2> filterPanels {};
        bool transposeKnob = false;
    };

    /** The layout of a width x height window. Any thread. */
    static EditorLayout compute (int width, int height, const Presence& present);

    // Areas the editor stores and paints into.
    juce::Rectangle<int> headerArea, presetBoxArea, meterArea, masterReadoutArea, keyboardArea, topArea, bottomArea,
        pageArea, captureArea, routingBoxArea, routeLabelArea, voicingArpArea, performanceRangeArea;

    // Header controls.
    std::array<juce::Rectangle<int>, 5> tabButtons;
    juce::Rectangle<int> prevPresetButton, nextPresetButton, presetNameLabel, browseButton, headerMasterKnob;

    // OSC tab.
    std::array<juce::Rectangle<int>, 3> oscPanels;
    juce::Rectangle<int> subPanel, noisePanel, mixerPanel;
    std::array<juce::Rectangle<int>, 2> filterPanels;
    CapturePanelLayout capture;
    juce::Rectangle<int> macroPanel, envelopePanel, lfoPanel, veloNotePanel;

    // Other tabs and overlays.
    juce::Rectangle<int> mixerPanelOnMixTab, transposeKnob, globalMasterKnob, keyboardPanel, presetBrowser;
};
} // namespace fenro
