#pragma once

#include "ArpeggiatorState.h"
#include "AudioBlockClock.h"
#include "AudioInputCapture.h"
#include "CaptureAnalysis.h"
#include "CapturePreview.h"
#include "CompiledModRoutes.h"
#include "CustomLfoShape.h"
#include "DelayLine.h"
#include "FenroSynthesiser.h"
#include "FxRack.h"
#include "FxRackParameters.h"
#include "HostBusCapture.h"
#include "LFO.h"
#include "LfoPoint.h"
#include "ModRouteList.h"
#include "ModulationMatrix.h"
#include "NoteTransposer.h"
#include "ParameterLayout.h"
#include "ParameterValue.h"
#include "Saturator.h"
#include "ValueModulationSource.h"
#include "VoiceParameterSnapshot.h"
#include "VoiceParameters.h"
#include "Wavetable.h"
#include "WavetableBank.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <atomic>
#include <vector>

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
    /** Prepares the engine for blocks at `sampleRate` Hz, or at 44.1 kHz for a rate outside
        minUsableSampleRate..maxUsableSampleRate (UsableSampleRate.h). Host thread, while no block runs. */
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

    /** Restores a state blob as setStateInformation does and says whether it was taken: false,
        with nothing changed, when the blob is refused (wrong magic, length, encoding or root, cut
        short, or a drawn shape over maxDrawnLfoPoints; see ProcessorState::read). Message thread. */
    bool restoreState (const void* data, int sizeInBytes);

    /** Whether restoreState would take this blob; reads it whole and changes nothing. Every state
        getStateInformation writes passes. Message thread. */
    bool canRestoreState (const void* data, int sizeInBytes) const;

    //==============================================================================
    /** Queues a MIDI message from the editor (pitch and mod wheel) for sample 0 of the next block.
        Message thread; takes uiMidiLock for the append only. */
    void addMidiFromUi (const juce::MidiMessage& message);

    /** Number of voices that may sound: 16, or 1 in mono. The synthesiser always holds all 16
        (built with the processor), so switching Mono never creates or deletes one. Any thread. */
    int getNumVoices() const noexcept { return synth.getPlayableVoiceCount(); }

    //==============================================================================
    /** Arms a recording of the "Capture Input" bus for "captureDuration" seconds at the current
        rate (at least 1 sample, at most 10 s at a believable rate). False, changing nothing,
        while a bus recording is armed or waits to be taken, or when the bus has no channels
        (disabled or absent). Message thread. */
    bool armHostBusCapture();

    /** Takes a bus recording that waits (full or stopped early), analyses it and stores it (the
        preview stops). False unless one was taken and stored: nothing waited, the audio thread
        was still writing it (try again later), or it was stopped too soon to analyse
        (isTooShortToAnalyse), in which case it is dropped and the stored capture stays.
        Message thread. */
    bool finishHostBusCapture();

    /** Opens the default input for a "captureDuration" recording, applies "captureInputGain"
        and "captureNoiseGate" and arms it. False when no input device opens. Message thread. */
    bool startMicrophoneCapture();

    /** Takes, analyses and stores a finished recording: the bus first, then the microphone.
        True when one was stored. A recording stopped too soon to analyse (isTooShortToAnalyse)
        is dropped instead, its recorder goes back to idle, and the stored capture, its
        wavetable and preview stay as they were. Message thread (the editor's timer). */
    bool pollCaptureResult();

    /** Stores a copy of `buffer` (recorded at sampleRate) in the next capture slot and publishes
        it for the preview; when the last analysis produced a wavetable, switches
        "captureEnabled" on and raises "captureLevel" to 0.7 when it is below 0.05. The caller
        stops the preview first. Message thread. */
    void storeCapturedAudio (const juce::AudioBuffer<float>& buffer, double sampleRate);

    /** Analyses `buffer` (its first 10 s at most), stops the preview and stores the sound.
        Message thread. */
    void analyseAndStoreCapture (const juce::AudioBuffer<float>& buffer, double sampleRate);

    /** Plays the stored capture from its start; false when nothing is stored. Message thread. */
    bool startCapturePreview();

    /** Stops the preview. Message thread. */
    void stopCapturePreview();

    //==============================================================================
    /** Parameter IDs of LFO n (1..10): "lfo<n>Rate", "Shape", "Phase", "Sync"; "" for other n. */
    static juce::String makeLfoRateId (int n);
    static juce::String makeLfoShapeId (int n);
    static juce::String makeLfoPhaseId (int n);
    static juce::String makeLfoSyncId (int n);

    /** LFO n (1..10), or null. */
    LFO* getLfo (int n) noexcept;

    /** Phase 0..1 of LFO n (1..10) after the last block; 0 for other n. Any thread. */
    float getLfoPhase (int n) const noexcept;

    /** Base rate of LFO n (1..10) in Hz for the current block: its sync division at the block's
        tempo, or its rate parameter; not clamped. 0 for other n. Audio thread. */
    double getLfoRateHz (int n) const noexcept;

    /** Applies this block's LFO matrix values to LFO n (1..10): rate x 2^(4 x rate mod) clamped
        to 0.01..50 Hz, phase offset = frac(phase mod + phase parameter), amount = 1 + amount mod
        clamped to 0..1. Audio thread. */
    void updateLfo (int n) noexcept;

    /** Rebuilds lfoModMatrix from the route table when its version changed, processes it and
        updates all ten LFOs. Audio thread, once per block. */
    void updateLfoModulation() noexcept;

    /** Copies every drawn shape whose version changed into its LFO (table and on flag).
        Audio thread, once per block. */
    void syncCustomLfoTables() noexcept;

    /** Renders the table of LFO index + 1 (index 0..9) from its points and hands it to the audio
        thread. Message thread. */
    void rebuildCustomLfoTable (int index);

    /** Replaces the points of LFO n (1..10) and rebuilds its table. Each coordinate is stored as
        a saved state reads it back (ProcessorState::storedCoordinate: five decimals; x clamped to
        0..1, y to -1..1; non-finite coordinates become 0), so the points, the table and what a
        reload gives are identical. False, storing nothing, for another n or a list longer than
        maxDrawnLfoPoints. Message thread; called on every drag event of the LFO panel. */
    bool setCustomLfoPoints (int n, const std::vector<LfoPoint>& points);

    /** Switches the drawn shape of LFO n (1..10) on or off. Message thread. */
    void setCustomLfoActive (int n, bool shouldBeActive);

    /** The version of LFO n's drawn shape (0 for other n): it changes whenever its points or its
        on flag are handed over, by an edit or a restored state. Message thread. */
    int getCustomLfoVersion (int n) const noexcept;

    /** Whether the drawn shape of LFO n is on, and a copy of its points. Message thread. */
    bool isCustomLfoActive (int n) const noexcept;
    std::vector<LfoPoint> getCustomLfoPoints (int n) const;

    /** Copies this block's parameter values into voiceParameters, the LFOs, the macros and the
        microphone recorder. Audio thread, once per block before the voices render. */
    void snapshotVoiceParameters() noexcept;

    //==============================================================================
    /** Sine, saw and square, built in the constructor; read-only afterwards (any thread). */
    WavetableFrame basicShapes[3];

    /** The 20 built-in wavetables, built in the constructor; read-only afterwards (any thread). */
    Wavetable wavetableBank[numBuiltInWavetables];

    VoiceParameters voiceParameters;
    FenroSynthesiser synth;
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

    /** The ten LFOs, shared by all voices (modulation sources LFO1 .. LFO10). Audio thread. */
    LFO lfo1, lfo2;
    std::array<LFO, 8> lfos3to10;

    /** Drawn shapes of LFO 1 .. 10 (edited on the message thread, handed over by version). */
    std::array<CustomLfoShape, 10> customLfoShapes;

    /** Last shape version copied into each LFO (-1 before the first block). Audio thread. */
    std::array<int, 10> customLfoVersionSeen {};

    /** The drawn points of each LFO as the user left them, any order. Message thread. */
    std::array<std::vector<LfoPoint>, 10> customLfoPoints;

    /** Phase 0..1 of each LFO after the last block, LFO 1 first. Written by the audio thread,
        read by the editor (release/acquire). */
    std::array<std::atomic<float>, 10> lfoPhases {};

    /** Macro sources MAC1 .. MAC8, unipolar, set every block from "macro1" .. "macro8". */
    std::array<ValueModulationSource, 8> macros;

    /** The routes as the user edits them; after every change call publishModRoutes with
        compiledModRoutes. Message thread. */
    ModRouteList modRoutes;

    /** The compiled routes with their count and version (the route generation). Written by the
        message thread through publishModRoutes, copied by the audio thread. */
    CompiledModRoutes compiledModRoutes;

    /** The processor's own matrix for the LFO rate, amount and phase destinations (19..48);
        sources are the LFOs and the macros. Audio thread. */
    ModulationMatrix lfoModMatrix;

    /** Route version lfoModMatrix was last built from (-1: never). Audio thread. */
    int modRoutesVersionSeen = -1;

    /** Counts processBlock calls (odd while one runs) so the capture slots are rewritten only
        once no block can still be reading them. Ticked by the audio thread. */
    AudioBlockClock audioBlockClock;

    /** Root, confidence, published wavetable frame and granular source of the last capture.
        Written by the message thread, read by the voices and the editor. */
    CaptureAnalysis captureAnalysis { &audioBlockClock };

    /** The microphone recorder on its own audio device (closed until a recording starts). */
    AudioInputCapture audioInputCapture;

    /** The three stored captures and their preview, resampled to the device rate and added
        after the voices. Stored on the message thread, played on the audio thread. */
    CapturePreview capturePreview { &audioBlockClock };

    /** The "Capture Input" bus recording: armed, stopped early and taken on the message thread,
        filled by the audio thread before the block is cleared. */
    HostBusCapture hostBusCapture;

    /** Largest |sample| of the last finished block over all channels. Written by the audio
        thread, read by the editor's meter (release/acquire). */
    std::atomic<float> outputPeak { 0.0f };

