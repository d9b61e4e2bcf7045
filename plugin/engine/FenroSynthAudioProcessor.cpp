/*
 * Owns the parameter tree, a synthesiser whose voices all read one shared voiceParameters block,
 * ten LFOs and the macros with a modulation matrix of their own, the global drive, delay and
 * effect rack, an arpeggiator, and audio capture from a host input bus or a microphone.
 * processBlock runs a fixed order each block: record capture input, clear, snapshot parameters,
 * modulate and advance the LFOs, merge and transpose MIDI, arpeggiate and render, then the
 * preview, effects and master stage. Message-thread edits reach the audio thread through versioned
 * tables (mod routes, drawn LFO shapes), a locked MIDI queue and atomics (LFO phases, output
 * peak).
 */
#include "FenroSynthAudioProcessor.h"

#include "CaptureLimits.h"
#include "FenroSynthAudioProcessorEditor.h"
#include "FactoryPreset.h"
#include "MipMapBuilder.h"
#include "OutputStage.h"
#include "ProcessorState.h"
#include "SynthSound.h"
#include "SynthVoice.h"
#include "UsableSampleRate.h"

namespace fenro
{
namespace
{
    // The processor creates as many voices as FenroSynthesiser::maxVoices.
    constexpr int polyphonicVoices = FenroSynthesiser::maxVoices;
}

FenroSynthAudioProcessor::FenroSynthAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                                .withInput ("Capture Input", juce::AudioChannelSet::stereo(), false)),
      apvts (*this, nullptr, "FENRO_SYNTH_STATE", createParameterLayout())
{
    // The basic shapes and the wavetable bank are stored in voiceParameters before any voice is
    // constructed below.
    buildBasicShapes (basicShapes);
    voiceParameters.basicShapes = basicShapes;

    // The shapes start at version 0, so -1 makes the first copyIfChanged of each shape copy its
    // initial table and flag.
    customLfoVersionSeen.fill (-1);

    buildWavetableBank (wavetableBank);
    voiceParameters.wavetableBank = wavetableBank;

    for (int n = 1; n <= 10; ++n)
        voiceParameters.lfos[static_cast<size_t> (n - 1)] = getLfo (n);
    for (size_t k = 0; k < macros.size(); ++k)
        voiceParameters.macros[k] = &macros[k];

    // The LFO matrix sees only the LFOs and the macros, at their source-table indices.
    lfoModMatrix.modMatrixSetSource (0, &lfo1);
    lfoModMatrix.modMatrixSetSource (1, &lfo2);
    for (size_t k = 0; k < lfos3to10.size(); ++k)
        lfoModMatrix.modMatrixSetSource (static_cast<uint8_t> (6 + k), &lfos3to10[k]);
    for (size_t k = 0; k < macros.size(); ++k)
        lfoModMatrix.modMatrixSetSource (static_cast<uint8_t> (17 + k), &macros[k]);

    voiceParameters.routeTable = &compiledModRoutes;
    // The initial route list is published so the voices' route table and the LFO matrix have a
    // version to pick up on the first block.
    publishModRoutes (compiledModRoutes, modRoutes);

    voiceParameters.captureAnalysis = &captureAnalysis;

    // The synthesiser takes ownership of the sound and of each voice. Every voice is built over
    // the same voiceParameters block.
    synth.addSound (new SynthSound());
    for (int i = 0; i < polyphonicVoices; ++i)
        synth.addVoice (new SynthVoice (voiceParameters));

    // Each parameter is bound once here by ID; the audio thread then reads through these handles.
    masterGainValue = ParameterValue (apvts, "masterGain");
    transposeValue = ParameterValue (apvts, "globalTranspose");
    voiceMonoValue = ParameterValue (apvts, "voiceMono");
    driveAmountValue = ParameterValue (apvts, "fxDriveAmt");
    driveMixValue = ParameterValue (apvts, "fxDriveMix");
    delayTimeValue = ParameterValue (apvts, "fxDelayTime");
    delayFeedbackValue = ParameterValue (apvts, "fxDelayFeedback");
    delayMixValue = ParameterValue (apvts, "fxDelayMix");
    arpOnValue = ParameterValue (apvts, "arpOn");
    arpModeValue = ParameterValue (apvts, "arpMode");
    arpRateValue = ParameterValue (apvts, "arpRate");
    arpOctavesValue = ParameterValue (apvts, "arpOctaves");
    arpGateValue = ParameterValue (apvts, "arpGate");
    arpHoldValue = ParameterValue (apvts, "arpHold");
    rackParameters.bind (apvts);

    for (int n = 1; n <= 10; ++n)
    {
        auto& values = lfoParameterValues[static_cast<size_t> (n - 1)];
        values.rate = ParameterValue (apvts, makeLfoRateId (n));
        values.shape = ParameterValue (apvts, makeLfoShapeId (n));
        values.phase = ParameterValue (apvts, makeLfoPhaseId (n));
        values.sync = ParameterValue (apvts, makeLfoSyncId (n));
    }
    for (size_t k = 0; k < macroValues.size(); ++k)
        macroValues[k] = ParameterValue (apvts, "macro" + juce::String (k + 1));
    voiceParameterSnapshot.bind (apvts);
}

