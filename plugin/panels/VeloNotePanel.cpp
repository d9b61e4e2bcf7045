/*
 * Lays out two boxes side by side, each with a chip in a band directly under it, and paints the
 * boxes over a section frame. resized computes and stores both box areas and places the chips from
 * them. paint only reads the stored areas, so the boxes appear after the first layout pass and are
 * empty rectangles before it.
 */
#include "VeloNotePanel.h"

#include "InterFont.h"
#include "Palette.h"
#include "SectionFrame.h"

namespace fenro
{
namespace
{
// The diagonal runs from bottom-left to top-right, inset 5 px horizontally and 6 px vertically;
// the clamps make it horizontal in a box under 12 px high and vertical in one under 10 px wide,
// rather than reversed.
void paintSourceBox (juce::Graphics& g, juce::Rectangle<int> area, const char* caption)
{
    const auto box = area.toFloat();
    const auto x = (float) area.getX();
    const auto y = (float) area.getY();
    const auto aw = area.getWidth();
    const auto ah = area.getHeight();

    g.setColour (Palette::insetBackground);
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (box, 3.0f, 1.0f);

    g.setColour (Palette::brightGold);
    g.drawLine (x + 5.0f, y + 6.0f + (float) juce::jmax (0, ah - 12), x + 5.0f + (float) juce::jmax (0, aw - 10), y + 6.0f,
                1.8f);

    g.setColour (Palette::dimText);
    g.setFont (makeInterFont (7.5f, true));
    // The caption sits at the top-left, at most 9 px high, and the final true lets it shorten with
    // an ellipsis when too wide.
    g.drawText (caption,
                juce::Rectangle<int> (area.getX() + 4, area.getY() + 2, juce::jmax (0, aw - 8),
                                      juce::jmin (juce::jmax (0, ah - 4), 9)),
                juce::Justification::topLeft, true);
}
} // namespace

VeloNotePanel::VeloNotePanel()
    : veloChip (std::make_unique<ModSourceChip> ("VEL", "VELO")),
      noteChip (std::make_unique<ModSourceChip> ("NOTE", "NOTE"))
{
    addAndMakeVisible (*veloChip);
    addAndMakeVisible (*noteChip);
}

void VeloNotePanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto titleH = juce::jmin (h, 20);
    const auto y0 = titleH + 6;
    const auto iw = juce::jmax (0, w - 12);
    const auto lw = iw / 2;
    const auto a = juce::jmax (0, h - titleH - 12);
    // Chips take the bottom 12 px of the content band, or the whole band if it is shorter. For h =
    // 100: titleH 20, y0 26, a 68, the boxes are 56 high and the chips start at y 82.
    const auto chipH = juce::jmin (a, 12);

    // The inner width w - 12 is halved and each box gives up 4 px for the gap. Below 5 px the velo
    // box gets zero width so it never goes negative. For w = 200: iw 188, lw 94, velo (8, width
    // 90), note (x 102, width 90).
    veloArea = { 8, y0, lw >= 5 ? lw - 4 : 0, a - chipH };
    noteArea = { lw + 8, y0, juce::jmax (0, iw - lw - 4), a - chipH };

    // Each chip takes its box's x and width, so it lines up under its box.
    veloChip->setBounds (veloArea.getX(), y0 + a - chipH, veloArea.getWidth(), chipH);
    noteChip->setBounds (noteArea.getX(), y0 + a - chipH, noteArea.getWidth(), chipH);
}

void VeloNotePanel::paint (juce::Graphics& g)
{
    // The frame is painted first so the boxes are drawn on top of it.
    paintSectionFrame (g, getLocalBounds(), "VELO     NOTE");

    paintSourceBox (g, veloArea, "VELO");
    paintSourceBox (g, noteArea, "NOTE");
}
} // namespace fenro
