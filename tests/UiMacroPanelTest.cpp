// The two small source panels: the eight macro knobs with their chips, and the velocity/note chips,
// laid out at their default slot sizes and at sizes too small for them.

#include "BareProcessor.h"
#include "FenroSynthAudioProcessor.h"
#include "MacroPanel.h"
#include "Palette.h"
#include "UiTestRig.h"
#include "VeloNotePanel.h"

using namespace fenro;
using namespace fenro::testing;

namespace
{
/** Every macro parameter but macro 3. */
juce::AudioProcessorValueTreeState::ParameterLayout macrosWithoutThree()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The id list skips 3, so the layout holds seven float parameters "macro1" to "macro8" without
    // "macro3", each spanning 0 to 1 with default 0 and version 1 in its ParameterID.
    for (int n : { 1, 2, 4, 5, 6, 7, 8 })
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID ("macro" + juce::String (n), 1),
                                                                 "Macro", 0.0f, 1.0f, 0.0f));
    return layout;
}
} // namespace

TEST (UiMacroPanel, EightKnobsWithTheirChips)
{
    FenroSynthAudioProcessor processor;
    MacroPanel panel (processor.apvts);
    panel.setSize (181, 217); // its slot at the default window size

    // Indexed by n - 1, so macro 1 pairs with "SUB" and macro 8 with "DELAY"; the static
    // getMacroLabel must agree with the chip text.
    const char* labels[] = { "SUB", "GRAIN", "NOISE", "FM", "SHAPER", "GPD", "WHOOSH", "DELAY" };
    for (int n = 1; n <= 8; ++n)
    {
        // Tags every failure inside this iteration with the macro number.
        SCOPED_TRACE (n);
        auto* knob = panel.getKnob (n);
        auto* chip = panel.getChip (n);
        // ASSERT stops the test here, so the lines below never dereference a null knob or chip.
        ASSERT_NE (knob, nullptr);
        ASSERT_NE (chip, nullptr);
        EXPECT_TRUE (knob->parameterId.isEmpty()) << "macro knobs are not modulation destinations";
        EXPECT_EQ (chip->getSourceId(), "MAC" + juce::String (n));
        EXPECT_EQ (chip->getLabel(), labels[n - 1]);
        EXPECT_EQ (MacroPanel::getMacroLabel (n), labels[n - 1]);

        // Two columns (84 and 85 px), rows of 47 px from y 24; knob above a 12 px chip.
        const auto row = (n - 1) / 2;
        // Worked example for n = 4: row 1, right column, so x 93 and w 79; the knob is at y 26 +
        // 47 = 73 and the chip at y 57 + 47 = 104. The chip starts where the 31 px knob ends.
        const auto right = (n - 1) % 2 == 1;
        const auto x = right ? 93 : 3;
        const auto w = right ? 79 : 78;
        EXPECT_EQ (knob->getBounds(), juce::Rectangle<int> (x, 26 + 47 * row, w, 31));
        EXPECT_EQ (chip->getBounds(), juce::Rectangle<int> (x, 57 + 47 * row, w, 12));
    }
    // Numbers outside 1 to 8 give nullptr at both ends rather than wrapping or clamping.
    EXPECT_EQ (panel.getKnob (0), nullptr);
    EXPECT_EQ (panel.getChip (9), nullptr);

    const auto image = snapshot (panel, "UiMacroPanel");
    // (170, 10) lies right of and above every cell, since the rows begin at y 24.
    EXPECT_TRUE (pixelNear (image, 170, 10, Palette::sectionBackground));
    // (76, 63) falls inside chip 1, which spans x 3 to 81 and y 57 to 69.
    EXPECT_TRUE (pixelNear (image, 76, 63, Palette::controlBackground)) << "chip face right of its label";
}