FenroSynthAudioProcessor::~FenroSynthAudioProcessor() = default;

const juce::String FenroSynthAudioProcessor::getName() const { return "FENRO SYNTHESIZER"; }

void FenroSynthAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    juce::ignoreUnused (samplesPerBlock);
    // The adjusted rate is used for everything prepared here. The host-bus capture below is
    // checked against the raw rate the host reported.
    preparedSampleRate = usableSampleRate (sampleRate); // 44.1 kHz for a rate no device runs at
    synth.setCurrentPlaybackSampleRate (preparedSampleRate);

    for (int n = 1; n <= 10; ++n)
        getLfo (n)->prepare (preparedSampleRate);

    // The global delay line is sized for one second, so at 48000 Hz it holds 48000 samples and
    // longer delay times are capped there.
    globalDelay.prepare (preparedSampleRate, 1.0);
    fxRack.prepare (preparedSampleRate);
    arp.reset (preparedSampleRate);
    // These buffers are given capacity up front so that filling them in processBlock normally does
    // not allocate.
    arpMidi.ensureSize (4096);
    keyboardMidi.ensureSize (1024);
    uiMidiTaken.ensureSize (1024);
    transposer.prepare();

    capturePreview.prepare (samplesPerBlock);
    hostBusCapture.abandonIfRateChanged (sampleRate);
}

void FenroSynthAudioProcessor::releaseResources() {}

void FenroSynthAudioProcessor::mergeKeyboardAndUiMidi (juce::MidiBuffer& midi, int numSamples)
{
    keyboardMidi.clear();
    // Events from the on-screen keyboard state are written into keyboardMidi for this block and
    // then added to the host's MIDI.
    keyboardState.processNextMidiBuffer (keyboardMidi, 0, numSamples, true);
    if (! keyboardMidi.isEmpty())
        midi.addEvents (keyboardMidi, 0, numSamples, 0);

    {
        const juce::ScopedLock lock (uiMidiLock);
        // Swapping under the lock takes no time and holds the lock only briefly. The queue gets
        // back the emptied buffer from the previous block, so its capacity is reused.
        uiMidiTaken.swapWith (uiMidiQueue);
    }
    if (! uiMidiTaken.isEmpty())
    {
        // UI events are queued at time 0 and added with no offset, so they sound at the start of
        // the block.
        midi.addEvents (uiMidiTaken, 0, numSamples, 0);
        uiMidiTaken.clear();
    }
}

void FenroSynthAudioProcessor::updateVoiceCount() noexcept
{
    // All 16 voices exist from construction on; a switch only changes how many may play and
    // starts every voice over, so this block neither allocates nor frees.
    const bool mono = voiceMonoValue.isOn();
    if (synth.isMonophonic() != mono)
    {
        synth.setMonophonic (mono);
        // The transposer is reset only when the voice mode actually changes.
        transposer.reset();
    }
    synth.setNoteStealingEnabled (true);
}

