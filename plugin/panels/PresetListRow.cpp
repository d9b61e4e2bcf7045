#include "PresetListRow.h"

#include "InterFont.h"
#include "Palette.h"

namespace fenro
{
namespace
{
    /** Longest text handed to the font: a hostile file may hold a name of megabytes, and no row
        shows more than a few dozen characters. */
    constexpr int maxDrawnCharacters = 300;

    /** Pixels kept free at the right of the name column. */
    constexpr int nameGap = 8;
} // namespace

juce::String PresetListRow::tagsText (const PresetInfo& preset, int maxCharacters)
{
    juce::String text (preset.isFactory ? "[FACTORY]  " : "");
    for (int i = 0; i < preset.tags.size() && text.length() < maxCharacters; ++i)
        text << (i > 0 ? " / " : "") << preset.tags[i].substring (0, maxCharacters);
    return text.substring (0, maxCharacters);
}

void PresetListRow::paint (juce::Graphics& g, const PresetInfo& preset, int width, int height, bool selected)
{
    if (width <= 0 || height <= 0)
        return;

    if (selected)
    {
        g.setColour (Palette::accent.withAlpha ((juce::uint8) 0x4c));
        g.fillRect (0, 0, width, height);
    }

    g.setColour (Palette::separator);
    g.fillRect (0, height - 1, width, 1);

    auto content = juce::Rectangle<int> (margin, 0, juce::jmax (0, width - 2 * margin), height);

    const auto star = content.removeFromLeft (juce::jmin (starWidth, content.getWidth()));
    g.setFont (makeInterFont (15.0f, true));
    g.setColour (preset.favourite ? Palette::gold : Palette::dimText.withAlpha ((juce::uint8) 0x80));
    g.drawText (juce::String::charToString (preset.favourite ? (juce::juce_wchar) 0x2605 : (juce::juce_wchar) 0x2606),
                star, juce::Justification::centred, false);

    const auto rest = content.getWidth();
    const auto name = content.removeFromLeft (juce::jmin (rest, juce::jmin (220, rest * 45 / 100)));
    g.setFont (makeInterFont (13.0f, true));
    g.setColour (Palette::lightText);
    // A shortened name keeps a small gap before the tags that follow it.
    g.drawText (preset.name.substring (0, maxDrawnCharacters), name.withTrimmedRight (nameGap),
                juce::Justification::centredLeft, true);

    g.setFont (makeInterFont (10.5f));
    g.setColour (Palette::greyText);
    g.drawText (tagsText (preset, maxDrawnCharacters), content, juce::Justification::centredLeft, true);
}
} // namespace fenro
