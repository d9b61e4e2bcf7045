#pragma once

#include "VoiceParameters.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace fenro
{
/**
    One polyphonic voice. It reads the shared per-block values through a non-owning pointer
    to the processor's VoiceParameters. All members run on the audio thread.
*/
class SynthVoice final : public juce::SynthesiserVoice
{
public:
    explicit SynthVoice (VoiceParameters& parameters);

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newPitchWheelValue) override;
    void controllerMoved (int controllerNumber, int newControllerValue) override;
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

private:
    VoiceParameters* params = nullptr;
};
} // namespace fenro
