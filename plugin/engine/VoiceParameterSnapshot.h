#pragma once

#include "ParameterValue.h"
#include "VoiceParameters.h"

#include <array>

namespace fenro
{
/**
    The parameters that the voice-parameter block is filled from, each resolved once to its
    value, and the conversions that fill the block: a bool is on at 0.5 and above, an int or a
    choice is the value converted toward zero (clamped where the block says so), a float is
    copied. The processor's snapshotVoiceParameters calls the read steps in block order.

    bind runs on the message thread (processor construction); the reads run on the audio
    thread, allocation- and lock-free.
*/
class VoiceParameterSnapshot
{
public:
    /** Resolves every parameter the block is filled from. Message thread. */
    void bind (juce::AudioProcessorValueTreeState& tree);

    /** Oscillators A (with its FM amount), B and C; sub oscillator, noise and capture layer. */
    void readOscillatorsAndSources (VoiceParameters& block) const noexcept;

    /** "captureInputGain" clamped to 0..2, and "captureNoiseGate" in dB. */
    float getCaptureInputGain() const noexcept;
    float getCaptureNoiseGateDb() const noexcept;

    /** Amplitude envelope, filter 1 (always enabled), filter 2, routing, fixed-route depths. */
    void readEnvelopesFiltersAndDepths (VoiceParameters& block) const noexcept;

    /** ENV2, ENV3 and ENV4. */
    void readModEnvelopes (VoiceParameters& block) const noexcept;

    /** Unison count, detune and width, portamento and legato. */
    void readVoicing (VoiceParameters& block) const noexcept;

private:
    struct OscillatorValues
    {
        ParameterValue shape, level, octave, tune, fineTune, wavetable, wtPos, warpMode, warpAmount;
    };
    struct EnvelopeValues
    {
        ParameterValue attack, decay, sustain, release;
    };
    struct FilterValues
    {
        ParameterValue enabled, mode, slope, cutoff, resonance, drive, mix, keytrack;
    };

    std::array<OscillatorValues, 3> oscillators;
    ParameterValue fmAmount, subShape, subLevel, noiseLevel;
    ParameterValue captureEnabled, captureLevel, captureMode, captureInputGain, captureNoiseGate;
    EnvelopeValues ampEnvelope;
    std::array<EnvelopeValues, 3> modEnvelopes;
    FilterValues filter1, filter2;
    ParameterValue filterRouting;
    std::array<ParameterValue, 9> modDepths;
    ParameterValue unisonCount, unisonDetune, unisonWidth, portamento, legato;

    static void readOscillator (const OscillatorValues& values, OscillatorSettings& settings) noexcept;
    static void readEnvelope (const EnvelopeValues& values, EnvelopeSettings& settings) noexcept;
    static void readFilter (const FilterValues& values, FilterSettings& settings) noexcept;
};
} // namespace fenro
