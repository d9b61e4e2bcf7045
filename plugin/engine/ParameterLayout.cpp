/*
 * Builds the plugin's parameter layout: the choice item lists, a logarithmic range mapping, small
 * helpers that wrap JUCE parameter constructors with version-1 IDs, and createParameterLayout,
 * which adds every parameter group by group. Each parameter's ID, name, range, step and default
 * are fixed here, and the order of the add calls sets the order of the layout. A choice
 * parameter's value is a position in its ChoiceItems list, so reordering a list changes what saved
 * values select.
 */
#include "ParameterLayout.h"

#include <cmath>

namespace fenro
{
namespace ChoiceItems
{
    // Each list's order is its choice index; the rack distortion default, index 0, is Soft Clip.
    juce::StringArray distortionModes() { return { "Soft Clip", "Hard Clip", "Fold", "Bit Crush" }; }
    juce::StringArray arpModes()        { return { "Up", "Down", "Up/Down", "Random", "Order" }; }
    juce::StringArray arpRates()        { return { "1/4", "1/8", "1/8T", "1/16", "1/16T", "1/32" }; }
    // The order matches OscillatorSettings::shape (0 Sine, 1 Saw, 2 Square); every oscillator
    // defaults to index 1, Saw.
    juce::StringArray oscillatorShapes(){ return { "Sine", "Saw", "Square" }; }
    // Twenty names, indices 0..19, which is the range the voice limits wavetableIndex to.
    juce::StringArray wavetableNames()
    {
        return { "Basic Saw", "Basic Square", "Basic Sine", "Basic Triangle", "Harmonic Sweep",
                 "Odd / Even", "Formant Vowel", "Folded Sine", "Reese Engine", "Growl Bass",
                 "Dirty Dubstep", "Sub Round", "FM Metal", "Vowel Talker", "Fold Screamer",
                 "Sync Saw", "Metal Clang", "Reese Wide", "Bit Dirt", "Sub Punch" };
    }
    // Same order as MorphingOscillator::WarpMode, from off at 0 to fold at 5.
    juce::StringArray warpModes()       { return { "Off", "Bend", "PWM", "Sync", "Mirror", "Fold" }; }
    juce::StringArray subShapes()       { return { "Sine", "Square" }; }
    juce::StringArray captureModes()    { return { "Cycle", "Granular" }; }
    juce::StringArray filterModes()     { return { "Low", "High", "Band", "Notch" }; }
    juce::StringArray filterSlopes()    { return { "12 dB", "24 dB" }; }
    juce::StringArray filterRouting()   { return { "Series", "Parallel" }; }
    // LFO 1 and 2 use these four shapes; sixLfoShapes adds Ramp Dn and S&H at indices 4 and 5 for
    // LFOs 3 to 10.
    juce::StringArray fourLfoShapes()   { return { "Sine", "Triangle", "Saw", "Square" }; }
    juce::StringArray sixLfoShapes()    { return { "Sine", "Triangle", "Saw", "Square", "Ramp Dn", "S&H" }; }
    // Fourteen entries; every LFO sync choice defaults to index 0, Hz.
    juce::StringArray syncDivisions()
    {
        return { "Hz", "8/1", "4/1", "2/1", "1/1", "1/2", "1/2T", "1/4",
                 "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32" };
    }
} // namespace ChoiceItems

// Maps a clamped proportion onto start..end along a geometric curve, start * (end / start)^p. For
// example, 20..20000 at p = 0.5 gives 20 * 1000^0.5, about 632.
float logFrom0to1 (float start, float end, float proportion)
{
    const auto p = juce::jlimit (0.0f, 1.0f, proportion);
    return start * std::pow (end / start, p);
}

// The inverse of logFrom0to1, clamped to 0..1. For example, 632 in 20..20000 gives log (31.6) /
// log (1000), about 0.5. A value of 0 gives negative infinity, which clamps to 0.
float logTo0to1 (float start, float end, float value)
{
    return juce::jlimit (0.0f, 1.0f, std::log (value / start) / std::log (end / start));
}

namespace
{
    using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

