#pragma once

#include <juce_core/juce_core.h>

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
} // namespace fenro
