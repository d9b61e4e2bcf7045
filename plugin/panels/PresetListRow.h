#pragma once

#include "PresetInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace fenro
{
/**
    How one row of the preset browser's list looks: a star, the name and the tags (with
    "[FACTORY]" for a factory preset) over a separator line. Message thread.
*/
struct PresetListRow
{
    /** Left margin before the star column, in pixels. */
    static constexpr int margin = 8;
    /** Width of the star column, in pixels. */
    static constexpr int starWidth = 22;
    /** Clicks left of this x (in row pixels) hit the star: the margin and the star column. */
    static constexpr int starColumnEnd = margin + starWidth;

    /** Paints `preset` into a row of `width` x `height` pixels (any size, 0 included). */
    static void paint (juce::Graphics& g, const PresetInfo& preset, int width, int height, bool selected);

    /** The text of the tags column: "[FACTORY]  " for a factory preset, then the tags joined
        with " / ", cut after about `maxCharacters` (no row is wide enough for more). */
    static juce::String tagsText (const PresetInfo& preset, int maxCharacters = 300);
};
} // namespace fenro