private:
    ParameterValue masterGainValue, transposeValue, voiceMonoValue;
    ParameterValue arpOnValue, arpModeValue, arpRateValue, arpOctavesValue, arpGateValue, arpHoldValue;
    FxRackParameters rackParameters;
    FxRackSettings rackSettings;

    struct LfoParameterValues
    {
        ParameterValue rate, shape, phase, sync;
    };
    std::array<LfoParameterValues, 10> lfoParameterValues;
    std::array<ParameterValue, 8> macroValues;
    VoiceParameterSnapshot voiceParameterSnapshot;
    std::array<double, 10> lfoBaseRates {};
    double blockBpm = 120.0;

    NoteTransposer transposer;
    juce::MidiBuffer uiMidiTaken;
    double preparedSampleRate = 44100.0; ///< Hz, the rate the engine was prepared at (usableSampleRate)

    void mergeKeyboardAndUiMidi (juce::MidiBuffer& midi, int numSamples);
    double readHostBpm() noexcept;
    void snapshotLfosAndMacros() noexcept;
    void advanceLfos (int numSamples) noexcept;
    void updateVoiceCount() noexcept;
    juce::MidiBuffer& runArpeggiator (juce::MidiBuffer& midi, int numSamples) noexcept;
    void runEffects (juce::AudioBuffer<float>& buffer) noexcept;
    void recordCaptureInput (const juce::AudioBuffer<float>& buffer) noexcept;
    void switchCaptureLayerOn();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FenroSynthAudioProcessor)
};
} // namespace fenro
