// States through the built VST3 hosted as a DAW hosts it: a state cut short leaves the instance as
// it was, and the largest sound a user can make goes out and comes back byte for byte.
//
// JUCE 7.0.5's VST3 client answers the host's setState with kResultTrue whenever it could read the
// host's stream, whatever the plug-in made of the bytes (setStateInformation returns nothing), so a
// host is never told that a state was refused; the host then reads every parameter back from the
// plug-in, which keeps its view in step with the unchanged instance.
#include "FullSoundHelpers.h"
#include "HostedPluginFixture.h"
#include "StateCutHelpers.h"

#include <gtest/gtest.h>

#include <vector>

using namespace fenro;
using namespace fenro::test;

namespace
{
/** The host's view of every parameter of the instance, in host order. */
std::vector<float> hostValues (juce::AudioProcessor& instance)
{
    std::vector<float> values;
    for (auto* p : instance.getParameters())
        values.push_back (p->getValue());
    return values;
}

/** Our blob at the start of a component state (the VST3 client's private data follows it). */
juce::MemoryBlock ownBlobOf (const juce::MemoryBlock& component)
{
    if (component.getSize() < 9)
        return {};
    const auto length = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (component.getData()) + 4);
    return juce::MemoryBlock (component.getData(), juce::jmin (component.getSize(), 9 + length));
}

/** Hands `blob` to the hosted instance as a host restoring a project does. */
void setOwnState (juce::AudioProcessor& instance, const juce::MemoryBlock& blob)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    const auto withBlob = withComponentState (hostState, blob);
    ASSERT_GT (withBlob.getSize(), 0u);
    instance.setStateInformation (withBlob.getData(), (int) withBlob.getSize());
}

juce::MemoryBlock ownStateOf (juce::AudioProcessor& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    return ownBlobOf (componentStateOf (hostState));
}
} // namespace

TEST_F (HostedPlugin, CutStateLeavesTheInstanceAsItWas)
{
    auto instance = instantiateBundle();
    ASSERT_NE (instance, nullptr);

    // The instance plays a rich sound; the cuts come from another one.
    FenroSynthAudioProcessor playing, other;
    playSound (playing, "Wobble Bass", 5, -0.4f);
    playSound (other, "Acid Lead", 2, 0.6f);
    setOwnState (*instance, getState (playing));
    const auto before = ownStateOf (*instance);
    ASSERT_TRUE (before == getState (playing));
    const auto valuesBefore = hostValues (*instance);

    const auto whole = getState (other);
    for (const auto& cut : cutsOf (stateTextOf (whole)))
    {
        for (const auto lengthAsWritten : { true, false })
        {
            SCOPED_TRACE (cut.where + (lengthAsWritten ? ", length field as written" : ", length field matching the cut"));
            setOwnState (*instance, cutBlob (whole, cut, lengthAsWritten));
            EXPECT_TRUE (hostValues (*instance) == valuesBefore) << "a parameter changed";
            EXPECT_TRUE (ownStateOf (*instance) == before) << "the instance's state changed";
            if (::testing::Test::HasFailure())
                setOwnState (*instance, before); // so that each cut fails for itself
        }
    }

    // The whole blob is taken.
    setOwnState (*instance, whole);
    EXPECT_TRUE (ownStateOf (*instance) == whole);
    EXPECT_FALSE (hostValues (*instance) == valuesBefore);
}

TEST_F (HostedPlugin, LargestSoundGoesOutAndComesBackByteForByte)
{
    FenroSynthAudioProcessor full;
    makeFullSound (full, true);
    const auto blob = getState (full);
    ASSERT_GT (blob.getSize(), 1700000u);

    auto first = instantiateBundle();
    auto second = instantiateBundle();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    setOwnState (*first, blob);
    EXPECT_TRUE (ownStateOf (*first) == blob);

    // The project as the host saves it, reopened in a fresh instance.
    juce::MemoryBlock project;
    first->getStateInformation (project);
    second->setStateInformation (project.getData(), (int) project.getSize());
    EXPECT_TRUE (ownStateOf (*second) == blob);
    EXPECT_TRUE (hostValues (*second) == hostValues (*first));
}
