#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace fenro
{
/** One factory preset file as the generator writes it into presets/. */
struct FactoryPresetFile
{
    /** The program's index, 0..11. */
    int programIndex = 0;
    /** The file name: the program's name as a legal file name, then ".fenro". */
    juce::String fileName;
    /** The exact UTF-8 text of the file. */
    juce::String text;
};

/** The tags that describe compiled-in program `programIndex` (2 or 3 words; the sound's kind
    first); empty for an index outside 0..11. Any thread. */
juce::StringArray getFactoryPresetTags (int programIndex);

/** The twelve factory preset files, in program order: each holds the whole processor state as a
    fresh processor has it after setCurrentProgram (index), the program's name, author
    "FENRO Audio", its tags and favourite false. Builds one processor, so it needs a message
    manager (JUCE initialised). Message thread. */
std::vector<FactoryPresetFile> makeFactoryPresetFiles();
} // namespace fenro
