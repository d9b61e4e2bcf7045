#pragma once

#include "AdsrEnvelope.h"
#include "CaptureAmplitudeSource.h"
#include "CaptureGranulator.h"
#include "EnvelopeModulationSource.h"
#include "FilterSettings.h"
#include "ModulationMatrix.h"
#include "ValueModulationSource.h"
#include "VoiceFilter.h"
#include "VoiceOscillator.h"
#include "VoiceParameters.h"
#include "WavetableOscillator.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace fenro
{
/**
    One polyphonic voice: three unison wavetable oscillators (A phase-modulated by B), a sub
    oscillator an octave down, white noise and the capture layer (single cycle or grains) are
    mixed, split into mid and side, the mid runs through the two filters, and the amplitude
    envelope with velocity shapes the result. Three more envelopes, the shared LFOs and macros,
    velocity, bend, note and the captured sound's amplitude drive the voice's own modulation
    matrix (9 fixed routes, then every published route).

    Reads the shared per-block values through a non-owning pointer to the processor's
    VoiceParameters. Every operation runs on the audio thread inside the synthesiser's lock;
    nothing allocates after construction.
*/
class SynthVoice final : public juce::SynthesiserVoice
{
public:
    /** Message thread: the processor builds all its voices with itself. */
    explicit SynthVoice (VoiceParameters& parameters);
    ~SynthVoice() override;

    /** True for a SynthSound. */
    bool canPlaySound (juce::SynthesiserSound* sound) override;

    /** Starts a note from silence: pitch, glide start, modulation sources, oscillator phases,
        capture binding, the filter at its modulated settings, all envelopes in attack. */
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int currentPitchWheelPosition) override;

    /** With tail-off every envelope goes to release and the note ends when the amplitude
        envelope is idle; without it the voice is silenced at once (all envelopes idle at 0). */
    void stopNote (float velocity, bool allowTailOff) override;

    /** Pitch bend of +-2 semitones over the wheel range 0..16383. */
    void pitchWheelMoved (int newPitchWheelValue) override;

    /** Does nothing. */
    void controllerMoved (int controllerNumber, int newControllerValue) override;

    /** Adds numSamples samples of the voice from startSample into output (channel 0 left,
        channel 1 right). */
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    /** Takes a new output rate (ignored when not above 0): readers, ramps, grains, filters,
        envelopes and sources follow it; phases start at 0. */
    void setCurrentPlaybackSampleRate (double newRate) override;

    /** Cuts the note at once and returns the voice to the state of one just built and given
        the current rate: no note, no key or pedal down, no glide history (the next note starts
        at its own pitch), levels, sources, capture binding and filter at rest, and the routes
        picked up again at the next render. Allocates nothing. Audio thread, inside the
        synthesiser's lock. */
    void resetToNewVoice() noexcept;

    //==============================================================================
    /** Inspection for tests and the benchmark (audio thread or while not rendering). */
    const ModulationMatrix& getMatrix() const noexcept { return matrix; }
    const VoiceFilter& getFilter() const noexcept { return filter; }
    const AdsrEnvelope& getAmpEnvelope() const noexcept { return ampEnvelope; }
    const AdsrEnvelope& getModEnvelope (int index) const noexcept { return envelopes[static_cast<size_t> (index)]; }
    const VoiceOscillator& getOscillator (int index) const noexcept { return oscillators[static_cast<size_t> (index)]; }
    const WavetableOscillator& getSubOscillator() const noexcept { return subOscillator; }
    const WavetableOscillator& getCaptureCycle() const noexcept { return captureCycle; }
    const CaptureGranulator& getGranulator() const noexcept { return granulator; }
    float getGlideNote() const noexcept { return glideNote; }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    VoiceParameters* params = nullptr;
    std::array<VoiceOscillator, 3> oscillators;
    WavetableOscillator subOscillator;
    Ramp subLevelRamp;
    juce::Random noise;
    Ramp noiseLevelRamp;
    WavetableOscillator captureCycle;
    CaptureGranulator granulator;
    Ramp captureLevelRamp;
    const WavetableFrame* boundCaptureFrame = nullptr;
    VoiceFilter filter;
    AdsrEnvelope ampEnvelope;
    ValueModulationSource velocitySource { false };
    ValueModulationSource bendSource { true };
    ValueModulationSource noteSource { false };
    EnvelopeModulationSource ampEnvelopeSource { &ampEnvelope };
    CaptureAmplitudeSource captureAmplitude;
    std::array<AdsrEnvelope, 3> envelopes;
    std::vector<EnvelopeModulationSource> envelopeSources;
    ModulationMatrix matrix;
    int modRoutesVersionSeen = -1;
    std::array<float, 3> pitchModSemitones {};
    std::array<float, 3> wtPosMod {};
    float noteNumber = 60.0f;
    float bendSemitones = 0.0f;
    float velocityGain = 1.0f;
    float glideNote = 60.0f;
    float glideTarget = 60.0f;
    bool hasPlayedNote = false;

    // The captured root read once per render call (or note start); middle C when none.
    float captureRootHz = 261.62576f;

    // The filter settings of the current render call, with the matrix applied.
    FilterSettings modulatedFilter1, modulatedFilter2;

    // Unison frequency ratios 2^(s_j D / 1200) for the voice count and detune they were made for.
    std::array<float, UnisonOscillator::maxVoices> unisonRatios {};
    int unisonRatiosCount = 0;
    float unisonRatiosDetune = -1.0f;

    void updatePitch() noexcept;
    void bindModulationSources() noexcept;
    void syncModRoutes() noexcept;

    void refreshOscillators() noexcept;
    void readCaptureResults() noexcept;
    void refreshMatrix() noexcept;
    void applyFilterModulation() noexcept;
    void applyModulation() noexcept;
    void setBend (int wheelPosition) noexcept;
    void silence() noexcept;
    void renderSamples (float* left, float* right, int numSamples) noexcept;
    void mixSources (const float* aL, const float* aR, const float* bL, const float* bR, const float* cL,
                     const float* cR, const float* subSamples, bool runNoise, bool runCapture, bool granular,
                     float* mid, float* side, int length) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthVoice)
};
} // namespace fenro
