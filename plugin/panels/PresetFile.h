#pragma once

#include <juce_core/juce_core.h>

namespace fenro
{
/** The fields of one preset file as read by parsePresetFile. */
struct ParsedPreset
{
    /** False until every test of the file has passed. */
    bool valid = false;
    juce::String name, author;
    /** The Base64 text of the processor state, not yet decoded. */
    juce::String state;
    juce::StringArray tags;
    bool favourite = false;
};

/** Largest preset file that is read at all; a real preset is a few kilobytes. */
constexpr size_t maxPresetFileBytes = 4u * 1024u * 1024u;

/** Reads and tests one ".fenro" file and touches nothing else. The file must be a regular file
    of at most maxPresetFileBytes holding well-formed UTF-8 JSON (checked before JUCE parses it)
    whose top value is an object with "format" exactly "FENRO-SYNTH-PRESET" and non-empty "name"
    and "state" texts. Message thread. */
ParsedPreset parsePresetFile (const juce::File& file);

/** The tests of parsePresetFile on the bytes of a preset file already read (also used to check
    a preset before it is written). Any thread. */
ParsedPreset parsePresetData (const juce::MemoryBlock& data);

/** The exact bytes of a preset file: the seven keys in their fixed order, two-space indents,
    CR LF line ends, no line end after the final "}", JSON escapes for quote, backslash and control
    characters and every other character as raw UTF-8. `author` is written as given. Any thread. */
juce::String formatPresetText (const juce::String& name, const juce::String& author, const juce::StringArray& tags,
                               bool favourite, const juce::String& stateBase64);
} // namespace fenro
