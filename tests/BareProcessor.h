#pragma once

// A processor whose parameter tree holds one unrelated parameter: panels built on it find none of
// their own parameters.

#include <juce_audio_processors/juce_audio_processors.h>

namespace fenro::testing
{
struct BareProcessor final : juce::AudioProcessor
{
    juce::AudioProcessorValueTreeState apvts { *this, nullptr, "BARE",
        { std::make_unique<juce::AudioParameterFloat> (juce::ParameterID ("other", 1), "Other", 0.0f, 1.0f, 0.5f) } };

    const juce::String getName() const override { return "Bare"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace fenro::testing
