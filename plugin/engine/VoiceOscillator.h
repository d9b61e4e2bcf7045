#pragma once

#include "UnisonOscillator.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace fenro
{
/**
    One of a voice's oscillators A, B and C: a unison stack and the linear ramp of its level.
    The ramp has no length until the voice gives it its sample rate. Audio thread.
*/
struct VoiceOscillator
{
    UnisonOscillator unison;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> levelRamp;
};
} // namespace fenro
