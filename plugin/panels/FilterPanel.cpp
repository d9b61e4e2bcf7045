#include "FilterPanel.h"

#include "FenroKnob.h"
#include "InterFont.h"
#include "TitledPanelFrame.h"
#include "PanelControls.h"
#include "Palette.h"

#include <cmath>

namespace fenro
{
FilterPanel::FilterPanel (juce::AudioProcessorValueTreeState& stateToUse, FilterParameterIds idsToUse,
                          juce::String titleToUse)
    : state (stateToUse), ids (std::move (idsToUse)), title (std::move (titleToUse))
{
    addAndMakeVisible (curve);
    fillChoiceBox (modeBox, ids.mode);
    fillChoiceBox (slopeBox, ids.slope);

    cutoffKnob = makePanelKnob (*this, state, ids.cutoff, "CUT", " Hz");
    resonanceKnob = makePanelKnob (*this, state, ids.resonance, "RES");
    driveKnob = makePanelKnob (*this, state, ids.drive, "DRV");
    mixKnob = makePanelKnob (*this, state, ids.mix, "MIX");
    keytrackKnob = makePanelKnob (*this, state, ids.keytrack, "KEY");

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
    lastDrawnOn = isFilterOn();
}

FilterPanel::~FilterPanel() = default;

void FilterPanel::fillChoiceBox (juce::ComboBox& box, const juce::String& parameterId)
{
    styleChoiceBox (box);
    if (auto attachment = attachChoiceBox (box, state.getParameter (parameterId)))
        boxAttachments.push_back (std::move (attachment));
    addAndMakeVisible (box);
}

bool FilterPanel::isFilterOn() const
{
    if (ids.enabled.isEmpty())
        return true;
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

double FilterPanel::usableSampleRate (double processorRate) noexcept
{
    return processorRate > 0.0 && std::isfinite (processorRate) ? processorRate : 44100.0;
}

void FilterPanel::placeEnableButton()
{
    if (enableButton == nullptr)
        return;
    const int w = getWidth();
    const int m = juce::jmin (w, 38);
    enableButton->setBounds (w - m + 4, 3, juce::jmax (0, m - 8), juce::jmax (0, titleStripHeight (getHeight()) - 6));
}

void FilterPanel::tick (float level)
{
    const float input = std::isfinite (level) ? juce::jlimit (0.0f, 1.5f, level) : 0.0f;
    curve.setLevel (curve.getLevel() * 0.6f + input * 0.4f);

    // A filter without a cutoff parameter has nothing to draw and shows its caption.
    const bool hasCutoff = state.getRawParameterValue (ids.cutoff) != nullptr;
    const int mode = juce::jlimit (0, 3, static_cast<int> (readPlainValue (state, ids.mode, 0.0f)));
    const int slope = juce::jlimit (0, 1, static_cast<int> (readPlainValue (state, ids.slope, 0.0f)));
    const bool on = isFilterOn();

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
    const int h = content.getHeight();

    // Stacked: curve, mode box, slope box, then two knob rows below, as long as each row is tall
    // enough for a knob's caption, dial and readout.
    const int c = juce::jmin (h, juce::jmax (40, 40 * h / 100));
    const int stackedKnobHeight = h - c - juce::jmin (h - c, 4 + 19 + 3 + 19 + 4);
    if (stackedKnobHeight / 2 >= minimumKnobRowHeight)
    {
        int y = content.getY();
        curve.setBounds (8, y, cw, c);
        y += c + 4;
        modeBox.setBounds (9, y, juce::jmax (0, w - 18), 19);
        y += 19 + 3;
        slopeBox.setBounds (9, y, juce::jmax (0, w - 18), 19);
        y += 19 + 4;
        placeKnobs ({ 8, y, cw, stackedKnobHeight }, 2);
        return;
    }

    // Compact (a panel too low for the stack, as in the window's filter row): the curve at the
    // left over the full content height; at its right the two boxes side by side and the knobs
    // below them, in two rows when they fit, else in one.
    const int curveWidth = cw * 36 / 100;
    curve.setBounds (8, content.getY(), curveWidth, h);

    const int rx = 8 + curveWidth + juce::jmin (6, cw - curveWidth);
    const int rw = juce::jmax (0, cw - (rx - 8));
    const int boxHeight = juce::jmin (19, h);
    const int modeWidth = juce::jmax (0, rw - 4) / 2;
    modeBox.setBounds (rx, content.getY(), modeWidth, boxHeight);
    slopeBox.setBounds (rx + modeWidth + juce::jmin (4, rw - modeWidth), content.getY(),
                        juce::jmax (0, rw - modeWidth - 4), boxHeight);

    const int gap = juce::jmin (4, h - boxHeight);
    const int k = h - boxHeight - gap;
    placeKnobs ({ rx, content.getY() + boxHeight + gap, rw, k }, k / 2 >= minimumKnobRowHeight ? 2 : 1);
}

void FilterPanel::placeKnobs (juce::Rectangle<int> area, int rows)
{
    // Two rows: CUT in the left half and RES in the rest, then DRV and MIX in thirds and KEY in the
    // rest. One row: a fifth each, KEY taking the rest. Cells are filled from the left by the knobs
    // that exist; each knob is its cell inset by 2 px across and 1 px down.
    const int w = area.getWidth();
    const int k = area.getHeight();
    const int rowHeights[2] = { rows == 2 ? k / 2 : k, k - k / 2 };
    const int rowTops[2] = { area.getY(), area.getY() + k / 2 };

    struct Cell { FenroKnob* knob; int row; int width; };
    const Cell twoRows[] = { { cutoffKnob.get(), 0, w / 2 }, { resonanceKnob.get(), 0, -1 }, { driveKnob.get(), 1, w / 3 },
                             { mixKnob.get(), 1, w / 3 },    { keytrackKnob.get(), 1, -1 } };
    const Cell oneRow[] = { { cutoffKnob.get(), 0, w / 5 }, { resonanceKnob.get(), 0, w / 5 }, { driveKnob.get(), 0, w / 5 },
                            { mixKnob.get(), 0, w / 5 },    { keytrackKnob.get(), 0, -1 } };

    int x[2] = { area.getX(), area.getX() };
    for (const auto& cell : rows == 2 ? twoRows : oneRow)
    {
        if (cell.knob == nullptr)
            continue;
        const int left = juce::jmax (0, w - (x[cell.row] - area.getX()));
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
