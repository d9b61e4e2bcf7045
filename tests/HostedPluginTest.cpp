// Loads the built VST3 bundle through JUCE's own VST3 hosting and looks at it as a DAW does.
#include "FenroSynthAudioProcessor.h"
#include "HostedPluginFixture.h"
#include "UiPeerInput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using fenro::test::HostedPlugin;

// A VST3 bundle is a directory, so checking it first makes a missing build fail with its path
// printed. That keeps it apart from a scan that found zero or several types, which makes
// describe() return null.
TEST_F (HostedPlugin, DescriptionSeenByAHost)
{
    ASSERT_TRUE (juce::File (FENRO_VST3_BUNDLE).isDirectory()) << FENRO_VST3_BUNDLE;
    const auto description = describe();
    ASSERT_NE (description, nullptr);

    EXPECT_EQ (description->name, "FENRO SYNTHESIZER");
    EXPECT_EQ (description->manufacturerName, "FENRO Audio");
    EXPECT_EQ (description->version, "1.1.0");
    EXPECT_EQ (description->pluginFormatName, "VST3");
    EXPECT_TRUE (description->isInstrument);
    EXPECT_TRUE (description->category.contains ("Instrument")) << description->category;
    EXPECT_TRUE (description->category.contains ("Synth")) << description->category;
    EXPECT_EQ (description->numOutputChannels, 2);
}

TEST_F (HostedPlugin, InstanceBusesParametersAndPrograms)
{
    const auto description = describe();
    ASSERT_NE (description, nullptr);
    auto instance = instantiate (*description);
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (instance->getName(), "FENRO SYNTHESIZER");
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());

    // There is exactly one output bus, stereo, and exactly one input bus, which exists but starts
    // disabled.
    ASSERT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance->getBus (false, 0)->getLastEnabledLayout(), juce::AudioChannelSet::stereo());
    ASSERT_EQ (instance->getBusCount (true), 1);
    EXPECT_EQ (instance->getBus (true, 0)->getName(), "Capture Input");
    EXPECT_FALSE (instance->getBus (true, 0)->isEnabled());

    // The same names, in the same order, as the processor declares them.
    fenro::FenroSynthAudioProcessor reference;
    // ownParameterNames skips Bypass, Program and the MIDI CC entries that the VST3 client adds,
    // so 177 counts only the processor's own parameters. Comparing the whole arrays checks order
    // as well as names.
    const auto expected = ownParameterNames (reference);
    ASSERT_EQ (expected.size(), 177);
    EXPECT_EQ (ownParameterNames (*instance), expected);

    EXPECT_EQ (instance->getNumPrograms(), 12);
}

TEST_F (HostedPlugin, RendersFiniteAudio)
{
    const auto description = describe();
    ASSERT_NE (description, nullptr);
    auto instance = instantiate (*description);
    ASSERT_NE (instance, nullptr);

    // This matches the 48 kHz, 512-sample setup that instantiate() created the instance with.
    instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (instance->getTotalNumOutputChannels(), 512);
    for (int block = 0; block < 20; ++block)
    {
        juce::MidiBuffer midi;
        // The note starts at block 0. It stops 100 samples into block 10, which is sample 10 × 512
        // + 100 = 5220, about 0.109 s at 48 kHz. The last nine blocks then cover the release tail.
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.9f), 0);
        if (block == 10)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 100);
        instance->processBlock (buffer, midi);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
        EXPECT_LE (buffer.getMagnitude (0, buffer.getNumSamples()), 1.0f);
    }
    instance->releaseResources();
}

