#include "PresetFilter.h"

#include <unordered_set>

namespace fenro
{
PresetFilter PresetFilter::fromInputs (const juce::String& searchText, bool favouritesOnly,
                                       bool categoryChosen, const juce::String& categoryText)
{
    return { searchText.trim().toLowerCase(), favouritesOnly, categoryChosen ? categoryText : juce::String() };
}

bool PresetFilter::accepts (const PresetInfo& preset) const
{
    if (favouritesOnly && ! preset.favourite)
        return false;

    if (category.isNotEmpty() && ! preset.tags.contains (category, false))
        return false;

    if (query.isEmpty())
        return true;

    // One text, so a query may run from the end of the name into the author.
    const auto searched = (preset.name + " " + preset.author + " " + preset.tags.joinIntoString (" ")).toLowerCase();
    return searched.contains (query);
}

juce::StringArray collectPresetCategories (const std::vector<PresetInfo>& presets)
{
    // A set keeps this linear: a preset file may carry hundreds of thousands of tags.
    juce::StringArray tags;
    std::unordered_set<juce::String> seen;
    for (const auto& preset : presets)
        for (const auto& tag : preset.tags)
            if (seen.insert (tag).second)
                tags.add (tag);

    tags.sort (true);
    return tags;
}
} // namespace fenro