    // Every parameter ID carries version hint 1.
    juce::ParameterID pid (const juce::String& id) { return { id, 1 }; }

    // The three lambdas replace the linear mapping. JUCE passes each one the range's start and end
    // to convert from 0..1, convert to 0..1, and snap.
    juce::NormalisableRange<float> logRange (float start, float end)
    {
        // Snapping only clamps: a log range has no step grid.
        return { start, end,
                 [] (float s, float e, float p) { return logFrom0to1 (s, e, p); },
                 [] (float s, float e, float v) { return logTo0to1 (s, e, v); },
                 [] (float s, float e, float v) { return juce::jlimit (s, e, v); } };
    }

    // Adds a float parameter on a log range; the default is a real value within start..end, not a
    // proportion.
    void addLog (Layout& layout, const juce::String& id, const juce::String& name,
                 float start, float end, float defaultValue)
    {
        layout.add (std::make_unique<juce::AudioParameterFloat> (pid (id), name, logRange (start, end), defaultValue));
    }

    void addChoice (Layout& layout, const juce::String& id, const juce::String& name,
                    const juce::StringArray& items, int defaultIndex)
    {
        layout.add (std::make_unique<juce::AudioParameterChoice> (pid (id), name, items, defaultIndex));
    }

    void addInt (Layout& layout, const juce::String& id, const juce::String& name, int lo, int hi, int def)
    {
        layout.add (std::make_unique<juce::AudioParameterInt> (pid (id), name, lo, hi, def));
    }
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    Layout layout;

    // The step is the range's interval, so values snap to min plus whole multiples of step. For
    // example, Rack EQ Low (-18..18, step 0.1) holds values such as -3.7.
    const auto addFloatParameter = [&layout] (const juce::String& id, const juce::String& name,
                                              float min, float max, float def, float step)
    {
        layout.add (std::make_unique<juce::AudioParameterFloat> (pid (id), name,
                                                                 juce::NormalisableRange<float> (min, max, step), def));
    };
    // Every boolean parameter starts false.
    const auto addBoolParameter = [&layout] (const juce::String& id, const juce::String& name)
    {
        layout.add (std::make_unique<juce::AudioParameterBool> (pid (id), name, false));
    };

    // Group 1: output level, global drive and delay.
    addFloatParameter ("masterGain", "Master Gain", -60.0f, 12.0f, 0.0f, 0.01f);
    addFloatParameter ("fxDriveAmt", "Drive Amount", 1.0f, 24.0f, 2.0f, 0.01f);
    addFloatParameter ("fxDriveMix", "Drive Mix", 0.0f, 1.0f, 0.0f, 0.001f);
    // With step 1 from 1, Delay Time holds only whole values 1..1000; both delay feedback ranges
    // stop at 0.95.
    addFloatParameter ("fxDelayTime", "Delay Time", 1.0f, 1000.0f, 350.0f, 1.0f);
    addFloatParameter ("fxDelayFeedback", "Delay Feedback", 0.0f, 0.95f, 0.35f, 0.001f);
    addFloatParameter ("fxDelayMix", "Delay Mix", 0.0f, 1.0f, 0.0f, 0.001f);

