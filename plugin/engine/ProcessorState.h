#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace fenro
{
/**
    Reading and writing the processor's state blob: JUCE's binary XML wrapper (magic "VC2!", a
    32-bit little-endian text length, the single-line XML text, a zero byte) around the tree
    "FENRO_SYNTH_STATE" with one "PARAM" child per parameter.

    A blob comes from a host project or a preset file and is never trusted: it is checked before
    JUCE parses it, and a refused blob changes nothing. Message thread only.
*/
class ProcessorState
{
public:
    /** Longest XML text accepted from a blob. Our own states are a few tens of kilobytes. */
    static constexpr size_t maxTextBytes = 2u * 1024u * 1024u;

    /** Decodes and parses a blob. Returns nullptr, having parsed nothing risky, when the blob is
        8 bytes or shorter, has the wrong magic, a length field of 0 or with its top bit set,
        malformed UTF-8, text that fails InputGuard::isSafeXml or does not parse, or a root element
        whose tag is not exactly `rootType`. A length beyond the data reads only what is there. */
    static std::unique_ptr<juce::XmlElement> decode (const void* data, int sizeInBytes, const juce::String& rootType);

    /** Writes `state` as a blob into `destData` (replacing its content); leaves `destData` as it
        was when the tree cannot be turned into XML. */
    static void encode (const juce::ValueTree& state, juce::MemoryBlock& destData);

    /** The "currentProgram" of a restored tree clamped to 0..numPrograms-1, or `current` when the
        property is absent or not a finite number. */
    static int readCurrentProgram (const juce::ValueTree& state, int current, int numPrograms);

    /** Makes `newState` the parameter tree of `tree` and sets every ranged parameter from it.
        Before the tree is handed over: a later child carrying the same parameter "id" as an
        earlier one is removed (JUCE would attach the parameter to the last, the reader reads the
        first), a "value" that is "nan", "inf" or beyond float range is replaced by the parameter's
        default, and a parameter without a child gets one holding its default. Then each parameter
        takes its child's value (0 when the attribute is absent), snapped into its range, as a host
        notification without a change gesture. */
    static void restoreParameters (juce::AudioProcessorValueTreeState& tree, juce::ValueTree newState);

    /** Replaces the child of type `child.getType()` in `state` (if any) by `child`, appended at
        the end; an invalid `child` only removes. */
    static void replaceChild (juce::ValueTree& state, const juce::Identifier& type, const juce::ValueTree& child);
};
} // namespace fenro