juce::MidiBuffer& FenroSynthAudioProcessor::runArpeggiator (juce::MidiBuffer& midi, int numSamples) noexcept
{
    ArpeggiatorSettings settings;
    settings.on = arpOnValue.get();
    settings.mode = arpModeValue.get();
    settings.rate = arpRateValue.get();
    settings.octaves = arpOctavesValue.get();
    settings.gate = arpGateValue.get();
    settings.hold = arpHoldValue.get();

    // The arpeggiator is fed every block, even when it is off. Its own `on` state after the call
    // decides which buffer drives the voices.
    arp.processBlock (settings, blockBpm, midi, arpMidi, numSamples);
    return arp.on ? arpMidi : midi;
}

void FenroSynthAudioProcessor::runEffects (juce::AudioBuffer<float>& buffer) noexcept
{
    constexpr float negligibleMix = 0.0001f;

    globalDrive.setParameters (driveAmountValue.get(), driveMixValue.get());
    // The drive settings are updated even when the drive stage is skipped, so they are current
    // once the mix rises above the threshold.
    if (driveMixValue.get() > negligibleMix)
        globalDrive.process (buffer);

    globalDelay.setDelayMs (delayTimeValue.get());
    globalDelay.setFeedbackAndMix (delayFeedbackValue.get(), delayMixValue.get());
    // The delay is skipped only while its mix is at or below 0.0001, and this does not reset the
    // line.
    if (delayMixValue.get() > negligibleMix)
        globalDelay.process (buffer);

    rackParameters.fill (rackSettings, fxOrder);
    // The rack is filled and run every block, in the order held in fxOrder.
    fxRack.process (rackSettings, buffer);
}

double FenroSynthAudioProcessor::readHostBpm() noexcept
{
    // Without a play head, position or tempo, and for a tempo that is not finite or not positive,
    // the block runs at 120 BPM.
    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            if (const auto bpm = position->getBpm())
                if (*bpm > 0.0 && std::isfinite (*bpm))
                    return *bpm;
    return 120.0;
}

void FenroSynthAudioProcessor::snapshotLfosAndMacros() noexcept
{
    blockBpm = readHostBpm();

    for (int n = 1; n <= 10; ++n)
    {
        const auto i = static_cast<size_t> (n - 1);
        const auto& values = lfoParameterValues[i];
        auto& lfo = *getLfo (n);
        // The unmodulated rate is kept per LFO, because updateLfo scales it by the matrix and must
        // start from it again on each block.
        lfoBaseRates[i] = fenro::getLfoRateHz (values.sync.get(), values.rate.get(), blockBpm);
        lfo.setRate (static_cast<float> (lfoBaseRates[i]));
        // The shape is read as an integer limited to 0..5.
        lfo.setShape (values.shape.getInt (0, 5));
        lfo.setPhaseOffset (values.phase.get());
    }

    for (size_t k = 0; k < macros.size(); ++k)
        macros[k].setValue (juce::jlimit (0.0f, 1.0f, macroValues[k].get()));
}

void FenroSynthAudioProcessor::snapshotVoiceParameters() noexcept
{
    // The oscillator and source settings are read first. The capture gain and gate are then taken
    // from this same snapshot before the other groups are read.
    voiceParameterSnapshot.readOscillatorsAndSources (voiceParameters);
    audioInputCapture.setInputGain (voiceParameterSnapshot.getCaptureInputGain());
    audioInputCapture.setNoiseGateDb (voiceParameterSnapshot.getCaptureNoiseGateDb());
    voiceParameterSnapshot.readEnvelopesFiltersAndDepths (voiceParameters);
    snapshotLfosAndMacros();
    voiceParameterSnapshot.readModEnvelopes (voiceParameters);
    voiceParameterSnapshot.readVoicing (voiceParameters);
}

