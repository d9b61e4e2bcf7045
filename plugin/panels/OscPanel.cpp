/*
 * Binds one oscillator's controls to tree-state parameters named prefix plus field. The
 * constructor creates a knob or warp box only when its parameter exists. tick is called from the
 * editor's timer: it animates the scope, then rereads the table index and position. It recomputes
 * the scope's 512 points only when either has changed since the cached last values. resized stacks
 * the scope, the box row and one row of equal-width knob cells.
 */
#include "OscPanel.h"

#include "FenroKnob.h"
#include "TitledPanelFrame.h"
#include "PanelControls.h"
#include "Palette.h"
#include "WavetableBank.h"
#include "WavetableReader.h"

#include <cmath>

namespace fenro
{
OscPanel::OscPanel (juce::AudioProcessorValueTreeState& stateToUse, juce::String prefix, juce::String titleToUse)
    : state (stateToUse), parameterPrefix (std::move (prefix)), title (std::move (titleToUse))
{
    // The scope lets clicks pass through to the panel.
    scope.setInterceptsMouseClicks (false, false);
    scope.setTitleText (title + " WAVETABLE");
    addAndMakeVisible (scope);

    styleChoiceBox (wavetableBox);
    // The wavetable box is shown whether or not its attachment binds. The warp box is shown only
    // when bound, and resized gives it space only in that case.
    wavetableAttachment = attachChoiceBox (wavetableBox, state.getParameter (parameterPrefix + "Wavetable"));
    addAndMakeVisible (wavetableBox);
    styleChoiceBox (warpModeBox);
    warpModeAttachment = attachChoiceBox (warpModeBox, state.getParameter (parameterPrefix + "WarpMode"));
    if (warpModeAttachment != nullptr)
        addAndMakeVisible (warpModeBox);

    makeKnob (wtPosKnob, parameterPrefix + "WtPos", "WT", {});
    makeKnob (warpKnob, parameterPrefix + "WarpAmt", "WARP", {});
    makeKnob (fmKnob, parameterPrefix + "FmAmt", "FM", {});
    makeKnob (levelKnob, parameterPrefix + "Level", "LVL", {});
    makeKnob (octaveKnob, parameterPrefix + "Octave", "OCT", {});
    makeKnob (tuneKnob, parameterPrefix + "Tune", "TUNE", {});
    makeKnob (fineKnob, parameterPrefix + "FineTune", "FINE", " c");
}

OscPanel::~OscPanel() = default;

void OscPanel::makeKnob (std::unique_ptr<FenroKnob>& slot, const juce::String& parameterId, const juce::String& label,
                         const juce::String& suffix)
{
    // A missing parameter leaves the slot null. getKnobs skips it, and resized shares the width
    // among the knobs that exist.
    if (state.getParameter (parameterId) == nullptr)
        return;
    slot.reset();
    slot = makePanelKnob (*this, state, parameterId, label, suffix);
}

std::vector<FenroKnob*> OscPanel::getKnobs() const
{
    std::vector<FenroKnob*> knobs;
    // The slot order fixed here is the order of the knobs from left to right.
    for (const auto* slot : { &wtPosKnob, &warpKnob, &fmKnob, &levelKnob, &octaveKnob, &tuneKnob, &fineKnob })
        if (*slot != nullptr)
            knobs.push_back (slot->get());
    return knobs;
}

void OscPanel::tick (float dt, float level)
{
    // A NaN, infinite or negative dt is treated as 0, so the scope's phase never steps backwards.
    // A NaN or infinite level becomes 0.
    scope.advancePhase (std::isfinite (dt) ? juce::jmax (0.0f, dt) : 0.0f);
    scope.setLevel (std::isfinite (level) ? level : 0.0f);
    updateScopePoints();
}

void OscPanel::updateScopePoints()
{
    // Without the bank, or without a table choice, there is nothing to read: the scope keeps its caption.
    const auto* tableValue = state.getRawParameterValue (parameterPrefix + "Wavetable");
    if (wavetableBank == nullptr || tableValue == nullptr)
        return;

    const float rawIndex = tableValue->load();
    // The value is clamped before the cast because converting an out-of-range float to int is
    // undefined. A NaN or infinite value reads as table 0.
    const int index = std::isfinite (rawIndex) ? static_cast<int> (juce::jlimit (-1.0e6f, 1.0e6f, rawIndex)) : 0;
    const float position = juce::jlimit (0.0f, 1.0f, readPlainValue (state, parameterPrefix + "WtPos", 0.0f));

    // The -1 starting values guarantee a first computation, because the clamped position is at
    // least 0, which is 1 away from -1. The unclamped index is what gets cached, so a change from
    // 25 to 30 recomputes the same last table.
    if (index == lastTableIndex && std::abs (position - lastPosition) <= 0.0005f)
        return;

    lastTableIndex = index;
    lastPosition = position;
    const auto& table = wavetableBank[juce::jlimit (0, numBuiltInWavetables - 1, index)];

    // The vector only grows once, to 512 entries. Later calls overwrite it in place.
    scopePoints.resize (numScopePoints);
    for (int i = 0; i < numScopePoints; ++i)
        scopePoints[static_cast<size_t> (i)] = readWavetableMorph (table, position, 0, static_cast<float> (i * 4));

    scope.setSamples (scopePoints.data(), position);
}

void OscPanel::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int t = titleStripHeight (getHeight());
    paintTitledPanelFrame (g, w, getHeight(), t, Palette::accent.withAlpha ((juce::uint8) 0x99), 1.2f, Palette::brightGold);

