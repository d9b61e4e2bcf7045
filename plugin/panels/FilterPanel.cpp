/*
 * Builds one filter's panel from an ID set. Each control is bound to its parameter through shared
 * helpers, and a control whose parameter is missing is left out or left unbound. The editor's
 * timer calls tick, which reads the parameters as plain values, hands them with the sample rate to
 * the response curve, and repaints the panel only when the on state flips. paint, resized and
 * placeEnableButton all derive their geometry from the title strip height.
 */
#include "FilterPanel.h"

#include "FenroKnob.h"
#include "InterFont.h"
#include "TitledPanelFrame.h"
#include "PanelControls.h"
#include "Palette.h"

namespace fenro
{
FilterPanel::FilterPanel (juce::AudioProcessorValueTreeState& stateToUse, FilterParameterIds idsToUse,
                          juce::String titleToUse)
    : state (stateToUse), ids (std::move (idsToUse)), title (std::move (titleToUse))
{
    addAndMakeVisible (curve);
    fillChoiceBox (modeBox, ids.mode);
    fillChoiceBox (slopeBox, ids.slope);

    // A knob may come back null, and getKnobs and resized skip null knobs.
    cutoffKnob = makePanelKnob (*this, state, ids.cutoff, "CUT", " Hz");
    resonanceKnob = makePanelKnob (*this, state, ids.resonance, "RES");
    driveKnob = makePanelKnob (*this, state, ids.drive, "DRV");
    mixKnob = makePanelKnob (*this, state, ids.mix, "MIX");
    keytrackKnob = makePanelKnob (*this, state, ids.keytrack, "KEY");

    // An empty enable ID marks an always-on filter, so no button is made and isFilterOn returns
    // true.
    if (ids.enabled.isNotEmpty())
    {
        enableButton = makeFilterEnableButton();
        styleSwitchButton (*enableButton);
        enableAttachment = attachSwitch (*enableButton, state.getParameter (ids.enabled));

        // Unbound, the button could only lie about the filter: it stays off.
        if (enableAttachment == nullptr)
            enableButton->setClickingTogglesState (false);
        addAndMakeVisible (*enableButton);
    }
    // Seeding this means the first tick repaints only if the on state changed since construction.
    lastDrawnOn = isFilterOn();
}

FilterPanel::~FilterPanel() = default;

void FilterPanel::fillChoiceBox (juce::ComboBox& box, const juce::String& parameterId)
{
    styleChoiceBox (box);
    // The attachments are members declared after the boxes, so they are destroyed before the boxes
    // they drive.
    if (auto attachment = attachChoiceBox (box, state.getParameter (parameterId)))
        boxAttachments.push_back (std::move (attachment));
    addAndMakeVisible (box);
}

bool FilterPanel::isFilterOn() const
{
    if (ids.enabled.isEmpty())
        return true;
    // With the default 0, an enable ID whose parameter does not exist reads as off.
    return readPlainValue (state, ids.enabled, 0.0f) >= 0.5f;
}

std::vector<FenroKnob*> FilterPanel::getKnobs() const
{
    std::vector<FenroKnob*> knobs;
    for (const auto* slot : { &cutoffKnob, &resonanceKnob, &driveKnob, &mixKnob, &keytrackKnob })
        if (*slot != nullptr)
            knobs.push_back (slot->get());
    return knobs;
}

void FilterPanel::placeEnableButton()
{
    if (enableButton == nullptr)
        return;
    const int w = getWidth();
    // The button slot is 38 px, narrowed to the panel width. A 200 px panel puts the button at x
    // 166, 30 px wide, inset 3 px from the strip's top and bottom.
    const int m = juce::jmin (w, 38);
    enableButton->setBounds (w - m + 4, 3, juce::jmax (0, m - 8), juce::jmax (0, titleStripHeight (getHeight()) - 6));
}

void FilterPanel::tick (float level)
{
    const float input = std::isfinite (level) ? juce::jlimit (0.0f, 1.5f, level) : 0.0f;
    // Each tick keeps 60% of the old level, so a step from 0 to 1 shows 0.4, 0.64 and 0.78 over
    // three ticks.
    curve.setLevel (curve.getLevel() * 0.6f + input * 0.4f);

    // A filter without a cutoff parameter has nothing to draw and shows its caption.
    const bool hasCutoff = state.getRawParameterValue (ids.cutoff) != nullptr;
    // Choice values are truncated and clamped, so an out-of-range mode or slope still draws a
    // valid response.
    const int mode = juce::jlimit (0, 3, static_cast<int> (readPlainValue (state, ids.mode, 0.0f)));
    const int slope = juce::jlimit (0, 1, static_cast<int> (readPlainValue (state, ids.slope, 0.0f)));
    const bool on = isFilterOn();

    // The 1000 Hz fallback never draws, because a missing cutoff turns the curve off through
    // hasCutoff.
    curve.update (mode, slope, readPlainValue (state, ids.cutoff, 1000.0f), readPlainValue (state, ids.resonance, 0.0f),
                  readPlainValue (state, ids.drive, 0.0f), sampleRate, on && hasCutoff);

    // The frame, dot and title change colour with the on state.
    if (on != lastDrawnOn)
    {
        lastDrawnOn = on;
        repaint();
    }
}

void FilterPanel::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int t = titleStripHeight (getHeight());
    const bool on = isFilterOn();