void FenroSynthAudioProcessor::updateLfoModulation() noexcept
{
    CompiledModRoutes::Routes routes;
    int count = 0;
    // The matrix routes are rebuilt only when the published version has changed since the last
    // block.
    if (compiledModRoutes.copyIfChanged (modRoutesVersionSeen, routes, count))
    {
        lfoModMatrix.modMatrixClearRoutes();
        for (int i = 0; i < count; ++i)
        {
            const auto& route = routes[static_cast<size_t> (i)];
            // Only routes aimed at LFO destinations are taken here; routes to other destinations
            // are not added to this matrix.
            if (route.destination >= firstLfoDestination && route.destination < numModDestinations)
                lfoModMatrix.modMatrixAddRoute (route.source, route.destination, route.depth, route.enabled);
        }
    }

    // The matrix is evaluated every block, because its sources move even when the routes stay the
    // same.
    lfoModMatrix.modMatrixProcess();

    for (int n = 1; n <= 10; ++n)
        updateLfo (n);
}

void FenroSynthAudioProcessor::updateLfo (int n) noexcept
{
    auto* lfo = getLfo (n);
    if (lfo == nullptr)
        return;

    // Each LFO has three destinations in a row: rate at k, amount at k + 1 and phase at k + 2.
    const auto k = static_cast<uint8_t> (lfoRateDestination (n));
    const auto base = lfoBaseRates[static_cast<size_t> (n - 1)];

    // The modulation sweeps four octaves each way: +0.25 doubles the base rate, +1 multiplies it
    // by 16 and -1 divides it by 16.
    auto r = base * std::pow (2.0, 4.0 * static_cast<double> (lfoModMatrix.modMatrixGetValue (k)));
    if (! std::isfinite (r))
        r = base;
    lfo->setRate (static_cast<float> (r));

    const auto phase = lfoParameterValues[static_cast<size_t> (n - 1)].phase.get();
    // The modulated phase is added to the LFO's own phase parameter.
    lfo->setPhaseOffset (lfoModMatrix.modMatrixGetValue (static_cast<uint8_t> (k + 2)) + phase);

    // The amount starts at 1, so only negative modulation changes it after the clamp: -0.3 gives
    // 0.7, while any positive value stays at 1.
    const auto amount = 1.0f + lfoModMatrix.modMatrixGetValue (static_cast<uint8_t> (k + 1));
    lfo->setAmount (std::isnan (amount) ? 1.0f : juce::jlimit (0.0f, 1.0f, amount));
}

void FenroSynthAudioProcessor::syncCustomLfoTables() noexcept
{
    for (int n = 1; n <= 10; ++n)
    {
        const auto i = static_cast<size_t> (n - 1);
        CustomLfoShape::Table table;
        bool active = false;
        // The table and flag reach the LFO only when a new version has been published. The version
        // never moves on a copy that overlapped a publish, so that copy is retried on the next
        // block.
        if (customLfoShapes[i].copyIfChanged (customLfoVersionSeen[i], table, active))
        {
            auto* lfo = getLfo (n);
            lfo->setCustomTable (table.data());
            lfo->setCustomEnabled (active);
        }
    }
}

void FenroSynthAudioProcessor::advanceLfos (int numSamples) noexcept
{
    for (int n = 1; n <= 10; ++n)
    {
        auto* lfo = getLfo (n);
        lfo->advance (numSamples);
        // The phase is stored with release ordering, which pairs with the acquire in getLfoPhase
        // on the editor side.
        lfoPhases[static_cast<size_t> (n - 1)].store (static_cast<float> (lfo->getPhase()), std::memory_order_release);
    }
}

void FenroSynthAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();
    audioBlockClock.beginBlock();

    // The host's input arrives in the same buffer as the output, so it must be recorded before the
    // clear that follows.
    if (hostBusCapture.getState() == HostBusCapture::recording)
        recordCaptureInput (buffer);

    buffer.clear();

    // The snapshot sets the LFO base rates that the modulation step then scales. The custom tables
    // are synced before the LFOs advance for this block.
    snapshotVoiceParameters();
    updateLfoModulation();
    syncCustomLfoTables();
    advanceLfos (numSamples);

    mergeKeyboardAndUiMidi (midi, numSamples);

    // The transpose parameter is rounded to whole semitones before it is applied to the merged
    // MIDI.
    const auto transpose = static_cast<int> (std::round (transposeValue.get()));
    transposer.process (midi, transpose);

    updateVoiceCount();

    // The voices render from whichever buffer runArpeggiator returns: its own output while it is
    // on, otherwise the merged MIDI.
    synth.renderNextBlock (buffer, runArpeggiator (midi, numSamples), 0, numSamples);

    // The preview is mixed in after the voices and before the effects, so it passes through the
    // drive, delay and rack.
    capturePreview.process (buffer, getSampleRate());

    runEffects (buffer);

    // The master stage returns the block's peak, which is published for readers on other threads.
    outputPeak.store (OutputStage::finishBlock (buffer, masterGainValue.get()), std::memory_order_release);
    audioBlockClock.endBlock();
}

double FenroSynthAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool FenroSynthAudioProcessor::acceptsMidi() const { return true; }
bool FenroSynthAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* FenroSynthAudioProcessor::createEditor()
{
    return new FenroSynthAudioProcessorEditor (*this);
}

bool FenroSynthAudioProcessor::hasEditor() const { return true; }

// This matches getNumFactoryPresets.
int FenroSynthAudioProcessor::getNumPrograms() { return 12; }
int FenroSynthAudioProcessor::getCurrentProgram() { return currentProgram; }

void FenroSynthAudioProcessor::setCurrentProgram (int index)
{
    // The index is clamped first. Applying a program resets every parameter before setting its
    // values, so the previous program leaves nothing behind.
    currentProgram = juce::jlimit (0, getNumFactoryPresets() - 1, index);
    applyPresetValues (apvts, getFactoryPreset (currentProgram));
}

const juce::String FenroSynthAudioProcessor::getProgramName (int index)
{
    // An index out of range gives an empty name here, instead of the clamped program that
    // getFactoryPreset would return.
    return juce::isPositiveAndBelow (index, getNumFactoryPresets()) ? juce::String (getFactoryPreset (index).name)
                                                                    : juce::String();
}

void FenroSynthAudioProcessor::changeProgramName (int, const juce::String&) {}

void FenroSynthAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    // Non-finite values are replaced in the copy before encoding.
    ProcessorState::replaceNonFiniteValues (state, apvts);
    // The current program, the mod routes and the drawn shapes are written into the same tree,
    // replacing any children with the same names.
    state.setProperty ("currentProgram", currentProgram, nullptr);
    ProcessorState::replaceChild (state, "MOD_ROUTES", ProcessorState::writeModRoutes (modRoutes));

    std::array<bool, 10> lfoActive {};
    for (size_t i = 0; i < lfoActive.size(); ++i)
        lfoActive[i] = customLfoShapes[i].isActive();
    ProcessorState::replaceChild (state, "LFO_CUSTOM", ProcessorState::writeCustomLfos (customLfoPoints, lfoActive));

    juce::MemoryBlock blob;
    ProcessorState::encode (state, blob);

    // A tree restored from elsewhere may have brought children and attributes of its own, which
    // are written out again. Should they make a state the reader would refuse (too long, too many
    // elements), it is written without them: everything of this program's own is kept, each
    // parameter's value as the number it holds.
    if (! canRestoreState (blob.getData(), (int) blob.getSize()))
    {
        blob.reset();
        ProcessorState::encode (ProcessorState::withoutForeignContent (state, apvts), blob);

        // Our own content is bounded well inside the reader's limits (every parameter, at most
        // maxModRoutes routes and ten shapes of maxDrawnLfoPoints points: under 1.8 MB of the
        // 2 MiB, a few hundred elements, three levels, four attributes each; see LfoPoint.h), so
        // this never refuses. Were it to, the host keeps what it had rather than a blob that
        // would not load.
        if (! canRestoreState (blob.getData(), (int) blob.getSize()))
            blob.reset();
    }

    if (blob.getSize() > 0)
        destData = std::move (blob);
}

bool FenroSynthAudioProcessor::canRestoreState (const void* data, int sizeInBytes) const
{
    // This is the same reader restoreState uses, so a blob it accepts is one that loads.
    return ProcessorState::read (data, sizeInBytes, apvts.state.getType().toString()).has_value();
}

void FenroSynthAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

bool FenroSynthAudioProcessor::restoreState (const void* data, int sizeInBytes)
{
    // Read and checked whole before anything changes.
    auto contents = ProcessorState::read (data, sizeInBytes, apvts.state.getType().toString());
    // Data the reader refuses changes nothing at all.
    if (! contents)
        return false;

    // The current program is the fallback when the saved one is absent, and the number of programs
    // bounds the value read.
    currentProgram = ProcessorState::readCurrentProgram (contents->tree, currentProgram, getNumFactoryPresets());

    modRoutes = std::move (contents->routes);
    // The routes are republished, so the voices and the LFO matrix pick them up on the next block.
    publishModRoutes (compiledModRoutes, modRoutes);

    // Every drawn shape is dropped first, so one the state does not restore leaves the audio side too.
    for (size_t i = 0; i < customLfoPoints.size(); ++i)
    {
        customLfoPoints[i].clear();
        customLfoShapes[i].setActive (false);
    }
    // Each restored shape is first given its flag and then rendered; the rebuild keeps the flag,
    // so one version carries both.
    for (auto& shape : contents->shapes)
    {
        customLfoPoints[(size_t) shape.index] = std::move (shape.points);
        customLfoShapes[(size_t) shape.index].setActive (shape.active);
        rebuildCustomLfoTable (shape.index);
    }

    // The parameters are restored last, after the routes and shapes.
    ProcessorState::restoreParameters (apvts, contents->tree);
    return true;
}

bool FenroSynthAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    // Only a mono or stereo output is accepted. The capture input may be disabled, mono or stereo.
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    const auto in = layouts.getMainInputChannelSet();
    return in.isDisabled() || in == juce::AudioChannelSet::mono() || in == juce::AudioChannelSet::stereo();
}

//==============================================================================
namespace
{
    juce::String makeLfoId (int n, const char* suffix)
    {
        // For n outside 1..10 this gives an empty ID.
        return n >= 1 && n <= 10 ? "lfo" + juce::String (n) + suffix : juce::String();
    }
}

juce::String FenroSynthAudioProcessor::makeLfoRateId (int n) { return makeLfoId (n, "Rate"); }
juce::String FenroSynthAudioProcessor::makeLfoShapeId (int n) { return makeLfoId (n, "Shape"); }
juce::String FenroSynthAudioProcessor::makeLfoPhaseId (int n) { return makeLfoId (n, "Phase"); }
juce::String FenroSynthAudioProcessor::makeLfoSyncId (int n) { return makeLfoId (n, "Sync"); }

LFO* FenroSynthAudioProcessor::getLfo (int n) noexcept
{
    // LFO 1 and 2 are separate members, LFOs 3..10 sit in one array, and any other n gives null.
    if (n == 1) return &lfo1;
    if (n == 2) return &lfo2;
    if (n >= 3 && n <= 10) return &lfos3to10[static_cast<size_t> (n - 3)];
    return nullptr;
}

float FenroSynthAudioProcessor::getLfoPhase (int n) const noexcept
{
    // The acquire load pairs with the release store in advanceLfos; n outside 1..10 gives 0.
    return n >= 1 && n <= 10 ? lfoPhases[static_cast<size_t> (n - 1)].load (std::memory_order_acquire) : 0.0f;
}

double FenroSynthAudioProcessor::getLfoRateHz (int n) const noexcept
{
    if (n < 1 || n > 10)
        return 0.0;
    const auto& values = lfoParameterValues[static_cast<size_t> (n - 1)];
    // The tempo used is the one read at the start of the most recent block.
    return fenro::getLfoRateHz (values.sync.get(), values.rate.get(), blockBpm);
}

void FenroSynthAudioProcessor::rebuildCustomLfoTable (int index)
{
    if (index >= 0 && index < 10)
        customLfoShapes[static_cast<size_t> (index)].rebuild (customLfoPoints[static_cast<size_t> (index)]);
}

