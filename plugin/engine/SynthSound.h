#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace fenro
{
/** The one sound every voice accepts: it applies to every note on every channel. */
class SynthSound final : public juce::SynthesiserSound
{
public:
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};
} // namespace fenro