    // Group 2: the effect rack.
    addBoolParameter ("rackEqOn", "Rack EQ On");
    addFloatParameter ("rackEqLow", "Rack EQ Low", -18.0f, 18.0f, 0.0f, 0.1f);
    addFloatParameter ("rackEqBellFreq", "Rack EQ Bell Freq", 100.0f, 12000.0f, 1000.0f, 1.0f);
    addFloatParameter ("rackEqBell", "Rack EQ Bell", -18.0f, 18.0f, 0.0f, 0.1f);
    addFloatParameter ("rackEqHigh", "Rack EQ High", -18.0f, 18.0f, 0.0f, 0.1f);
    addBoolParameter ("rackCompOn", "Rack Comp On");
    addFloatParameter ("rackCompThresh", "Rack Comp Threshold", -60.0f, 0.0f, -18.0f, 0.1f);
    addFloatParameter ("rackCompRatio", "Rack Comp Ratio", 1.0f, 20.0f, 4.0f, 0.1f);
    addFloatParameter ("rackCompAttack", "Rack Comp Attack", 0.1f, 200.0f, 10.0f, 0.1f);
    addFloatParameter ("rackCompRelease", "Rack Comp Release", 5.0f, 1000.0f, 120.0f, 1.0f);
    addFloatParameter ("rackCompMakeup", "Rack Comp Makeup", -12.0f, 24.0f, 0.0f, 0.1f);
    addBoolParameter ("rackDistOn", "Rack Dist On");
    addChoice (layout, "rackDistMode", "Rack Dist Mode", ChoiceItems::distortionModes(), 0);
    addFloatParameter ("rackDistDrive", "Rack Dist Drive", 1.0f, 50.0f, 4.0f, 0.01f);
    addFloatParameter ("rackDistMix", "Rack Dist Mix", 0.0f, 1.0f, 0.5f, 0.001f);
    addBoolParameter ("rackSatOn", "Rack Sat On");
    addFloatParameter ("rackSatDrive", "Rack Sat Drive", 1.0f, 24.0f, 2.0f, 0.01f);
    addFloatParameter ("rackSatMix", "Rack Sat Mix", 0.0f, 1.0f, 0.5f, 0.001f);
    addBoolParameter ("rackChorOn", "Rack Chorus On");
    addFloatParameter ("rackChorRate", "Rack Chorus Rate", 0.01f, 10.0f, 0.6f, 0.01f);
    addFloatParameter ("rackChorDepth", "Rack Chorus Depth", 0.0f, 15.0f, 3.0f, 0.01f);
    // Chorus feedback is the only bipolar range in the rack, -0.95..0.95, with default 0.2.
    addFloatParameter ("rackChorFb", "Rack Chorus Feedback", -0.95f, 0.95f, 0.2f, 0.001f);
    addFloatParameter ("rackChorMix", "Rack Chorus Mix", 0.0f, 1.0f, 0.5f, 0.001f);
    addBoolParameter ("rackDelayOn", "Rack Delay On");
    addFloatParameter ("rackDelayTime", "Rack Delay Time", 1.0f, 2000.0f, 350.0f, 1.0f);
    addFloatParameter ("rackDelayFb", "Rack Delay Feedback", 0.0f, 0.95f, 0.35f, 0.001f);
    addFloatParameter ("rackDelayMix", "Rack Delay Mix", 0.0f, 1.0f, 0.3f, 0.001f);
    addBoolParameter ("rackRevOn", "Rack Reverb On");
    addFloatParameter ("rackRevSize", "Rack Reverb Size", 0.0f, 1.0f, 0.6f, 0.001f);
    addFloatParameter ("rackRevDamp", "Rack Reverb Damp", 0.0f, 1.0f, 0.5f, 0.001f);
    addFloatParameter ("rackRevWidth", "Rack Reverb Width", 0.0f, 1.0f, 1.0f, 0.001f);
    addFloatParameter ("rackRevMix", "Rack Reverb Mix", 0.0f, 1.0f, 0.3f, 0.001f);

    // Group 3: arpeggiator.
    addBoolParameter ("arpOn", "Arp On");
    addChoice (layout, "arpMode", "Arp Mode", ChoiceItems::arpModes(), 0);
    // Default index 3 selects 1/16 in arpRates.
    addChoice (layout, "arpRate", "Arp Rate", ChoiceItems::arpRates(), 3);
    addInt (layout, "arpOctaves", "Arp Octaves", 1, 4, 1);
    addFloatParameter ("arpGate", "Arp Gate", 0.05f, 1.0f, 0.5f, 0.001f);
    addBoolParameter ("arpHold", "Arp Hold");