bool FenroSynthAudioProcessor::setCustomLfoPoints (int n, const std::vector<LfoPoint>& points)
{
    // An n outside 1..10 and a list longer than maxDrawnLfoPoints are both refused, and nothing
    // changes.
    if (n < 1 || n > 10 || points.size() > maxDrawnLfoPoints)
        return false;

    // Kept as a saved state gives them back (five decimals, x 0..1, y -1..1), so a project
    // reopened plays the very shape that was heard when it was saved.
    auto cleaned = points;
    for (auto& point : cleaned)
    {
        // Each coordinate is rounded as the saved state stores it and then clamped. For example, x
        // 1.2 becomes 1 and y NaN becomes 0.
        point.x = std::isfinite (point.x) ? juce::jlimit (0.0f, 1.0f, ProcessorState::storedCoordinate (point.x)) : 0.0f;
        point.y = std::isfinite (point.y) ? juce::jlimit (-1.0f, 1.0f, ProcessorState::storedCoordinate (point.y)) : 0.0f;
    }

    auto& stored = customLfoPoints[static_cast<size_t> (n - 1)];
    if (stored != cleaned)
        stored = std::move (cleaned);
    rebuildCustomLfoTable (n - 1);
    return true;
}

void FenroSynthAudioProcessor::setCustomLfoActive (int n, bool shouldBeActive)
{
    if (n >= 1 && n <= 10)
        customLfoShapes[static_cast<size_t> (n - 1)].setActive (shouldBeActive);
}

int FenroSynthAudioProcessor::getCustomLfoVersion (int n) const noexcept
{
    // Returns 0 for an n outside 1..10.
    return n >= 1 && n <= 10 ? customLfoShapes[static_cast<size_t> (n - 1)].getVersion() : 0;
}

bool FenroSynthAudioProcessor::isCustomLfoActive (int n) const noexcept
{
    return n >= 1 && n <= 10 && customLfoShapes[static_cast<size_t> (n - 1)].isActive();
}

std::vector<LfoPoint> FenroSynthAudioProcessor::getCustomLfoPoints (int n) const
{
    return n >= 1 && n <= 10 ? customLfoPoints[static_cast<size_t> (n - 1)] : std::vector<LfoPoint>();
}

void FenroSynthAudioProcessor::addMidiFromUi (const juce::MidiMessage& message)
{
    const juce::ScopedLock lock (uiMidiLock);
    // The lock is shared with mergeKeyboardAndUiMidi. Each event is queued at time 0 and is played
    // on the next block.
    uiMidiQueue.addEvent (message, 0);
}
} // namespace fenro

/** The entry point both wrappers call: one new processor, owned by the caller. */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new fenro::FenroSynthAudioProcessor();
}

