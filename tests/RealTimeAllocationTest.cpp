// processBlock allocates and frees nothing: not while every parameter moves through its values
// under a held chord, not across program changes and restored states that switch Mono, and not
// while new notes steal voices in every block.
#include "AllocationCounter.h"
#include "FenroSynthAudioProcessor.h"
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

using fenro::FenroSynthAudioProcessor;
using fenro::testing::AllocationCounts;
using fenro::testing::ScopedAllocationCount;

namespace
{
constexpr int blockSize = 256;
constexpr int chordSize = 16;

/** A processor played the way a host plays it, every block counted. */
struct CountingHost
{
    FenroSynthAudioProcessor processor;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
    juce::StringArray faults;

    CountingHost()
    {
        processor.prepareToPlay (48000.0, blockSize);
        midi.ensureSize (8192); // a host hands over a buffer with room for its events
    }

    /** Renders one block from the queued MIDI; records `what` when the block allocated or freed. */
    void block (const juce::String& what)
    {
        AllocationCounts counts;
        {
            ScopedAllocationCount count;
            processor.processBlock (buffer, midi);
            counts = count.stop();
        }
        midi.clear();
        if (counts.allocations != 0 || counts.frees != 0)
            faults.add (what + ": " + juce::String (counts.allocations) + " allocations, "
                        + juce::String (counts.frees) + " frees");
    }

    /** Queues a (re)struck 16-note chord: note-offs then note-ons, at sample 0. */
    void strikeChord (int lowest = 48)
    {
        for (int n = 0; n < chordSize; ++n)
            midi.addEvent (juce::MidiMessage::noteOff (1, lowest + n), 0);
        for (int n = 0; n < chordSize; ++n)
            midi.addEvent (juce::MidiMessage::noteOn (1, lowest + n, 0.8f), 0);
    }

    void setNormalised (juce::RangedAudioParameter& parameter, float value)
    {
        parameter.setValueNotifyingHost (value);
    }

    /** The text every test prints: how many blocks allocated, and the first few of them. */
    std::string report() const
    {
        juce::String text;
        text << faults.size() << " blocks allocated or freed";
        for (int i = 0; i < juce::jmin (12, faults.size()); ++i)
            text << "\n  " << faults[i];
        return text.toStdString();
    }
};

/** Normalised values that cover a parameter: every step of a choice, bool or int, else the
    two ends and the middle. */
std::vector<float> coveringValues (const juce::RangedAudioParameter& parameter)
{
    const auto steps = parameter.getNumSteps();
    const bool discrete = dynamic_cast<const juce::AudioParameterChoice*> (&parameter) != nullptr
                       || dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr
                       || dynamic_cast<const juce::AudioParameterInt*> (&parameter) != nullptr;
    if (! discrete || steps < 2)
        return { 0.0f, 0.5f, 1.0f };

    std::vector<float> values;
    for (int i = 0; i < steps; ++i)
        values.push_back ((float) i / (float) (steps - 1));
    return values;
}

class ProcessBlockAllocation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! fenro::testing::allocationCountingAvailable())
            GTEST_SKIP() << "this build's sanitizer replaces the allocator, so allocations are not counted";
    }
};
} // namespace

TEST_F (ProcessBlockAllocation, EveryParameterValueUnderAHeldChord)
{
    CountingHost host;
    host.strikeChord();
    host.block ("first chord");

    int blocks = 0;
    for (auto* p : host.processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        ASSERT_NE (parameter, nullptr);

        for (const auto value : coveringValues (*parameter))
        {
            host.setNormalised (*parameter, value);
            const auto what = parameter->paramID + " = " + parameter->getCurrentValueAsText();
            host.block (what);
            host.block (what + " (next block)");
            blocks += 2;
        }

        host.setNormalised (*parameter, parameter->getDefaultValue());
        host.strikeChord(); // a switch to Mono and back cuts the chord: it is held again
        host.block (parameter->paramID + " back to default");
    }

    EXPECT_GT (blocks, 500);
    EXPECT_TRUE (host.faults.isEmpty()) << host.report();
}

TEST_F (ProcessBlockAllocation, ProgramChangesAndRestoredStatesThatSwitchMono)
{
    CountingHost host;
    auto& processor = host.processor;

    // Two states that differ in Mono, saved on the message thread.
    juce::MemoryBlock polyState, monoState;
    fenro::testing::setPlain (processor, "voiceMono", 0.0f);
    processor.getStateInformation (polyState);
    fenro::testing::setPlain (processor, "voiceMono", 1.0f);
    processor.getStateInformation (monoState);
    fenro::testing::setPlain (processor, "voiceMono", 0.0f);

    for (int round = 0; round < 3; ++round)
    {
        for (int program = 0; program < processor.getNumPrograms(); ++program)
        {
            host.strikeChord();
            host.block ("chord before program " + juce::String (program));
            processor.setCurrentProgram (program);
            host.block ("program " + juce::String (program));
            host.strikeChord();
            host.block ("chord in program " + juce::String (program));

            // Mono flipped by hand inside the program, then back.
            fenro::testing::setPlain (processor, "voiceMono", processor.getNumVoices() == 1 ? 0.0f : 1.0f);
            host.block ("program " + juce::String (program) + " with Mono flipped");
        }

        for (const auto* state : { &monoState, &polyState, &monoState, &polyState })
        {
            host.strikeChord();
            host.block ("chord before a restored state");
            processor.setStateInformation (state->getData(), (int) state->getSize());
            host.block (state == &monoState ? "restored mono state" : "restored poly state");
            EXPECT_EQ (processor.getNumVoices(), state == &monoState ? 1 : 16);
        }
    }

    EXPECT_TRUE (host.faults.isEmpty()) << host.report();
}

TEST_F (ProcessBlockAllocation, VoiceStealingInEveryBlock)
{
    CountingHost host;
    auto& processor = host.processor;

    for (const float mono : { 0.0f, 1.0f, 0.0f })
    {
        fenro::testing::setPlain (processor, "voiceMono", mono);
        for (int b = 0; b < 200; ++b)
        {
            // Twenty new notes spread over the block while sixteen still sound: every block
            // steals; released notes keep their tails.
            for (int k = 0; k < 20; ++k)
            {
                const int note = 20 + (b * 20 + k) % 90;
                host.midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.9f), (k * 13) % blockSize);
                if (k % 3 == 0)
                    host.midi.addEvent (juce::MidiMessage::noteOff (1, 20 + (b * 20 + k + 45) % 90), (k * 7) % blockSize);
            }
            host.block ("storm block " + juce::String (b) + (mono > 0.5f ? " (mono)" : " (poly)"));
        }
    }

    EXPECT_TRUE (host.faults.isEmpty()) << host.report();
}