    // Group 4: voicing.
    addBoolParameter ("voiceMono", "Mono");
    addInt (layout, "unisonCount", "Unison Voices", 1, 16, 1);
    addFloatParameter ("unisonDetune", "Unison Detune", 0.0f, 100.0f, 20.0f, 0.1f);
    addFloatParameter ("unisonWidth", "Unison Width", 0.0f, 1.0f, 0.5f, 0.001f);
    addBoolParameter ("voiceLegato", "Legato");
    // The fourth range argument, 0.4, is a skew below 1, which gives more of the control to small
    // values. Normalised 0.5 maps to 2 * 0.5^(1 / 0.4), about 0.354.
    layout.add (std::make_unique<juce::AudioParameterFloat> (pid ("voicePortamento"), "Portamento",
                                                             juce::NormalisableRange<float> (0.0f, 2.0f, 0.001f, 0.4f), 0.0f));
    addInt (layout, "globalTranspose", "Transpose", -48, 48, 0);

    // Group 5: oscillators A, B and C.
    struct OscDefaults { const char* letter; float level; int wavetable; };
    // A, B and C share one parameter set. Their defaults differ: levels 1, 0.5 and 0, and
    // wavetables 0 (Basic Saw), 1 (Basic Square) and 8 (Reese Engine).
    for (const auto& osc : { OscDefaults { "A", 1.0f, 0 }, OscDefaults { "B", 0.5f, 1 }, OscDefaults { "C", 0.0f, 8 } })
    {
        // IDs join osc, the letter and a suffix, as in oscAWtPos. Names carry a trailing space, as
        // in "Osc A Level".
        const juce::String id = juce::String ("osc") + osc.letter;
        const juce::String name = juce::String ("Osc ") + osc.letter + " ";
        addChoice (layout, id + "Shape", name + "Shape", ChoiceItems::oscillatorShapes(), 1);
        addFloatParameter (id + "Level", name + "Level", 0.0f, 1.0f, osc.level, 0.001f);
        addInt (layout, id + "Octave", name + "Octave", -3, 3, 0);
        addInt (layout, id + "Tune", name + "Tune", -24, 24, 0);
        addFloatParameter (id + "FineTune", name + "Fine Tune", -100.0f, 100.0f, 0.0f, 0.01f);
        addChoice (layout, id + "Wavetable", name + "Wavetable", ChoiceItems::wavetableNames(), osc.wavetable);
        // A step of 0.0001 gives 10001 positions across 0..1, finer than the 0.001 of the other
        // 0..1 controls.
        addFloatParameter (id + "WtPos", name + "WT Position", 0.0f, 1.0f, 0.0f, 0.0001f);
        addChoice (layout, id + "WarpMode", name + "Warp Mode", ChoiceItems::warpModes(), 0);
        addFloatParameter (id + "WarpAmt", name + "Warp Amount", 0.0f, 1.0f, 0.0f, 0.001f);
        // Only oscillator A gets an FM amount. It is added right after A's warp amount, so it sits
        // between A's and B's parameters in the layout order.
        if (juce::String (osc.letter) == "A")
            addFloatParameter ("oscAFmAmt", "Osc A FM (from B)", 0.0f, 1.0f, 0.0f, 0.001f);
    }

    // Group 6: sub oscillator, noise and the capture layer.
    addChoice (layout, "subOscShape", "Sub Osc Shape", ChoiceItems::subShapes(), 0);
    addFloatParameter ("subOscLevel", "Sub Osc Level", 0.0f, 1.0f, 0.0f, 0.001f);
    addFloatParameter ("noiseLevel", "Noise Level", 0.0f, 1.0f, 0.0f, 0.001f);
    addBoolParameter ("captureEnabled", "Capture Enabled");
    addFloatParameter ("captureLevel", "Capture Level", 0.0f, 1.0f, 0.5f, 0.001f);
    addChoice (layout, "captureMode", "Capture Mode", ChoiceItems::captureModes(), 0);
    addFloatParameter ("captureInputGain", "Capture Input Gain", 0.0f, 2.0f, 1.0f, 0.001f);
    addFloatParameter ("captureNoiseGate", "Capture Noise Gate", -80.0f, -20.0f, -60.0f, 0.1f);
    addFloatParameter ("captureDuration", "Capture Duration", 0.5f, 4.0f, 2.0f, 0.01f);