//==============================================================================
namespace fenro
{
void FenroSynthAudioProcessor::recordCaptureInput (const juce::AudioBuffer<float>& buffer) noexcept
{
    int firstChannel = 0, numChannels = 0;
    if (getBusCount (true) > 0)
    {
        numChannels = getChannelCountOfBus (true, 0);
        firstChannel = getChannelIndexInProcessBlockBuffer (true, 0, 0);
        // The channel count is clamped to the channels the buffer actually has after firstChannel.
        // For example, a two-channel buffer with the bus starting at channel 0 gives 2, and with
        // no input bus the count stays 0.
        numChannels = juce::jlimit (0, juce::jmax (0, buffer.getNumChannels() - firstChannel), numChannels);
    }
    hostBusCapture.record (buffer, firstChannel, numChannels);
}

bool FenroSynthAudioProcessor::armHostBusCapture()
{
    // Arming is refused unless capture is idle and there is an input bus with at least one
    // channel.
    if (hostBusCapture.getState() != HostBusCapture::idle)
        return false;
    if (getBusCount (true) < 1 || getChannelCountOfBus (true, 0) < 1)
        return false;

    const auto rate = getSampleRate();
    const auto seconds = ParameterValue (apvts, "captureDuration").get();
    const auto wanted = std::ceil (static_cast<double> (seconds) * rate);
    const auto limit = captureSampleLimit (rate);
    // The length is the duration times the rate, rounded up, at least one sample and capped at the
    // limit. For example, 2.5 s at 48000 Hz gives 120000 samples.
    const auto length = wanted < static_cast<double> (limit) ? juce::jmax (1, static_cast<int> (wanted)) : limit;
    return hostBusCapture.arm (length, rate);
}

bool FenroSynthAudioProcessor::finishHostBusCapture()
{
    juce::AudioBuffer<float> recording;
    double rate = 0.0;
    // When take gives nothing back, this returns false and changes nothing.
    if (! hostBusCapture.take (recording, rate))
        return false;
    if (isTooShortToAnalyse (recording.getNumSamples(), hostBusCapture.getLength()))
        return false; // stopped too soon: the stored capture stays

    analyseAndStoreCapture (recording, rate);
    return true;
}

bool FenroSynthAudioProcessor::startMicrophoneCapture()
{
    if (! audioInputCapture.start (ParameterValue (apvts, "captureDuration").get()))
        return false;

    // The gain is clamped to 0..2, and both gain and gate are set before recording is armed.
    audioInputCapture.setInputGain (juce::jlimit (0.0f, 2.0f, ParameterValue (apvts, "captureInputGain").get()));
    audioInputCapture.setNoiseGateDb (ParameterValue (apvts, "captureNoiseGate").get());
    audioInputCapture.armRecording();
    return true;
}

bool FenroSynthAudioProcessor::pollCaptureResult()
{
    // A host-bus capture is checked first; the microphone is asked only when that yields nothing.
    if (finishHostBusCapture())
        return true;
    if (audioInputCapture.getRecordState() != AudioInputCapture::finished)
        return false;

    const auto recording = audioInputCapture.takeRecording();
    const auto tooShort = isTooShortToAnalyse (recording.getNumSamples(), audioInputCapture.getCapacity());
    if (! tooShort)
        analyseAndStoreCapture (recording, audioInputCapture.getSampleRate());
    // The finished recording is cleared whether it was analysed or dropped.
    audioInputCapture.clearRecording();
    return ! tooShort; // a recording stopped too soon is dropped and the stored capture stays
}

void FenroSynthAudioProcessor::analyseAndStoreCapture (const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    const auto limit = captureSampleLimit (sampleRate);
    // A buffer longer than the limit is cut to its first `limit` samples. The recursive call then
    // passes this check and analyses the shortened copy.
    if (buffer.getNumSamples() > limit)
    {
        juce::AudioBuffer<float> head (buffer.getNumChannels(), limit);
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            head.copyFrom (c, 0, buffer, c, 0, limit);
        analyseAndStoreCapture (head, sampleRate);
        return;
    }

    captureAnalysis.analyseCapture (buffer, sampleRate);
    // The preview is stopped before the new audio replaces the stored capture.
    capturePreview.stop();
    storeCapturedAudio (buffer, sampleRate);
}

void FenroSynthAudioProcessor::storeCapturedAudio (const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    capturePreview.store (buffer, sampleRate);
    // The capture layer is switched on only when the analysis produced a wavetable.
    if (captureAnalysis.hasWavetable())
        switchCaptureLayerOn();
}

void FenroSynthAudioProcessor::switchCaptureLayerOn()
{
    // As a user edit: the value and its listeners (the tree's raw value among them), no gesture.
    const auto raise = [this] (const char* id, float below, float value)
    {
        if (auto* parameter = apvts.getParameter (id))
        {
            // The negated >= is also true for NaN. A value below the threshold is raised, while a
            // higher value the user set is kept: a captureLevel of 0.02 becomes 0.7, but 0.3
            // stays.
            if (! (parameter->getValue() >= below))
            {
                parameter->setValue (value);
                parameter->sendValueChangedMessageToListeners (value);
            }
        }
    };
    raise ("captureEnabled", 0.5f, 1.0f);
    raise ("captureLevel", 0.05f, 0.7f);
}

bool FenroSynthAudioProcessor::startCapturePreview() { return capturePreview.start(); }

void FenroSynthAudioProcessor::stopCapturePreview() { capturePreview.stop(); }
} // namespace fenro
