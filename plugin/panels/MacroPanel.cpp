/*
 * Builds the MACROS section: the constructor makes a knob for each macro parameter it finds and a
 * chip for all eight macros, resized lays them out in four rows of two with each knob above its
 * chip, and paint draws the section frame. The accessors take macro numbers 1..8, map them to
 * slots 0..7 and return null for any other number.
 */
#include "MacroPanel.h"

#include "SectionFrame.h"

namespace fenro
{
namespace
{
constexpr int numMacros = 8;
// Indexed by macro number minus one, so "SUB" is macro 1 and "DELAY" is macro 8.
constexpr const char* macroLabels[numMacros] = { "SUB", "GRAIN", "NOISE", "FM", "SHAPER", "GPD", "WHOOSH", "DELAY" };

bool isMacroNumber (int n) noexcept { return n >= 1 && n <= numMacros; }
} // namespace

juce::String MacroPanel::getMacroLabel (int n)
{
    // Any number outside 1..8 gives an empty label.
    return isMacroNumber (n) ? juce::String (macroLabels[n - 1]) : juce::String();
}

MacroPanel::MacroPanel (juce::AudioProcessorValueTreeState& state) : apvts (state)
{
    for (int n = 1; n <= numMacros; ++n)
    {
        const auto index = (size_t) (n - 1);

        // A missing parameter leaves knobs[index] null, and resized and getKnob both allow for
        // that.
        if (auto* parameter = apvts.getParameter ("macro" + juce::String (n)))
        {
            knobs[index] = std::make_unique<FenroKnob> (*parameter, getMacroLabel (n), 0);
            addAndMakeVisible (*knobs[index]);
        }

        chips[index] = std::make_unique<ModSourceChip> ("MAC" + juce::String (n), getMacroLabel (n));
        addAndMakeVisible (*chips[index]);
    }
}

FenroKnob* MacroPanel::getKnob (int n) const noexcept
{
    return isMacroNumber (n) ? knobs[(size_t) (n - 1)].get() : nullptr;
}

ModSourceChip* MacroPanel::getChip (int n) const noexcept
{
    return isMacroNumber (n) ? chips[(size_t) (n - 1)].get() : nullptr;
}

void MacroPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto titleH = juce::jmin (h, 20);
    // Content height is what remains under the title, minus 4 px above and 4 px below. For
    // example, h = 200 gives titleH 20, c 172 and rows of 43 px.
    const auto c = juce::jmax (0, h - titleH - 8);
    const auto iw = juce::jmax (0, w - 12);
    const auto lw = iw / 2;
    const auto rw = iw - lw;
    // Integer division can leave up to 3 px of c unused below the fourth row.
    const auto rowH = c / 4;

    auto remaining = c;
    auto y = titleH + 4;

    for (int row = 0; row < 4; ++row)
    {
        const auto ch = juce::jmin (remaining, rowH);

        for (int column = 0; column < 2; ++column)
        {
            const auto index = (size_t) (row * 2 + column);
            // The right column starts 6 px after the left one. For example, w = 200 gives iw 188
            // and two columns of 94 px.
            const auto x = column == 0 ? 0 : lw + 6;
            const auto cw = column == 0 ? lw : rw;
            const auto m = juce::jmax (0, ch - 4);
            // The chip is at most 12 px tall, and the knob takes the rest of the cell, m - chipH.
            const auto chipH = juce::jmin (m, 12);
            const auto innerW = juce::jmax (0, cw - 6);

            if (knobs[index] != nullptr)
                knobs[index]->setBounds (x + 3, y + 2, innerW, m - chipH);

            // Rows shorter than 5 px get a chip with zero height.
            if (ch < 5)
                chips[index]->setBounds (x + 3, y + 2, innerW, 0);
            else
                chips[index]->setBounds (x + 3, y + ch - chipH - 2, innerW, chipH);
        }

        y += ch;
        remaining -= ch;
    }
}

void MacroPanel::paint (juce::Graphics& g)
{
    paintSectionFrame (g, getLocalBounds(), "MACROS");
}
} // namespace fenro