    // Group 7: envelope 1, the amplitude envelope.
    addLog (layout, "envAttack", "Attack", 0.001f, 8.0f, 0.005f);
    // Envelope 1's three times share the log range 0.001..8. Its decay (0.15) and sustain (0.8)
    // defaults differ from those of envelopes 2 to 4 (0.2 and 0.5).
    addLog (layout, "envDecay", "Decay", 0.001f, 8.0f, 0.15f);
    addFloatParameter ("envSustain", "Sustain", 0.0f, 1.0f, 0.8f, 0.001f);
    addLog (layout, "envRelease", "Release", 0.001f, 8.0f, 0.3f);

    // Group 8: the two filters and their routing.
    addLog (layout, "filterCutoff", "Filter Cutoff", 20.0f, 20000.0f, 12000.0f);
    addFloatParameter ("filterResonance", "Filter Resonance", 0.0f, 1.0f, 0.2f, 0.001f);
    // Filter 1's mode keeps the ID filterMode, without the 1 that its other IDs carry.
    addChoice (layout, "filterMode", "Filter 1 Mode", ChoiceItems::filterModes(), 0);
    addChoice (layout, "filter1Slope", "Filter 1 Slope", ChoiceItems::filterSlopes(), 0);
    addFloatParameter ("filter1Drive", "Filter 1 Drive", 0.0f, 1.0f, 0.0f, 0.001f);
    addFloatParameter ("filter1Mix", "Filter 1 Mix", 0.0f, 1.0f, 1.0f, 0.001f);
    addFloatParameter ("filter1Keytrack", "Filter 1 Key Track", 0.0f, 1.0f, 0.0f, 0.001f);
    addBoolParameter ("filter2Enabled", "Filter 2 Enabled");
    addChoice (layout, "filter2Mode", "Filter 2 Mode", ChoiceItems::filterModes(), 1);
    addChoice (layout, "filter2Slope", "Filter 2 Slope", ChoiceItems::filterSlopes(), 0);
    // Filter 2 defaults to High (index 1) at 500, on the same 20..20000 log range as filter 1;
    // filter2Enabled starts false.
    addLog (layout, "filter2Cutoff", "Filter 2 Cutoff", 20.0f, 20000.0f, 500.0f);
    addFloatParameter ("filter2Resonance", "Filter 2 Resonance", 0.0f, 1.0f, 0.2f, 0.001f);
    addFloatParameter ("filter2Drive", "Filter 2 Drive", 0.0f, 1.0f, 0.0f, 0.001f);
    addFloatParameter ("filter2Mix", "Filter 2 Mix", 0.0f, 1.0f, 1.0f, 0.001f);
    addFloatParameter ("filter2Keytrack", "Filter 2 Key Track", 0.0f, 1.0f, 0.0f, 0.001f);
    addChoice (layout, "filterRouting", "Filter Routing", ChoiceItems::filterRouting(), 0);

    // Group 9: LFO 1 and LFO 2.
    addLog (layout, "lfo1Rate", "LFO 1 Rate", 0.01f, 50.0f, 1.0f);
    addChoice (layout, "lfo1Shape", "LFO 1 Shape", ChoiceItems::fourLfoShapes(), 0);
    // LFO 1 and 2 are added rate and shape, then both sync choices; their phases come only in
    // group 12.
    addLog (layout, "lfo2Rate", "LFO 2 Rate", 0.01f, 50.0f, 1.0f);
    addChoice (layout, "lfo2Shape", "LFO 2 Shape", ChoiceItems::fourLfoShapes(), 0);
    addChoice (layout, "lfo1Sync", "LFO 1 Sync", ChoiceItems::syncDivisions(), 0);
    addChoice (layout, "lfo2Sync", "LFO 2 Sync", ChoiceItems::syncDivisions(), 0);

