#pragma once

// A processor whose parameter tree holds one unrelated parameter, or only the parameters a test gives
// it: panels built on it find none of their own parameters, or some missing or of another kind.

#include <juce_audio_processors/juce_audio_processors.h>

namespace fenro::testing
{
struct BareProcessor final : juce::AudioProcessor
{
    /** A tree holding the one parameter "other". */
    BareProcessor() : BareProcessor (makeFloatParameter ("other")) {}

    /** A tree holding only the parameters of `layout`. */
    explicit BareProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : apvts (*this, nullptr, "BARE", std::move (layout))
    {
    }

    /** A float parameter `id` over 0..1, default 0.5. */
    static std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const juce::String& id)
    {
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID (id, 1), id, 0.0f, 1.0f, 0.5f);
    }

    juce::AudioProcessorValueTreeState apvts;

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
