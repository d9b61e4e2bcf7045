// The processor shell: buses, overrides and preparation.
#include "FenroSynthAudioProcessor.h"

#include <gtest/gtest.h>

using fenro::FenroSynthAudioProcessor;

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
    ASSERT_EQ (processor.getBusCount (false), 1);
    ASSERT_EQ (processor.getBusCount (true), 1);

    auto* output = processor.getBus (false, 0);
    EXPECT_EQ (output->getName(), "Output");
    EXPECT_EQ (output->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (output->isEnabled());

    auto* input = processor.getBus (true, 0);
    EXPECT_EQ (input->getName(), "Capture Input");
    EXPECT_EQ (input->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_FALSE (input->isEnabled());
    EXPECT_FALSE (input->isEnabledByDefault());
}

TEST (ProcessorShell, BusLayoutsAcceptedAndRefused)
{
    using Set = juce::AudioChannelSet;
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
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

TEST (ProcessorShell, PrepareWithoutAUsableRateFallsBackTo44100)
{
    FenroSynthAudioProcessor processor;
    processor.prepareToPlay (0.0, 256);
    EXPECT_EQ (processor.synth.getSampleRate(), 44100.0);

    processor.prepareToPlay (-1.0, 256);
    EXPECT_EQ (processor.synth.getSampleRate(), 44100.0);

    processor.prepareToPlay (48000.0, 1024);
    EXPECT_EQ (processor.synth.getSampleRate(), 48000.0);
}

TEST (ProcessorShell, ProgramNamesNeverChangeByHost)
{
    FenroSynthAudioProcessor processor;
    const auto before = processor.getProgramName (0);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), before);
}

TEST (ProcessorShell, ConstructionStartsNoThread)
{
    // A host's compatibility scan builds and deletes processors: nothing may be left running.
    const auto countThreads = []
    {
        return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
    };
    const auto before = countThreads();
    {
        FenroSynthAudioProcessor processor;
        EXPECT_EQ (countThreads(), before);
    }
    EXPECT_EQ (countThreads(), before);
}
