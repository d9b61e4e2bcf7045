#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace fenro
{
/** Item texts of the choice parameters; the index of an item is its plain value. */
namespace ChoiceItems
{
    juce::StringArray distortionModes();
    juce::StringArray arpModes();
    juce::StringArray arpRates();
    juce::StringArray oscillatorShapes();
    juce::StringArray wavetableNames();
    juce::StringArray warpModes();
    juce::StringArray subShapes();
    juce::StringArray captureModes();
    juce::StringArray filterModes();
    juce::StringArray filterSlopes();
    juce::StringArray filterRouting();
    juce::StringArray fourLfoShapes();
    juce::StringArray sixLfoShapes();
    juce::StringArray syncDivisions();
}

/** Number of host-visible parameters the synthesiser declares. */
constexpr int numParameters = 177;

/** Builds the 177 parameters in host order. Message thread, once per processor.
    The string IDs are stored in every saved project and preset: never rename one. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

/** Log-scale mapping used by envelope times, cutoffs and LFO rates:
    plain = start * (end / start)^p, with p clamped to 0..1. */
float logFrom0to1 (float start, float end, float proportion);

/** Inverse of logFrom0to1, clamped to 0..1. */
float logTo0to1 (float start, float end, float value);
} // namespace fenro
