#pragma once

#include "CompiledModRoutes.h"
#include "FenroSynthAudioProcessor.h"
#include "ProcessorState.h"
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

/** Drawn points as a saved state gives them back, and so as the processor stores them. */
inline std::vector<LfoPoint> asStored (const std::vector<LfoPoint>& points)
{
    return ProcessorState::parsePoints (ProcessorState::formatPoints (points));
}

/** Note 60 at 48 kHz for at least `seconds` (whole 256-sample blocks), LFO 1 bending OSC A at
    depth 1 (the only route), both channels of each block in a row: a sound in which every step of
    LFO 1's shape is heard. */
inline std::vector<float> renderBentNote (FenroSynthAudioProcessor& processor, double seconds = 1.0)
{
    processor.modRoutes = { { "LFO1", "OSCA_PITCH", 1.0f, true } };
    publishModRoutes (processor.compiledModRoutes, processor.modRoutes);
    processor.prepareToPlay (48000.0, 256);

    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    const auto blocks = (int) std::ceil (seconds * 48000.0 / 256.0);
    for (int block = 0; block < blocks; ++block)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
        midi.clear();
        for (int ch = 0; ch < 2; ++ch)
            out.insert (out.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + buffer.getNumSamples());
    }
    return out;
}

/** Passes when `heard` sounds (a peak over 0.01), both renders are finite and of one length and
    `reopened` is `heard` sample for sample; a failure gives the largest difference. */
inline ::testing::AssertionResult sameAudio (const std::vector<float>& heard, const std::vector<float>& reopened)
{
    if (heard.size() != reopened.size())
        return ::testing::AssertionFailure() << heard.size() << " samples against " << reopened.size();

    float difference = 0.0f, peak = 0.0f;
    for (size_t i = 0; i < heard.size(); ++i)
    {
        if (! std::isfinite (heard[i]) || ! std::isfinite (reopened[i]))
            return ::testing::AssertionFailure() << "sample " << i << " is not finite";
        difference = std::max (difference, std::abs (heard[i] - reopened[i]));
        peak = std::max (peak, std::abs (heard[i]));
    }
    if (peak <= 0.01f)
        return ::testing::AssertionFailure() << "it does not sound (peak " << peak << ")";
    if (difference != 0.0f)
        return ::testing::AssertionFailure() << "samples differ by up to " << difference;
    return ::testing::AssertionSuccess();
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
