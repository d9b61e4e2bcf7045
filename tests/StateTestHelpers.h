#pragma once

#include "FenroSynthAudioProcessor.h"
#include "ProcessorTestHelpers.h"

#include <string>

namespace fenro::test
{
/** Wraps XML text in the binary state form: magic, little-endian length, text, zero byte.
    `lengthField` < 0 writes the true text length. */
inline juce::MemoryBlock makeStateBlob (const std::string& xmlText, juce::int64 lengthField = -1)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt ((int) (lengthField < 0 ? (juce::int64) xmlText.size() : lengthField));
    out.write (xmlText.data(), xmlText.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock getState (FenroSynthAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void setState (FenroSynthAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

/** The plain value the audio thread reads for a parameter. */
inline float plainValue (FenroSynthAudioProcessor& processor, const juce::String& id)
{
    auto* raw = processor.apvts.getRawParameterValue (id);
    return raw != nullptr ? raw->load() : -12345.0f;
}

inline float defaultPlainValue (FenroSynthAudioProcessor& processor, const juce::String& id)
{
    auto* parameter = processor.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getDefaultValue());
}

/** Every ranged parameter of the processor, in host order. */
inline juce::Array<juce::RangedAudioParameter*> rangedParameters (FenroSynthAudioProcessor& processor)
{
    juce::Array<juce::RangedAudioParameter*> result;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            result.add (ranged);
    return result;
}
} // namespace fenro::test
