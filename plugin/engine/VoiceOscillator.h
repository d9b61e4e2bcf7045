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
    /** The readers of this oscillator, stacked for unison. */
    UnisonOscillator unison;

    /** Level 0..1.5 gliding linearly to its target (20 ms once the voice sets the length). */
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> levelRamp;
};
} // namespace fenro