    paintPanelTitle (g, title, { 22, 0, 60, t });

    // The caption appears only when the panel is wider than 150 px.
    if (w > 150)
        paintTitleCaption (g, "WAVETABLE", w, t, Palette::dimText);
}

void OscPanel::resized()
{
    const int t = titleStripHeight (getHeight());
    const auto content = panelContentArea (getWidth(), getHeight(), t);
    const int w = content.getWidth();
    int rest = content.getHeight();

    // Example with a content height of 200: the scope gets max(40, 104) = 104. That leaves 4 px of
    // gap, a 20 px box row, another 4 px gap, and 68 px for the knobs.
    const int s = juce::jmin (rest, juce::jmax (40, 52 * rest / 100));
    scope.setBounds (8, t + 6, w, s);
    rest -= s;

    const int g1 = juce::jmin (4, rest);
    rest -= g1;
    const int b = juce::jmin (20, rest);
    rest -= b;
    const int y1 = t + 6 + s + g1;

    if (warpModeAttachment != nullptr)
    {
        // The wavetable box takes 60% of the width, and the warp box gets the rest after a gap of
        // up to 4 px.
        const int ww = juce::jmin (w, 60 * w / 100);
        const int gap = juce::jmin (4, w - ww);
        wavetableBox.setBounds (8, y1, ww, b);
        warpModeBox.setBounds (8 + ww + gap, y1, w - ww - gap, b);
    }
    else
    {
        wavetableBox.setBounds (8, y1, w, b);
    }

    const int g2 = juce::jmin (4, rest);
    rest -= g2;
    const int y2 = y1 + b + g2;

    const auto knobs = getKnobs();
    if (knobs.empty())
        return;
    // Example: 284 px across seven knobs gives 40 px cells, each knob 36 wide with 2 px either
    // side. The 4 px left over from the division is unused.
    const int cell = w / static_cast<int> (knobs.size());
    int x = 8;
    for (auto* knob : knobs)
    {
        // This clamp keeps a cell from running past the content's right edge.
        const int c = juce::jmin (cell, w - (x - 8));
        knob->setBounds (x + 2, y2, juce::jmax (0, c - 4), juce::jmax (0, rest));
        x += c;
    }
}

std::unique_ptr<OscPanel> makeOscPanel (juce::AudioProcessorValueTreeState& state, const juce::String& parameterPrefix,
                                        const juce::String& title)
{
    // Builds the panel only. wavetableBank stays null until the caller sets it.
    return std::make_unique<OscPanel> (state, parameterPrefix, title);
}
} // namespace fenro
