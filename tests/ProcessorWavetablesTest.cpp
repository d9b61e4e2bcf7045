#include "FenroSynthAudioProcessor.h"
#include "MipMapBuilder.h"

#include <gtest/gtest.h>

// The processor builds its basic shapes and its bank on construction, and the bank's names are
// exactly the items of the oscillators' wavetable choices.
TEST (ProcessorWavetables, BuiltOnConstructionAndNamedLikeTheChoices)
{
    fenro::FenroSynthAudioProcessor processor;

    fenro::WavetableFrame expected[3];
    fenro::buildBasicShapes (expected);
    for (int shape = 0; shape < 3; ++shape)
        for (int level = 0; level < fenro::numMipLevels; ++level)
            EXPECT_EQ (processor.basicShapes[shape].levels[(size_t) level], expected[shape].levels[(size_t) level])
                << "shape " << shape << " level " << level;

    for (const char* id : { "oscAWavetable", "oscBWavetable", "oscCWavetable" })
    {
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (id));
        ASSERT_NE (choice, nullptr) << id;
        ASSERT_EQ (choice->choices.size(), fenro::numBuiltInWavetables);
        for (int i = 0; i < fenro::numBuiltInWavetables; ++i)
        {
            EXPECT_EQ (processor.wavetableBank[i].name, choice->choices[i].toStdString());
            EXPECT_EQ ((int) processor.wavetableBank[i].frames.size(), i < 4 ? 1 : 16);
        }
    }
}