TEST (UiMacroPanel, MissingParameterLeavesOnlyTheChip)
{
    // BareProcessor is built from the seven-parameter layout, so the panel finds no "macro3" in
    // its tree state.
    BareProcessor processor (macrosWithoutThree());
    MacroPanel panel (processor.apvts);
    panel.setSize (181, 217);

    EXPECT_EQ (panel.getKnob (3), nullptr);
    ASSERT_NE (panel.getChip (3), nullptr);
    EXPECT_EQ (panel.getChip (3)->getSourceId(), "MAC3");
    // The lone chip keeps the slot of a left-column cell in row 1, exactly where it would sit next
    // to a knob.
    EXPECT_EQ (panel.getChip (3)->getBounds(), juce::Rectangle<int> (3, 104, 78, 12));
    EXPECT_NE (panel.getKnob (4), nullptr);
    // 15 is seven knobs plus eight chips.
    EXPECT_EQ (panel.getNumChildComponents(), 15);
}

TEST (UiMacroPanel, SmallSizesGiveEmptyCells)
{
    FenroSynthAudioProcessor processor;
    // No setSize here; each case below sets its own size on the same panel.
    MacroPanel panel (processor.apvts);

    struct Case
    {
        int w, h;
        juce::Rectangle<int> knob1, chip1;
    };
    const Case cases[] = {
        { 181, 24, { 3, 26, 78, 0 }, { 3, 26, 78, 0 } }, // no content height: rows of 0, chips at the top
        { 181, 48, { 3, 26, 78, 0 }, { 3, 26, 78, 1 } }, // rows of 5 px: 1 px for the chip, none for the knob
        { 0, 0, { 3, 6, 0, 0 }, { 3, 6, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        // The panel is resized case after case, so each layout must come from the current size
        // alone.
        panel.setSize (c.w, c.h);
        EXPECT_EQ (panel.getKnob (1)->getBounds(), c.knob1);
        EXPECT_EQ (panel.getChip (1)->getBounds(), c.chip1);
    }
}

TEST (UiVeloNotePanel, AreasAndChips)
{
    // Built with no tree state; both chips exist from construction.
    VeloNotePanel panel;
    EXPECT_EQ (panel.getVeloChip().getSourceId(), "VEL");
    EXPECT_EQ (panel.getVeloChip().getLabel(), "VELO");
    EXPECT_EQ (panel.getNoteChip().getSourceId(), "NOTE");
    EXPECT_EQ (panel.getNoteChip().getLabel(), "NOTE");

    struct Case
    {
        int w, h;
        juce::Rectangle<int> velo, note, veloChip, noteChip;
    };
    // At the default size the areas are 99 and 100 px wide with a 4 px gap, and end at y 26 + 173
    // = 199, where the 12 px chips begin. At 40 px high the areas collapse and the chips shrink to
    // 8 px; at 20 x 10 everything is empty at y 16.
    const Case cases[] = {
        { 219, 217, { 8, 26, 99, 173 }, { 111, 26, 100, 173 }, { 8, 199, 99, 12 }, { 111, 199, 100, 12 } },
        { 219, 40, { 8, 26, 99, 0 }, { 111, 26, 100, 0 }, { 8, 26, 99, 8 }, { 111, 26, 100, 8 } },
        { 20, 10, { 8, 16, 0, 0 }, { 12, 16, 0, 0 }, { 8, 16, 0, 0 }, { 12, 16, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        panel.setSize (c.w, c.h);
        EXPECT_EQ (panel.getVeloArea(), c.velo);
        EXPECT_EQ (panel.getNoteArea(), c.note);
        EXPECT_EQ (panel.getVeloChip().getBounds(), c.veloChip);
        EXPECT_EQ (panel.getNoteChip().getBounds(), c.noteChip);
    }

    // The last case left the panel at 20 x 10, so the default size is restored before the picture.
    panel.setSize (219, 217);
    const auto image = snapshot (panel, "UiVeloNotePanel");
    EXPECT_TRUE (pixelNear (image, 90, 180, Palette::insetBackground)) << "below the rising line";
    EXPECT_TRUE (pixelNear (image, 20, 40, Palette::insetBackground)) << "above it";
    EXPECT_TRUE (pixelNear (image, 4, 100, Palette::sectionBackground));
}
