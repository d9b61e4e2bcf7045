#pragma once

#include "PresetInfo.h"

#include <vector>

namespace fenro
{
/**
    What the preset browser's filter inputs ask for: a search text, the favourites switch and a
    category (one tag). Plain value; any thread.
*/
struct PresetFilter
{
    /** Builds the filter from the raw inputs: the search text is trimmed and lower-cased, and
        `categoryText` counts only when `categoryChosen` (the box shows a tag, not "All categories"). */
    static PresetFilter fromInputs (const juce::String& searchText, bool favouritesOnly,
                                    bool categoryChosen, const juce::String& categoryText);

    /** True when `preset` passes all three tests: a favourite (when favouritesOnly), carries a tag
        equal to `category` (case-sensitive; when a category is set), and its name, author and tags,
        joined by single spaces and lower-cased, contain `query` (when it is not empty). */
    bool accepts (const PresetInfo& preset) const;

    /** Trimmed, lower-case search text; empty matches everything. */
    juce::String query;
    /** Only favourites pass. */
    bool favouritesOnly = false;
    /** The chosen tag; empty for none. */
    juce::String category;
};

/** The distinct tags of all `presets` (compared case-sensitively, an empty tag included), sorted
    without regard to case. The category box offers them. Any thread. */
juce::StringArray collectPresetCategories (const std::vector<PresetInfo>& presets);
} // namespace fenro
