#include "FenroSynthAudioProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorShell, ConstructsWithName)
{
    fenro::FenroSynthAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "FENRO SYNTHESIZER");
}
