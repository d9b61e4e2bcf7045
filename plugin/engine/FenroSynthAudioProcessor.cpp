#include "FenroSynthAudioProcessor.h"

#include "OutputStage.h"
#include "SynthSound.h"
#include "SynthVoice.h"

namespace fenro
{
namespace
{
    constexpr int polyphonicVoices = 16;

    double usableRate (double sampleRate) { return sampleRate > 0.0 ? sampleRate : 44100.0; }
}

FenroSynthAudioProcessor::FenroSynthAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                                .withInput ("Capture Input", juce::AudioChannelSet::stereo(), false)),
      apvts (*this, nullptr, "FENRO_SYNTH_STATE", createParameterLayout())
{
    synth.addSound (new SynthSound());
    for (int i = 0; i < polyphonicVoices; ++i)
        synth.addVoice (new SynthVoice (voiceParameters));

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
}

FenroSynthAudioProcessor::~FenroSynthAudioProcessor() = default;

const juce::String FenroSynthAudioProcessor::getName() const { return "FENRO SYNTHESIZER"; }

void FenroSynthAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    juce::ignoreUnused (samplesPerBlock);
    preparedSampleRate = usableRate (sampleRate);
    synth.setCurrentPlaybackSampleRate (preparedSampleRate);

    globalDelay.prepare (preparedSampleRate, 1.0);
    fxRack.prepare (preparedSampleRate);
    arp.reset (preparedSampleRate);
    arpMidi.ensureSize (4096);
    keyboardMidi.ensureSize (1024);
    uiMidiTaken.ensureSize (1024);
    transposer.prepare();
}

void FenroSynthAudioProcessor::releaseResources() {}

void FenroSynthAudioProcessor::mergeKeyboardAndUiMidi (juce::MidiBuffer& midi, int numSamples)
{
    keyboardMidi.clear();
    keyboardState.processNextMidiBuffer (keyboardMidi, 0, numSamples, true);
    if (! keyboardMidi.isEmpty())
        midi.addEvents (keyboardMidi, 0, numSamples, 0);

    {
        const juce::ScopedLock lock (uiMidiLock);
        uiMidiTaken.swapWith (uiMidiQueue);
    }
    if (! uiMidiTaken.isEmpty())
    {
        midi.addEvents (uiMidiTaken, 0, numSamples, 0);
        uiMidiTaken.clear();
    }
}

void FenroSynthAudioProcessor::updateVoiceCount()
{
    const int wanted = voiceMonoValue.isOn() ? 1 : polyphonicVoices;
    if (synth.getNumVoices() != wanted)
    {
        synth.clearVoices();
        for (int i = 0; i < wanted; ++i)
            synth.addVoice (new SynthVoice (voiceParameters));
        synth.setCurrentPlaybackSampleRate (preparedSampleRate);
        transposer.reset();
    }
    synth.setNoteStealingEnabled (true);
}

double FenroSynthAudioProcessor::hostTempo()
{
    if (auto* host = getPlayHead())
        if (const auto position = host->getPosition())
            if (const auto bpm = position->getBpm())
                return *bpm;
    return 0.0;
}

juce::MidiBuffer& FenroSynthAudioProcessor::runArpeggiator (juce::MidiBuffer& midi, int numSamples)
{
    ArpeggiatorSettings settings;
    settings.on = arpOnValue.get();
    settings.mode = arpModeValue.get();
    settings.rate = arpRateValue.get();
    settings.octaves = arpOctavesValue.get();
    settings.gate = arpGateValue.get();
    settings.hold = arpHoldValue.get();

    arp.processBlock (settings, hostTempo(), midi, arpMidi, numSamples);
    return arp.on ? arpMidi : midi;
}

void FenroSynthAudioProcessor::runEffects (juce::AudioBuffer<float>& buffer)
{
    constexpr float negligibleMix = 0.0001f;

    globalDrive.setParameters (driveAmountValue.get(), driveMixValue.get());
    if (driveMixValue.get() > negligibleMix)
        globalDrive.process (buffer);

    globalDelay.setDelayMs (delayTimeValue.get());
    globalDelay.setFeedbackAndMix (delayFeedbackValue.get(), delayMixValue.get());
    if (delayMixValue.get() > negligibleMix)
        globalDelay.process (buffer);

    rackParameters.fill (rackSettings, fxOrder);
    fxRack.process (rackSettings, buffer);
}

void FenroSynthAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();

    buffer.clear();

    mergeKeyboardAndUiMidi (midi, numSamples);

    const auto transpose = static_cast<int> (std::round (transposeValue.get()));
    transposer.process (midi, transpose);

    updateVoiceCount();

    synth.renderNextBlock (buffer, runArpeggiator (midi, numSamples), 0, numSamples);

    runEffects (buffer);

    outputPeak.store (OutputStage::finishBlock (buffer, masterGainValue.get()), std::memory_order_release);
}

double FenroSynthAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool FenroSynthAudioProcessor::acceptsMidi() const { return true; }
bool FenroSynthAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* FenroSynthAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool FenroSynthAudioProcessor::hasEditor() const { return true; }

int FenroSynthAudioProcessor::getNumPrograms() { return 12; }
int FenroSynthAudioProcessor::getCurrentProgram() { return currentProgram; }
void FenroSynthAudioProcessor::setCurrentProgram (int) {}
const juce::String FenroSynthAudioProcessor::getProgramName (int) { return {}; }
void FenroSynthAudioProcessor::changeProgramName (int, const juce::String&) {}

void FenroSynthAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ignoreUnused (destData);
}

void FenroSynthAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    juce::ignoreUnused (data, sizeInBytes);
}

bool FenroSynthAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    const auto in = layouts.getMainInputChannelSet();
    return in.isDisabled() || in == juce::AudioChannelSet::mono() || in == juce::AudioChannelSet::stereo();
}

void FenroSynthAudioProcessor::addMidiFromUi (const juce::MidiMessage& message)
{
    const juce::ScopedLock lock (uiMidiLock);
    uiMidiQueue.addEvent (message, 0);
}
} // namespace fenro

/** The entry point both wrappers call: one new processor, owned by the caller. */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new fenro::FenroSynthAudioProcessor();
}
