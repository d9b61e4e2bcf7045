// The detected root as the capture panel names it.
#include "NoteName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (UiNoteName, NamesNoteOctaveAndCents)
{
    const struct
    {
        float hz;
        const char* expected;
    } cases[] = {
        { 440.0f, "A4" },
        { 261.62576f, "C4" },
        { 445.0f, "A4 +20c" },   // +19.56 cents
        { 435.0f, "A4 -20c" },   // -19.78 cents
        { 220.0f, "A3" },
        { 277.18263f, "C#4" },
        { 466.16376f, "A#4" },
        { 452.0f, "A4 +47c" },
        { 428.0f, "A4 -48c" },
        { 8.1757989f, "C-1" },     // MIDI note 0
        { 7.7169533f, "B-2" },     // MIDI note -1: one octave lower, not "B-1"
        { 8000.0f, "B8 +21c" },
        { 0.0f, "--" },
        { -440.0f, "--" },
        { std::numeric_limits<float>::quiet_NaN(), "--" },
        { std::numeric_limits<float>::infinity(), "--" },
        { -std::numeric_limits<float>::infinity(), "--" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (fenro::formatNoteName (c.hz), juce::String (c.expected)) << "at " << c.hz << " Hz";
}

TEST (UiNoteName, ExtremeFrequenciesStayFinite)
{
    // The smallest and largest positive floats still name a note instead of failing.
    EXPECT_NE (fenro::formatNoteName (std::numeric_limits<float>::denorm_min()), juce::String ("--"));
    EXPECT_NE (fenro::formatNoteName (std::numeric_limits<float>::max()), juce::String ("--"));
}
