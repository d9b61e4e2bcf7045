/*
 * Resolves each voice parameter once by id on the message thread, then copies the current values
 * into a VoiceParameters block in separate read steps on the audio thread. bind builds most ids
 * from prefixes (oscA to oscC, env, env2 to env4), so the strings here are exactly the ids looked
 * up in the tree. The read steps convert each value with toInt (truncation), getInt (clamped),
 * isOn or a plain get. Filter 1's cutoff, resonance and mode go both to the block's top-level
 * filter fields and to block.filter1.
 */
#include "VoiceParameterSnapshot.h"

namespace fenro
{
namespace
{
    // Converts toward zero without clamping, e.g. -1.7 gives -1 and 2.9 gives 2; getInt is used
    // where a range must hold.
    int toInt (const ParameterValue& value) noexcept { return static_cast<int> (value.get()); }

    // The order of these ids decides which depth lands at index k of modDepths and of
    // block.modDepths, so reordering them moves each fixed route onto another depth.
    const char* const modDepthIds[9] = {
        "modDepthLfo1Cutoff",    "modDepthLfo1OscAPitch", "modDepthLfo2OscBPitch",
        "modDepthVelocityCutoff", "modDepthLfo1OscAWtPos", "modDepthLfo2OscBWtPos",
        "modDepthEnv2OscAWtPos", "modDepthEnv2Cutoff",    "modDepthLfo2Cutoff",
    };
}

void VoiceParameterSnapshot::bind (juce::AudioProcessorValueTreeState& tree)
{
    const auto value = [&tree] (const juce::String& id) { return ParameterValue (tree, id); };

    // One letter per entry of oscillators, which holds three.
    const char* const letters[3] = { "A", "B", "C" };
    for (size_t i = 0; i < oscillators.size(); ++i)
    {
        // For example, i = 1 gives "oscB", so the ids become "oscBShape", "oscBLevel" and so on.
        const auto id = juce::String ("osc") + letters[i];
        auto& o = oscillators[i];
        o.shape = value (id + "Shape");
        o.level = value (id + "Level");
        o.octave = value (id + "Octave");
        o.tune = value (id + "Tune");
        o.fineTune = value (id + "FineTune");
        o.wavetable = value (id + "Wavetable");
        o.wtPos = value (id + "WtPos");
        o.warpMode = value (id + "WarpMode");
        o.warpAmount = value (id + "WarpAmt");
    }
    // Only oscillator A has an FM amount.
    fmAmount = value ("oscAFmAmt");
    subShape = value ("subOscShape");
    subLevel = value ("subOscLevel");
    noiseLevel = value ("noiseLevel");
    captureEnabled = value ("captureEnabled");
    captureLevel = value ("captureLevel");
    captureMode = value ("captureMode");
    captureInputGain = value ("captureInputGain");
    captureNoiseGate = value ("captureNoiseGate");

    const auto bindEnvelope = [&value] (EnvelopeValues& e, const juce::String& prefix)
    {
        e.attack = value (prefix + "Attack");
        e.decay = value (prefix + "Decay");
        e.sustain = value (prefix + "Sustain");
        e.release = value (prefix + "Release");
    };
    // The amp envelope uses the prefix "env"; mod envelopes k = 0..2 use "env2" to "env4", e.g.
    // "env3Attack" for k = 1.
    bindEnvelope (ampEnvelope, "env");
    for (size_t k = 0; k < modEnvelopes.size(); ++k)
        bindEnvelope (modEnvelopes[k], "env" + juce::String (k + 2));

    // Filter 1 has no bound "enabled": readEnvelopesFiltersAndDepths always sets
    // block.filter1.enabled to true instead.
    filter1.mode = value ("filterMode");
    filter1.slope = value ("filter1Slope");
    filter1.cutoff = value ("filterCutoff");
    filter1.resonance = value ("filterResonance");
    filter1.drive = value ("filter1Drive");
    filter1.mix = value ("filter1Mix");
    filter1.keytrack = value ("filter1Keytrack");
    filter2.enabled = value ("filter2Enabled");
    filter2.mode = value ("filter2Mode");
    filter2.slope = value ("filter2Slope");
    filter2.cutoff = value ("filter2Cutoff");
    filter2.resonance = value ("filter2Resonance");
    filter2.drive = value ("filter2Drive");
    filter2.mix = value ("filter2Mix");
    filter2.keytrack = value ("filter2Keytrack");
    filterRouting = value ("filterRouting");

    for (size_t k = 0; k < modDepths.size(); ++k)
        modDepths[k] = value (modDepthIds[k]);

    unisonCount = value ("unisonCount");
    unisonDetune = value ("unisonDetune");
    unisonWidth = value ("unisonWidth");
    portamento = value ("voicePortamento");
    legato = value ("voiceLegato");
}

void VoiceParameterSnapshot::readOscillator (const OscillatorValues& values, OscillatorSettings& settings) noexcept
{
    // Shape is clamped to 0..2; octave, tune, wavetable and warp mode are only truncated.
    settings.shape = values.shape.getInt (0, 2);
    settings.level = values.level.get();
    settings.octave = toInt (values.octave);
    settings.semitones = toInt (values.tune);
    settings.fineCents = values.fineTune.get();
    // The wavetable path is switched on for every oscillator here, whatever the other values are.
    settings.useWavetable = true;
    settings.wavetableIndex = toInt (values.wavetable);
    settings.wtPos = values.wtPos.get();
    settings.warpMode = toInt (values.warpMode);
    settings.warpAmount = values.warpAmount.get();
}

void VoiceParameterSnapshot::readEnvelope (const EnvelopeValues& values, EnvelopeSettings& settings) noexcept
{
    settings.attack = values.attack.get();
    settings.decay = values.decay.get();
    settings.sustain = values.sustain.get();
    settings.release = values.release.get();
}

void VoiceParameterSnapshot::readFilter (const FilterValues& values, FilterSettings& settings) noexcept
{
    // Fills only slope, drive, mix and keytrack; callers fill enabled, mode, cutoff and resonance
    // themselves, before or after this call.
    settings.slope = values.slope.getInt (0, 1);
    settings.drive = values.drive.get();
    settings.mix = values.mix.get();
    settings.keytrack = values.keytrack.get();
}

void VoiceParameterSnapshot::readOscillatorsAndSources (VoiceParameters& block) const noexcept
{
    readOscillator (oscillators[0], block.oscA);
    block.oscAFmAmount = fmAmount.get();
    readOscillator (oscillators[1], block.oscB);
    readOscillator (oscillators[2], block.oscC);

    // Sub shape choice 1 maps to block index 2 and every other value to 0, so index 1 never comes
    // from here.
    block.subShapeIndex = toInt (subShape) == 1 ? 2 : 0;
    block.subLevel = subLevel.get();
    block.noiseLevel = noiseLevel.get();

    block.captureEnabled = captureEnabled.isOn();
    block.captureLevel = captureLevel.get();
    // Only capture mode 1 selects granular.
    block.captureGranular = toInt (captureMode) == 1;
}

float VoiceParameterSnapshot::getCaptureInputGain() const noexcept
{
    // For example, 3.1 gives 2 and -0.5 gives 0.
    return juce::jlimit (0.0f, 2.0f, captureInputGain.get());
}

float VoiceParameterSnapshot::getCaptureNoiseGateDb() const noexcept
{
    // Returned without clamping.
    return captureNoiseGate.get();
}

void VoiceParameterSnapshot::readEnvelopesFiltersAndDepths (VoiceParameters& block) const noexcept
{
    readEnvelope (ampEnvelope, block.ampEnvelopeSettings);

    // These values are written both to the top-level fields and, just below, to block.filter1, so
    // both copies always agree.
    block.filterCutoff = filter1.cutoff.get();
    block.filterResonance = filter1.resonance.get();
    block.filterMode = filter1.mode.getInt (0, 3);

    block.filter1.enabled = true;
    block.filter1.mode = block.filterMode;
    block.filter1.cutoff = block.filterCutoff;
    block.filter1.resonance = block.filterResonance;
    readFilter (filter1, block.filter1);

    block.filter2.enabled = filter2.enabled.isOn();
    block.filter2.mode = filter2.mode.getInt (0, 3);
    block.filter2.cutoff = filter2.cutoff.get();
    block.filter2.resonance = filter2.resonance.get();
    readFilter (filter2, block.filter2);

    // Clamped to 0..1, so the voice filter sees only series (0) or parallel (1).
    block.filterRouting = filterRouting.getInt (0, 1);

    // Depth k goes to block.modDepths[k], in the order of modDepthIds.
    for (size_t k = 0; k < modDepths.size(); ++k)
        block.modDepths[k] = modDepths[k].get();
}

void VoiceParameterSnapshot::readModEnvelopes (VoiceParameters& block) const noexcept
{
    // Entry k fills block.modEnvelopes[k], so index 0 is ENV2.
    for (size_t k = 0; k < modEnvelopes.size(); ++k)
        readEnvelope (modEnvelopes[k], block.modEnvelopes[k]);
}

void VoiceParameterSnapshot::readVoicing (VoiceParameters& block) const noexcept
{
    // The count is truncated but not clamped here.
    block.unisonCount = toInt (unisonCount);
    block.unisonDetune = unisonDetune.get();
    block.unisonWidth = unisonWidth.get();
    block.portamento = portamento.get();
    block.legato = legato.isOn();
}
} // namespace fenro
