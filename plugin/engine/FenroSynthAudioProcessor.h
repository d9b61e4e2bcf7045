#pragma once

#include "ArpeggiatorState.h"
#include "DelayLine.h"
#include "FxRack.h"
#include "FxRackParameters.h"
#include "NoteTransposer.h"
#include "ParameterLayout.h"
#include "ParameterValue.h"
#include "Saturator.h"
#include "VoiceParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <atomic>

namespace fenro
{
/**
    The synthesiser: the one object through which the VST3 client and the standalone host reach
    the engine. It owns every part of the engine by value.

    Construction, destruction, the state and program functions and createEditor run on the
    message thread; processBlock runs on the audio thread under the wrapper's callback lock.
*/
class FenroSynthAudioProcessor : public juce::AudioProcessor
{
public:
    FenroSynthAudioProcessor();
    ~FenroSynthAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** Queues a MIDI message from the editor (pitch and mod wheel) for sample 0 of the next block.
        Message thread; takes uiMidiLock for the append only. */
    void addMidiFromUi (const juce::MidiMessage& message);

    /** Number of voices the synthesiser holds right now (16, or 1 in mono). */
    int getNumVoices() const noexcept { return synth.getNumVoices(); }

    //==============================================================================
    VoiceParameters voiceParameters;
    juce::Synthesiser synth;
    juce::AudioProcessorValueTreeState apvts;

    /** Pending events of the on-screen keyboard; the processor turns them into notes each block. */
    juce::MidiKeyboardState keyboardState;
    juce::MidiBuffer keyboardMidi;

    /** MIDI from the editor's wheels: appended under uiMidiLock, taken whole by the audio thread. */
    juce::CriticalSection uiMidiLock;
    juce::MidiBuffer uiMidiQueue;

    int currentProgram = 0;

    /** Global drive and delay, run on the rendered sum before the rack. Audio thread. */
    Saturator globalDrive;
    DelayLine globalDelay;

private:
    ParameterValue driveAmountValue, driveMixValue, delayTimeValue, delayFeedbackValue, delayMixValue;

public:
    /** The seven-slot effect rack. Audio thread (prepared in prepareToPlay). */
    FxRack fxRack;

    /** Effect index (0 EQ .. 6 reverb) run at each rack position. Written entry by entry by the
        message thread, read once per block by the audio thread (relaxed; each entry clamped to
        0..6). A read during a move may run one effect twice for that block. Not saved. */
    std::array<std::atomic<int>, fxNumEffects> fxOrder { { { 0 }, { 1 }, { 2 }, { 3 }, { 4 }, { 5 }, { 6 } } };

    /** The arpeggiator and the MIDI it produces for the synthesiser. Audio thread. */
    ArpeggiatorState arp;
    juce::MidiBuffer arpMidi;

    /** Phase 0..1 of each LFO after the last block, LFO 1 first. Written by the audio thread,
        read by the editor (release/acquire). */
    std::array<std::atomic<float>, 10> lfoPhases {};

    /** Largest |sample| of the last finished block over all channels. Written by the audio
        thread, read by the editor's meter (release/acquire). */
    std::atomic<float> outputPeak { 0.0f };

private:
    ParameterValue masterGainValue, transposeValue, voiceMonoValue;
    ParameterValue arpOnValue, arpModeValue, arpRateValue, arpOctavesValue, arpGateValue, arpHoldValue;
    FxRackParameters rackParameters;
    FxRackSettings rackSettings;

    NoteTransposer transposer;
    juce::MidiBuffer uiMidiTaken;
    double preparedSampleRate = 44100.0;

    void mergeKeyboardAndUiMidi (juce::MidiBuffer& midi, int numSamples);
    void updateVoiceCount();
    double hostTempo();
    juce::MidiBuffer& runArpeggiator (juce::MidiBuffer& midi, int numSamples);
    void runEffects (juce::AudioBuffer<float>& buffer);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FenroSynthAudioProcessor)
};
} // namespace fenro