    // Group 10: the nine fixed modulation depths.
    const std::pair<const char*, const char*> fixedDepths[] = {
        { "modDepthLfo1Cutoff", "Mod Depth LFO1 -> Cutoff" },
        { "modDepthLfo1OscAPitch", "Mod Depth LFO1 -> Osc A Pitch" },
        { "modDepthLfo2OscBPitch", "Mod Depth LFO2 -> Osc B Pitch" },
        { "modDepthVelocityCutoff", "Mod Depth Velocity -> Cutoff" },
        { "modDepthLfo1OscAWtPos", "Mod Depth LFO1 -> Osc A WT Pos" },
        { "modDepthLfo2OscBWtPos", "Mod Depth LFO2 -> Osc B WT Pos" },
        { "modDepthEnv2OscAWtPos", "Mod Depth ENV2 -> Osc A WT Pos" },
        { "modDepthEnv2Cutoff", "Mod Depth ENV2 -> Cutoff" },
        { "modDepthLfo2Cutoff", "Mod Depth LFO2 -> Cutoff" },
    };
    // Nine bipolar depths, as many as ModulationMatrix::numFixedRoutes, each on -1..1 with default
    // 0.
    for (const auto& [id, name] : fixedDepths)
        addFloatParameter (id, name, -1.0f, 1.0f, 0.0f, 0.001f);

    // Group 11: LFOs 3 to 10.
    for (int n = 3; n <= 10; ++n)
    {
        // IDs run lfo3Rate through lfo10Sync, with every rate on the log range 0.01..50.
        const auto id = "lfo" + juce::String (n);
        const auto name = "LFO " + juce::String (n) + " ";
        addLog (layout, id + "Rate", name + "Rate", 0.01f, 50.0f, 1.0f);
        addChoice (layout, id + "Shape", name + "Shape", ChoiceItems::sixLfoShapes(), 0);
        addFloatParameter (id + "Phase", name + "Phase", 0.0f, 1.0f, 0.0f, 0.001f);
        addChoice (layout, id + "Sync", name + "Sync", ChoiceItems::syncDivisions(), 0);
    }

    // Group 12: the phases of LFO 1 and 2.
    addFloatParameter ("lfo1Phase", "LFO 1 Phase", 0.0f, 1.0f, 0.0f, 0.001f);
    // Because these are added after LFOs 3 to 10, lfo1Phase follows lfo10Sync in the layout order.
    addFloatParameter ("lfo2Phase", "LFO 2 Phase", 0.0f, 1.0f, 0.0f, 0.001f);

    // Group 13: macros.
    for (int k = 1; k <= 8; ++k)
        addFloatParameter ("macro" + juce::String (k), "Macro " + juce::String (k), 0.0f, 1.0f, 0.0f, 0.001f);

    // Group 14: envelopes 2 to 4.
    for (int m = 2; m <= 4; ++m)
    {
        // IDs are env2Attack through env4Release; envelope 1 uses the IDs without a number.
        const auto id = "env" + juce::String (m);
        const auto name = "ENV " + juce::String (m) + " ";
        addLog (layout, id + "Attack", name + "Attack", 0.001f, 8.0f, 0.005f);
        addLog (layout, id + "Decay", name + "Decay", 0.001f, 8.0f, 0.2f);
        addFloatParameter (id + "Sustain", name + "Sustain", 0.0f, 1.0f, 0.5f, 0.001f);
        addLog (layout, id + "Release", name + "Release", 0.001f, 8.0f, 0.3f);
    }

    return layout;
}
} // namespace fenro
