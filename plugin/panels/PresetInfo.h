#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace fenro
{
/** One listed preset: what its file says and where it was found. Copied by value. */
struct PresetInfo
{
    /** The "name" of the file (the listed name; the file name is only a place to store it). */
    juce::String name;
    /** The "author" of the file, possibly empty. */
    juce::String author;
    /** The "tags" of the file, in file order. */
    juce::StringArray tags;
    /** The "favourite" of the file. */
    bool favourite = false;
    /** The file it was read from. */
    juce::File file;
    /** True when it was found in the factory folder. */
    bool isFactory = false;
};

/** The index in `list` of the preset last loaded from the file at `fullPath` under the name `name`:
    the entry of that file, or, when the file is no longer listed, the first entry of exactly that
    name (a user preset of the same name hides a factory one, so starring or re-saving the loaded
    factory preset moves it into a user file). -1 when neither is listed. Message thread. */
int findLoadedPreset (const std::vector<PresetInfo>& list, const juce::String& fullPath, const juce::String& name);
} // namespace fenro
