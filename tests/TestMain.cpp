#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // The processor's parameter tree starts a timer, so the whole run owns a message manager.
    const juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
