#pragma once

// Hosting the built VST3 bundle through JUCE's own VST3 hosting, as a DAW does.

#include "EditorTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>

namespace fenro::test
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

    /** A new instance of the described bundle, or null (with a failure). */
    std::unique_ptr<juce::AudioPluginInstance> instantiateBundle()
    {
        const auto description = describe();
        EXPECT_NE (description, nullptr);
        return description != nullptr ? instantiate (*description) : nullptr;
    }

    /** Closes a hosted editor's window as a host does. JUCE 7's hosting side (not the plug-in)
        answers an X configure event of the embedded view with an asynchronous call into its
        embedding component that runs even after that component is gone, so the window first
        leaves the screen and every pending event and call is handled before it is deleted. */
    static void closeHostWindow (std::unique_ptr<juce::AudioProcessorEditor>& window)
    {
        fenro::testing::pumpMessages (30);
        window->removeFromDesktop();
        fenro::testing::pumpMessages (30);
        window.reset();
        fenro::testing::pumpMessages (30);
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

/** The plug-in's own state inside a hosted instance's state: JUCE's host keeps what the plug-in's
    component wrote (our blob, then the VST3 client's private data) Base64-encoded in the element
    "IComponent" of its "VST3PluginState". Empty when there is none. */
inline juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* element = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());
    return component;
}

/** `hostState` with the plug-in's component state replaced by `component`. */
inline juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& component)
{
    juce::MemoryBlock result;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* element = xml->getChildByName ("IComponent"))
        {
            element->deleteAllTextElements();
            element->addTextElement (component.toBase64Encoding());
            juce::AudioProcessor::copyXmlToBinary (*xml, result);
        }
    return result;
}
} // namespace fenro::test
