// Loads the built VST3 bundle through JUCE's own VST3 hosting and looks at it as a DAW does.
#include "FenroSynthAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
class HostedPlugin : public ::testing::Test
{
protected:
    juce::VST3PluginFormat format;

    std::unique_ptr<juce::PluginDescription> describe()
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, FENRO_VST3_BUNDLE);
        if (types.size() != 1)
            return nullptr;
        return std::make_unique<juce::PluginDescription> (*types[0]);
    }

    std::unique_ptr<juce::AudioPluginInstance> instantiate (const juce::PluginDescription& description)
    {
        juce::String error;
        auto instance = format.createInstanceFromDescription (description, 48000.0, 512, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    /** Our own parameters, in host order, without the ones JUCE's VST3 client adds. */
    static juce::StringArray ownParameterNames (juce::AudioProcessor& processor)
    {
        juce::StringArray names;
        for (auto* p : processor.getParameters())
        {
            const auto name = p->getName (256);
            if (name == "Bypass" || name == "Program" || name.startsWith ("MIDI CC "))
                continue;
            names.add (name);
        }
        return names;
    }
};
} // namespace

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

    ASSERT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance->getBus (false, 0)->getLastEnabledLayout(), juce::AudioChannelSet::stereo());
    ASSERT_EQ (instance->getBusCount (true), 1);
    EXPECT_EQ (instance->getBus (true, 0)->getName(), "Capture Input");
    EXPECT_FALSE (instance->getBus (true, 0)->isEnabled());

    // The same names, in the same order, as the processor declares them.
    fenro::FenroSynthAudioProcessor reference;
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

    instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (instance->getTotalNumOutputChannels(), 512);
    for (int block = 0; block < 20; ++block)
    {
        juce::MidiBuffer midi;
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
