/*
 * Computes every rectangle of the editor from its size with plain integer arithmetic, without
 * touching any component. EditorLayout::compute cuts off the header and the keyboard, then splits
 * the body 64/36 into an upper and a lower row. The helpers carve each area by removing strips
 * from its edges in a fixed order. Panels marked absent in Presence keep empty rectangles, and the
 * panels after them take the space. CapturePanelLayout::compute lays out the capture area and
 * switches to a compact arrangement when the area is too low for a picture strip.
 */
#include "EditorLayout.h"

namespace fenro
{
namespace
{
using Rect = juce::Rectangle<int>;

/** n x fraction in single precision, rounded to the nearest whole pixel (halves to even). */
int fractionOf (int n, float fraction)
{
    // For example, fractionOf (300, 0.15f) gives 45.
    return juce::roundToInt (static_cast<float> (n) * fraction);
}

void layoutHeader (EditorLayout& l, Rect headerArea, bool hasMasterKnob)
{
    auto inner = headerArea.reduced (10, 10);
    inner.removeFromLeft (210); // the logo

    auto tabs = inner.removeFromLeft (332).reduced (6, 2);
    // The 332 px strip, less 6 px on each side, leaves 320 px, so each tab cell is 64 px wide
    // before its 3 px insets.
    const auto tabWidth = tabs.getWidth() / 5;
    for (auto& tab : l.tabButtons)
        tab = tabs.removeFromLeft (tabWidth).reduced (3, 0);

    auto right = inner.removeFromRight (164);
    l.masterReadoutArea = right.removeFromRight (66);
    if (hasMasterKnob)
    {
        // The knob is a square of at most 34 px, smaller when the header is lower, with a 4 px gap
        // beside it.
        const auto u = juce::jmin (inner.getHeight(), 34);
        l.headerMasterKnob = right.removeFromRight (u + 4).withSizeKeepingCentre (u, u);
    }
    right.removeFromRight (6);
    l.meterArea = right.removeFromRight (10).reduced (0, 7);

    l.browseButton = inner.removeFromRight (66).reduced (4, 2);

    // The preset box takes whatever width is left between the tabs and the browse button. It has
    // 30 px buttons at each end and the name label between them.
    l.presetBoxArea = inner.reduced (10, 4);
    auto p = l.presetBoxArea;
    l.prevPresetButton = p.removeFromLeft (30).reduced (1, 0);
    l.nextPresetButton = p.removeFromRight (30).reduced (1, 0);
    l.presetNameLabel = p.reduced (8, 0);
}

void layoutUpperRow (EditorLayout& l, const EditorLayout::Presence& present)
{
    auto t = l.topArea.reduced (10, 8);
    const auto fullWidth = t.getWidth();
    // The oscillator strip gets 66% of the height. Each of the first two panels takes a third of
    // the full width, and the third panel takes the rest. An absent panel gives up its third, so
    // the panels after it move left and the last one widens.
    auto osc = t.removeFromTop (fractionOf (t.getHeight(), 0.66f));
    for (size_t i = 0; i < 2; ++i)
        if (present.oscPanels[i])
            l.oscPanels[i] = osc.removeFromLeft (fullWidth / 3).reduced (4, 0);
    if (present.oscPanels[2])
        l.oscPanels[2] = osc.reduced (4, 0);

    t.removeFromTop (8);
    auto row = t;

    // For example, a 1200 px row gives source panels of 100 px each.
    const auto sourceWidth = juce::jlimit (78, 116, row.getWidth() / 12);
    if (present.subPanel)
        l.subPanel = row.removeFromLeft (sourceWidth).reduced (4, 0);
    if (present.noisePanel)
        l.noisePanel = row.removeFromLeft (sourceWidth).reduced (4, 0);
    if (present.mixerPanel)
        l.mixerPanel = row.removeFromLeft (juce::jlimit (150, 230, row.getWidth() / 5)).reduced (4, 0);

    // The capture area is cut from the right before the filters, so the filters get whatever width
    // remains.
    l.captureArea = row.removeFromRight (juce::jlimit (210, 280, row.getWidth() / 4)).reduced (4, 0);

    auto f = row.reduced (4, 0);
    const auto filterAreaX = f.getX();
    const auto filterAreaWidth = f.getWidth();
    // The 22 px strip at the top is kept for the routing box and label that are placed below.
    f.removeFromTop (22); // the routing strip
    const auto half = f.getWidth() / 2;
    if (present.filterPanels[0])
        l.filterPanels[0] = f.removeFromLeft (half).reduced (3, 0);
    if (present.filterPanels[1])
        l.filterPanels[1] = f.reduced (3, 0);

    // The routing box is centred over both filters; "ROUTE" is written left of it.
    const auto x1 = filterAreaX + 3;
    // The span covers both filter panels. With a 600 px filter area: half is 300, span is 300 +
    // 294 = 594, and the box is jlimit (90, 150, 514) = 150 wide, centred at x1 + 297.
    const auto span = half + juce::jmax (0, filterAreaWidth - half - 6);
    const auto boxWidth = juce::jlimit (90, 150, span - 80);
    l.routingBoxArea = { x1 + span / 2 - boxWidth / 2, row.getY() + 1, boxWidth, 18 };
    // The label runs from x1 + 2 to 6 px before the box, and is 0 wide when there is no room.
    l.routeLabelArea = { x1 + 2, row.getY() + 1, juce::jmax (0, l.routingBoxArea.getX() - x1 - 6), 18 };

    // The capture sub-layout uses the final capture area, so it must run after that area is set.
    l.capture = CapturePanelLayout::compute (l.captureArea);
}

void layoutLowerRow (EditorLayout& l)
{
    auto u = l.bottomArea.reduced (10, 6);
    const auto fullWidth = u.getWidth();
    // The panels take 15%, 28% and 39% of the full width; the last panel gets the remainder of
    // about 18%.
    l.macroPanel = u.removeFromLeft (fractionOf (fullWidth, 0.15f)).reduced (4, 0);
    l.envelopePanel = u.removeFromLeft (fractionOf (fullWidth, 0.28f)).reduced (4, 0);
    l.lfoPanel = u.removeFromLeft (fractionOf (fullWidth, 0.39f)).reduced (4, 0);
    l.veloNotePanel = u.reduced (4, 0);
}

void layoutGlobalPage (EditorLayout& l, bool hasTransposeKnob)
{
    auto g = l.pageArea.reduced (14, 10);
    // The voicing area gets the top 58%; below it, the range area takes the left 42%.
    l.voicingArpArea = g.removeFromTop (fractionOf (g.getHeight(), 0.58f)).reduced (0, 4);
    g.removeFromTop (8);
    l.performanceRangeArea = g.removeFromLeft (fractionOf (g.getWidth(), 0.42f));
    auto k = g.reduced (8, 6);
    // Without the transpose knob, the master knob takes the whole knob area.
    if (hasTransposeKnob)
        l.transposeKnob = k.removeFromLeft (k.getWidth() / 2).reduced (16, 0);
    l.globalMasterKnob = k.reduced (16, 0);
}

/** The union of two rectangles, or the one that is not empty. */
Rect unionOf (Rect a, Rect b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a.getUnion (b);
}
} // namespace

namespace
{
// Fixed heights in pixels of the capture panel's rows and gaps.
constexpr int captureControlsHeight = 18, captureStatusGap = 2, captureStatusHeight = 15, captureDotsRoom = 7,
              captureRootRowHeight = 14, captureRowGap = 2;

/** The mode box at the right of `controls`, min (92, width x 2 / 5) wide; 4 px apart, the preview
    button min (rest, 174) wide, centred in the rest. */
void placeCaptureControls (CapturePanelLayout& l, Rect controls)
{
    // For example, 200 px of controls give a mode box of jmin (92, 80) = 80 px, then a 116 px
    // preview button after the 4 px gap.
    l.modeBox = controls.removeFromRight (juce::jmin (92, controls.getWidth() * 2 / 5));
    controls.removeFromRight (4);
    const auto previewWidth = juce::jmin (controls.getWidth(), 174);
    l.preview = controls.withSizeKeepingCentre (previewWidth, controls.getHeight());
}

/** Cuts the room for the confidence dots and the root and confidence row from the bottom of `area`. */
void placeRootRow (CapturePanelLayout& l, Rect& area)
{
    area.removeFromBottom (captureDotsRoom);
    auto row = area.removeFromBottom (captureRootRowHeight);
    // The root read-out takes 11/20 of the row width, and the confidence read-out takes the rest.
    l.root = row.removeFromLeft (row.getWidth() * 11 / 20);
    l.confidence = row;
    area.removeFromBottom (captureRowGap);
}

/** A frame too low for a picture strip above the read-outs: the capture button goes to the left
    of the controls row, and the read-outs keep the whole width. */
CapturePanelLayout computeLowCapturePanel (Rect c, CapturePanelLayout l)
{
    // The area below `top`, less 4 px at the bottom and 10 px at each side.
    const auto contentBelow = [c] (int top) { return c.withTrimmedTop (top).withTrimmedBottom (4).reduced (10, 0); };
    constexpr int smallestWaveform = 12, smallestButton = 20, largestButton = 30;
    constexpr int readOuts = captureStatusGap + captureStatusHeight + captureDotsRoom + captureRootRowHeight + captureRowGap;

    // The hint is shown only when the waveform display still gets its smallest height with it.
    auto content = contentBelow (36);
    // When there is no room, the hint drops to height 0 and the content starts 12 px higher.
    if (content.getHeight() - smallestButton - readOuts < smallestWaveform)
    {
        l.hint = { c.getX(), c.getY() + 24, c.getWidth(), 0 };
        content = contentBelow (24);
    }

    // Without the waveform display the button takes the height that is left, up to largestButton.
    const auto spare = content.getHeight() - smallestButton - readOuts;
    const auto showsWaveform = spare >= smallestWaveform;
    // With the waveform, the button is 20 px. Without it, the button is 20 + spare, kept within
    // 20..30, so a spare of 5 gives 25. Either way it is at most a third of the width.
    const auto side = juce::jmin (showsWaveform ? smallestButton : juce::jlimit (smallestButton, largestButton, smallestButton + spare),
                                  content.getWidth() / 3);

    auto row = content.removeFromBottom (side);
    l.button = row.removeFromLeft (side);
    row.removeFromLeft (6);
    placeCaptureControls (l, row.withSizeKeepingCentre (row.getWidth(), juce::jmin (captureControlsHeight, row.getHeight())));
    content.removeFromBottom (captureStatusGap);
    l.status = content.removeFromBottom (captureStatusHeight);
    placeRootRow (l, content);

    // A hidden waveform becomes a zero-height rectangle at the content's bottom, so its position
    // stays inside the panel.
    l.waveform = showsWaveform ? content : Rect (content.getX(), content.getBottom(), content.getWidth(), 0);
    // The low layout never shows the wavetable view; it gets a zero-size rectangle.
    l.wavetableView = { l.waveform.getX(), l.waveform.getBottom(), 0, 0 };
    return l;
}
} // namespace

CapturePanelLayout CapturePanelLayout::compute (Rect c)
{
    CapturePanelLayout l;
    l.title = { c.getX(), c.getY() + 7, c.getWidth(), 15 };
    l.hint = { c.getX(), c.getY() + 24, c.getWidth(), 12 };

    auto content = c.withTrimmedTop (36).withTrimmedBottom (4).reduced (10, 0);
    constexpr int smallestPicture = 24;
    // The threshold is 18 + 2 + 15 + 7 + 14 + 2 + 24 = 82 px of content. Content is the panel
    // height less 40, so panels lower than 122 px use the low layout.
    if (content.getHeight() < captureControlsHeight + captureStatusGap + captureStatusHeight + captureDotsRoom
                                  + captureRootRowHeight + captureRowGap + smallestPicture)
        return computeLowCapturePanel (c, l);

    // The status area takes two lines (29 px) once the content is at least 150 px high.
    const auto twoStatusLines = content.getHeight() >= 150;
    placeCaptureControls (l, content.removeFromBottom (captureControlsHeight));
    content.removeFromBottom (captureStatusGap);
    l.status = content.removeFromBottom (twoStatusLines ? 29 : captureStatusHeight);
    placeRootRow (l, content);

    // The picture strip: the button at the left, centred vertically; the waveform display right of it.
    auto pictures = content;
    // The button is a square of at most 76 px, no taller than the strip and no wider than a third
    // of it.
    const auto side = juce::jmin (76, pictures.getHeight(), pictures.getWidth() / 3);
    l.button = pictures.removeFromLeft (side).withSizeKeepingCentre (side, side);
    pictures.removeFromLeft (6);
    // The wavetable view needs 68 px. It then takes 2/5 of the height from the bottom, at least 26
    // px: 80 px gives 32.
    if (pictures.getHeight() >= 68)
    {
        l.wavetableView = pictures.removeFromBottom (juce::jmax (26, pictures.getHeight() * 2 / 5));
        pictures.removeFromBottom (4);
    }
    else
    {
        l.wavetableView = { pictures.getX(), pictures.getBottom(), 0, 0 };
    }
    l.waveform = pictures;
    return l;
}

EditorLayout EditorLayout::compute (int width, int height, const Presence& present)
{
    EditorLayout l;
    // Negative sizes count as 0, so every rectangle stays valid.
    width = juce::jmax (0, width);
    height = juce::jmax (0, height);
    auto bounds = Rect (0, 0, width, height);

    l.headerArea = bounds.removeFromTop (56);
    layoutHeader (l, l.headerArea, present.headerMasterKnob);

    auto body = bounds;
    l.keyboardArea = body.removeFromBottom (108);
    l.keyboardPanel = l.keyboardArea.reduced (10, 8);

    // At 1280x800 the body is 800 - 56 - 108 = 636 px, so the top row gets 407 px and the bottom
    // row 229 px.
    l.topArea = body.removeFromTop (fractionOf (body.getHeight(), 0.64f));
    l.bottomArea = body;
    // The global page covers both rows, in place of the upper and lower panels.
    l.pageArea = unionOf (l.topArea, l.bottomArea).reduced (10, 8);

    layoutUpperRow (l, present);
    layoutLowerRow (l);
    layoutGlobalPage (l, present.transposeKnob);

    // The mixer panel on the Mix tab spans both rows, inset 90 px at each side and 44 px at the
    // top and bottom.
    l.mixerPanelOnMixTab = unionOf (l.topArea, l.bottomArea).reduced (90, 44);

    // Clamping the header height keeps the browser's position right in windows lower than 56 px.
    // The browser sits 40 px in from each side, from 24 px below the header to 24 px above the
    // bottom.
    const auto headerHeight = juce::jmin (height, 56);
    l.presetBrowser = { 40, headerHeight + 24, juce::jmax (0, width - 80), juce::jmax (0, (height - headerHeight) - 48) };
    return l;
}
} // namespace fenro