TEST_F (HostedPlugin, StateBlobRestoresIntoASecondInstance)
{
    const auto description = describe();
    ASSERT_NE (description, nullptr);
    auto first = instantiate (*description);
    auto second = instantiate (*description);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    // Move a spread of our own parameters away from their defaults, as a user would.
    juce::Random random (177);
    for (auto* p : first->getParameters())
    {
        const auto name = p->getName (256);
        // The same three kinds of names as in ownParameterNames are skipped, so only the plug-in's
        // own parameters are moved and compared.
        if (name == "Bypass" || name == "Program" || name.startsWith ("MIDI CC "))
            continue;
        p->setValueNotifyingHost (random.nextFloat());
    }

    juce::MemoryBlock blob;
    first->getStateInformation (blob);
    ASSERT_GT (blob.getSize(), 0u);
    second->setStateInformation (blob.getData(), (int) blob.getSize());

    // The host's own view of the first instance still holds the unsnapped values it sent;
    // reloading the blob there too makes both views the plug-in's stored values.
    first->setStateInformation (blob.getData(), (int) blob.getSize());

    const auto& a = first->getParameters();
    const auto& b = second->getParameters();
    ASSERT_EQ (a.size(), b.size());
    // compared must reach 177, the count of own parameters. moved counts values more than 1e-4
    // away from their default. Requiring over 150 of the 177 allows a few random draws that land
    // on or snap to a default.
    int compared = 0, moved = 0;
    for (int i = 0; i < a.size(); ++i)
    {
        const auto name = a[i]->getName (256);
        if (name == "Bypass" || name == "Program" || name.startsWith ("MIDI CC "))
            continue;
        EXPECT_NEAR (b[i]->getValue(), a[i]->getValue(), 1e-6f) << name;
        ++compared;
        if (std::abs (b[i]->getValue() - b[i]->getDefaultValue()) > 1e-4f)
            ++moved;
    }
    EXPECT_EQ (compared, 177);
    EXPECT_GT (moved, 150); // the second instance really took the new values
}

TEST_F (HostedPlugin, EditorSizeAndLimitsAsAHostSeesThem)
{
    if (! fenro::testing::hasDisplay())
        GTEST_SKIP() << "a hosted editor needs a display";

    auto instance = instantiateBundle();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    // The host's window around the plug-in's view takes the view's size and, when the view can
    // resize, asks the view to constrain every new size.
    std::unique_ptr<juce::AudioProcessorEditor> window (instance->createEditorIfNeeded());
    ASSERT_NE (window, nullptr);
    ASSERT_NE (fenro::testing::putOnDesktop (*window), nullptr);
    fenro::testing::pumpMessages (100);
    EXPECT_EQ (window->getWidth(), 1280);
    EXPECT_EQ (window->getHeight(), 800);

    struct Case { int width, height, expectedWidth, expectedHeight; };
    // Each axis is clamped on its own to 1000–1920 wide and 650–1248 high. For example, 999x1249
    // becomes 1000x1248. 1500x900 is kept as is, so no fixed aspect ratio is enforced.
    for (const auto& c : { Case { 3000, 3000, 1920, 1248 }, Case { 100, 100, 1000, 650 }, Case { 1500, 900, 1500, 900 },
                           Case { 1920, 1248, 1920, 1248 }, Case { 999, 1249, 1000, 1248 } })
    {
        window->setSize (c.width, c.height);
        // Pumping messages lets the host window's resize request and the view's constrained answer
        // be handled before the size is read.
        fenro::testing::pumpMessages (20);
        EXPECT_EQ (window->getWidth(), c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ (window->getHeight(), c.expectedHeight) << c.width << "x" << c.height;
    }

    // This teardown order keeps the host's pending asynchronous calls from running into a deleted
    // component.
    closeHostWindow (window);
}

TEST_F (HostedPlugin, EditorOpensAndClosesRepeatedlyWhileAudioRenders)
{
    if (! fenro::testing::hasDisplay())
        GTEST_SKIP() << "a hosted editor needs a display";

    auto instance = instantiateBundle();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 }, badSamples { 0 };
    // The audio thread renders 256-sample blocks with a 1 ms pause between them. Every 200 blocks
    // it starts a new note stepping up one semitone from 60. Block 0 plays 60, block 200 plays 61,
    // and block 2400 wraps back to 60.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (instance->getTotalNumOutputChannels(), 256);
        while (running)
        {
            juce::MidiBuffer midi;
            if (blocks % 200 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60 + (blocks / 200) % 12, 0.8f), 0);
            // Each block is cleared before processing, so a non-finite sample must come from this
            // block's output.
            buffer.clear();
            instance->processBlock (buffer, midi);
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        ++badSamples;
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    // Twelve editors are created and destroyed on this thread while processBlock runs concurrently
    // on the audio thread.
    for (int round = 0; round < 12; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (instance->createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        ASSERT_NE (fenro::testing::putOnDesktop (*window), nullptr);
        fenro::testing::pumpMessages (round % 2 == 0 ? 80 : 10); // the plug-in's timer ticks in some rounds
        closeHostWindow (window);
    }

    // The audio thread is joined before releaseResources, so no processBlock call can overlap or
    // follow the release.
    running = false;
    audio.join();
    instance->releaseResources();
    // More than 50 blocks shows that the audio thread really rendered while the editors opened and
    // closed.
    EXPECT_GT (blocks.load(), 50);
    EXPECT_EQ (badSamples.load(), 0);
}
