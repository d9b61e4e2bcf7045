#pragma once

// A bare processor that owns a parameter tree holding only the parameters a test gives it: for panels
// built on a tree in which some of their parameters are missing or of another kind.

#include <juce_audio_processors/juce_audio_processors.h>

namespace fenro::testing
{
struct SparseParameterTree final : juce::AudioProcessor
{
    juce::AudioProcessorValueTreeState state;

    explicit SparseParameterTree (juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : state (*this, nullptr, "SPARSE", std::move (layout))
    {
    }

    const juce::String getName() const override { return "sparse"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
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

/** A float parameter with ID `id` over 0..1. */
inline std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const juce::String& id)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id, 0.0f, 1.0f, 0.0f);
}
} // namespace fenro::testing
