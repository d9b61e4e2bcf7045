// The processor shell: buses, overrides and preparation.
#include "FenroSynthAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using fenro::FenroSynthAudioProcessor;

// Fixed values that the plugin wrapper asks for: 12 programs and 16 voices, no tail and no MIDI
// output.
TEST (ProcessorShell, FixedAnswersToTheWrapper)
{
    FenroSynthAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "FENRO SYNTHESIZER");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getNumPrograms(), 12);
    EXPECT_EQ (processor.getNumVoices(), 16);
}

TEST (ProcessorShell, DeclaredBuses)
{
    FenroSynthAudioProcessor processor;
    // The argument false selects output buses and true selects input buses; there is one of each.
    ASSERT_EQ (processor.getBusCount (false), 1);
    ASSERT_EQ (processor.getBusCount (true), 1);

    auto* output = processor.getBus (false, 0);
    EXPECT_EQ (output->getName(), "Output");
    EXPECT_EQ (output->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (output->isEnabled());

    // The capture input is declared as stereo but starts disabled, so a host has to switch it on
    // before it carries audio.
    auto* input = processor.getBus (true, 0);
    EXPECT_EQ (input->getName(), "Capture Input");
    EXPECT_EQ (input->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_FALSE (input->isEnabled());
    EXPECT_FALSE (input->isEnabledByDefault());
}

TEST (ProcessorShell, BusLayoutsAcceptedAndRefused)
{
    using Set = juce::AudioChannelSet;
    // Accepted outputs in the table are mono or stereo with the input disabled or of the same
    // width. A 5.1 output, an LCR or quad input, and a disabled output are refused.
    struct Case { Set input; Set output; bool accepted; };
    const Case cases[] = {
        { Set::disabled(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::disabled(), Set::mono(), true },
        { Set::disabled(), Set::create5point1(), false },
        { Set::createLCR(), Set::stereo(), false },
        { Set::quadraphonic(), Set::stereo(), false },
        { Set::disabled(), Set::disabled(), false },
    };

    FenroSynthAudioProcessor processor;
    for (const auto& c : cases)
    {
        // A fresh layout for each case, with one input and one output bus to match the declared
        // buses.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

// Rates that are zero, negative, non-finite, above 1536000 Hz or below 1000 Hz are replaced by
// 44100 Hz. The expected preview buffer is 512 samples, unless the block is larger, as the
// 1024-sample case shows.
TEST (ProcessorShell, PrepareWithoutAUsableRateFallsBackTo44100)
{
    // playedBefore: the player was first prepared at this rate and played a block with a note.
    struct Case { double rate; int block; double usedRate; int previewSamples; std::optional<double> playedBefore = {}; float minPeak = 0.01f; };
    const Case cases[] = {
        { 0.0, 256, 44100.0, 512 },
        { -1.0, 256, 44100.0, 512 },
        { 48000.0, 1024, 48000.0, 1024 },
        { 96000.0, 64, 96000.0, 512 },
        { 1536000.0, 256, 1536000.0, 512 }, // the highest rate prepared as given
        { 1000.0, 256, 1000.0, 512 },       // the lowest
        // A broken host: no delay line is sized for these (an infinite rate used to throw).
        { 1536001.0, 256, 44100.0, 512 },
        { 1.0e12, 256, 44100.0, 512 },
        { std::numeric_limits<double>::infinity(), 256, 44100.0, 512 },
        { -std::numeric_limits<double>::infinity(), 256, 44100.0, 512 },
        { std::numeric_limits<double>::quiet_NaN(), 256, 44100.0, 512 },
        // Rates no device runs at, down to subnormal numbers whose reciprocals overflow (one
        // block at those used to leave the LFOs NaN for good).
        { std::nextafter (1000.0, 0.0), 256, 44100.0, 512 },
        { 1.0e-6, 256, 44100.0, 512 },
        { 1.0e-300, 256, 44100.0, 512 },
        { 2.3e-308, 256, 44100.0, 512 },
        { 1.0e-310, 256, 44100.0, 512 },
        { 4.9e-324, 256, 44100.0, 512 },
        // The same instance prepared at 48 kHz after a block at such a rate plays as a new one.
        { 48000.0, 256, 48000.0, 512, 1.0e-310, 0.5f },
        { 48000.0, 256, 48000.0, 512, 4.9e-324, 0.5f },
        { 48000.0, 256, 48000.0, 512, 2.3e-308, 0.5f },
    };

    // One processor is prepared again for every case, so each case also checks that a new prepare
    // replaces the rate left by the case before it.
    FenroSynthAudioProcessor processor;
    for (const auto& c : cases)
    {
        // value_or (0.0) prints 0 when no earlier block was played.
        SCOPED_TRACE (testing::Message() << c.rate << " after " << c.playedBefore.value_or (0.0));
        processor.prepareToPlay (c.rate, c.block);
        EXPECT_EQ (processor.synth.getSampleRate(), c.usedRate);
        EXPECT_EQ (processor.arp.sampleRate, c.usedRate);
        // LFOs are numbered from 1 to 10.
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ (processor.getLfo (n)->getSampleRate(), c.usedRate);
        EXPECT_EQ (processor.capturePreview.getBufferSize(), c.previewSamples);

        // And it plays: a note gives finite, audible output.
        FenroSynthAudioProcessor player;
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        // Only the last three cases take this path: a note is played at a subnormal rate first, so
        // the later prepare at 48 kHz must clear whatever that block left behind.
        if (c.playedBefore)
        {
            player.prepareToPlay (*c.playedBefore, c.block);
            midi.addEvent (juce::MidiMessage::noteOn (1, 64, 0.8f), 0);
            player.processBlock (buffer, midi);
            midi.clear();
        }
        player.prepareToPlay (c.rate, c.block);
        // Checked before any block at the new rate, so a NaN left in an LFO's phase or output by
        // the earlier block shows up here.
        for (int n = 1; n <= 10; ++n)
            EXPECT_TRUE (std::isfinite (player.getLfo (n)->getPhase()) && std::isfinite (player.getLfo (n)->getOutput())) << "LFO " << n;

        // A single note-on at sample 0 of the first block; midi is cleared after that block, so
        // the later blocks only let the note ring.
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
        float peak = 0.0f;
        for (int block = 0; block < 8; ++block)
        {
            buffer.clear();
            player.processBlock (buffer, midi);
            midi.clear();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                {
                    // ASSERT stops this case at the first non-finite sample, rather than reporting
                    // thousands of them.
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
                    peak = std::max (peak, std::abs (buffer.getSample (ch, i)));
                }
        }
        // The peak is taken over 8 blocks of 256 samples on both channels, 2048 frames in all.
        EXPECT_GT (peak, c.minPeak);
    }
}

TEST (ProcessorShell, ProgramNamesNeverChangeByHost)
{
    FenroSynthAudioProcessor processor;
    const auto before = processor.getProgramName (0);
    // The host's rename is ignored, so the name read back is unchanged.
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), before);
}

TEST (ProcessorShell, ConstructionStartsNoThread)
{
    // A host's compatibility scan builds and deletes processors: nothing may be left running.
    const auto countThreads = []
    {
        // Counts the entries under /proc/self/task, one for each thread of this process; this
        // relies on Linux procfs.
        return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
    };
    const auto before = countThreads();
    {
        FenroSynthAudioProcessor processor;
        // The thread count is checked both while the processor exists and after it has been
        // destroyed.
        EXPECT_EQ (countThreads(), before);
    }
    EXPECT_EQ (countThreads(), before);
}