    paintTitledPanelFrame (g, w, getHeight(), t,
                     on ? Palette::accent.withAlpha ((juce::uint8) 0x99) : Palette::outline.withAlpha ((juce::uint8) 0x80),
                     1.2f, on ? Palette::brightGold : Palette::dimText);

    // The title stops 42 px short of the right edge to clear the button, or 8 px without one. It
    // never ends before x 24, so its width stays at least 2.
    const int right = juce::jmax (24, enableButton != nullptr ? w - 42 : w - 8);
    g.setColour (on ? Palette::gold : Palette::greyText);
    g.setFont (makeInterFont (10.5f, true));
    g.drawFittedText (title, 22, 0, right - 22, t, juce::Justification::centredLeft, 1, 0.55f);
}

void FilterPanel::resized()
{
    const int w = getWidth();
    const int t = titleStripHeight (getHeight());
    const auto content = panelContentArea (w, getHeight(), t);
    const int cw = content.getWidth();
    int y = content.getY();
    int rest = content.getHeight();

    const auto take = [&y, &rest] (int amount)
    {
        const int taken = juce::jmin (amount, rest);
        const int top = y;
        y += taken;
        rest -= taken;
        return std::make_pair (top, taken);
    };

    // The curve gets 40% of the content height, at least 40 px but never more than there is: 300
    // gives 120, 80 gives 40, and 30 gives 30.
    const int c = juce::jmin (rest, juce::jmax (40, 40 * rest / 100));
    curve.setBounds (8, take (c).first, cw, c);

    take (4);
    const auto mode = take (19);
    modeBox.setBounds (9, mode.first, juce::jmax (0, w - 18), mode.second);
    take (3);
    const auto slope = take (19);
    slopeBox.setBounds (9, slope.first, juce::jmax (0, w - 18), slope.second);
    take (4);

    const int k = rest;
    // The remaining height splits into two knob rows, with an odd pixel going to the lower row;
    // for example, 101 gives 50 and 51.
    const int rowHeights[2] = { k / 2, k - k / 2 };
    const int rowTops[2] = { y, y + k / 2 };

    struct Cell { FenroKnob* knob; int row; int width; };
    // A width of -1 means the rest of the row: CUT takes half and RES the remainder, while DRV and
    // MIX take a third each and KEY the remainder, so rounding leftovers go to the last knob.
    const Cell cells[] = { { cutoffKnob.get(), 0, cw / 2 },   { resonanceKnob.get(), 0, -1 },
                           { driveKnob.get(), 1, cw / 3 },    { mixKnob.get(), 1, cw / 3 },
                           { keytrackKnob.get(), 1, -1 } };

    int x[2] = { 8, 8 };
    for (const auto& cell : cells)
    {
        // A missing knob reserves no cell, so the next knob in its row starts where the missing
        // one would have.
        if (cell.knob == nullptr)
            continue;
        const int left = juce::jmax (0, cw - (x[cell.row] - 8));
        const int width = cell.width < 0 ? left : juce::jmin (left, cell.width);
        cell.knob->setBounds (x[cell.row] + 2, rowTops[cell.row] + 1, juce::jmax (0, width - 4),
                              juce::jmax (0, rowHeights[cell.row] - 2));
        x[cell.row] += width;
    }
}

std::unique_ptr<FilterPanel> makeFilterPanel (juce::AudioProcessorValueTreeState& state,
                                              const FilterParameterIds& ids, const juce::String& title)
{
    return std::make_unique<FilterPanel> (state, ids, title);
}

std::unique_ptr<juce::TextButton> makeFilterEnableButton()
{
    return makeTextButton ("ON");
}
} // namespace fenro
