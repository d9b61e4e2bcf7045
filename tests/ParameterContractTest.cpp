// The parameter contract: IDs, names, ranges and defaults are stored in every saved project and
// preset, so each row is pinned here exactly.
#include "FenroSynthAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// How a row's range is checked. Float is linear with the row's step, and SkewFloat uses skew 0.4.
// LogFloat has no step and a logarithmic mapping. Int, Bool and Choice are checked by parameter
// class, and Choice also by its item list.
enum class Kind { Float, LogFloat, SkewFloat, Int, Bool, Choice };

// One host-visible parameter. min, max, step and defaultValue are plain values, not the 0..1 form
// the host uses.
struct ParameterRow
{
    // 1-based host position; the parameter must sit at index position − 1 in getParameters.
    int position;
    // The paramID, compared as text and used to look the parameter up through apvts.
    const char* id;
    // Display name, compared in full against getName.
    const char* name;
    Kind kind;
    // LogFloat rows carry step 0 because their range has no interval. Bool, Int and Choice rows
    // carry step 1, but only Float and SkewFloat rows have the step compared.
    float min, max, step, defaultValue;
    // Empty in every non-choice row. In every Choice row max is the item count minus one:
    // arpRate's six items give 0..5, and the fourteen sync items give 0..13.
    const char* items; // choice items joined by '|'
};

// 177 rows with positions 1..177 and no gaps, in the host's order, which is not grouped by
// feature. lfo1Phase and lfo2Phase sit at 156 and 157, after all of LFO 10's parameters. Inserting
// a row anywhere but the end shifts every later position and fails the first test.
const ParameterRow parameterTable[] = {
    {   1, "masterGain", "Master Gain", Kind::Float, -60.0f, 12.0f, 0.01f, 0.0f, "" },
    {   2, "fxDriveAmt", "Drive Amount", Kind::Float, 1.0f, 24.0f, 0.01f, 2.0f, "" },
    {   3, "fxDriveMix", "Drive Mix", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    {   4, "fxDelayTime", "Delay Time", Kind::Float, 1.0f, 1000.0f, 1.0f, 350.0f, "" },
    {   5, "fxDelayFeedback", "Delay Feedback", Kind::Float, 0.0f, 0.95f, 0.001f, 0.35f, "" },
    {   6, "fxDelayMix", "Delay Mix", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    {   7, "rackEqOn", "Rack EQ On", Kind::Bool, 0.0f, 1.0f, 1.0f, 0.0f, "" },
    {   8, "rackEqLow", "Rack EQ Low", Kind::Float, -18.0f, 18.0f, 0.1f, 0.0f, "" },
    {   9, "rackEqBellFreq", "Rack EQ Bell Freq", Kind::Float, 100.0f, 12000.0f, 1.0f, 1000.0f, "" },
    {  10, "rackEqBell", "Rack EQ Bell", Kind::Float, -18.0f, 18.0f, 0.1f, 0.0f, "" },
    {  11, "rackEqHigh", "Rack EQ High", Kind::Float, -18.0f, 18.0f, 0.1f, 0.0f, "" },
    {  12, "rackCompOn", "Rack Comp On", Kind::Bool, 0.0f, 1.0f, 1.0f, 0.0f, "" },
    {  13, "rackCompThresh", "Rack Comp Threshold", Kind::Float, -60.0f, 0.0f, 0.1f, -18.0f, "" },
    {  14, "rackCompRatio", "Rack Comp Ratio", Kind::Float, 1.0f, 20.0f, 0.1f, 4.0f, "" },
    {  15, "rackCompAttack", "Rack Comp Attack", Kind::Float, 0.1f, 200.0f, 0.1f, 10.0f, "" },
    {  16, "rackCompRelease", "Rack Comp Release", Kind::Float, 5.0f, 1000.0f, 1.0f, 120.0f, "" },
    {  17, "rackCompMakeup", "Rack Comp Makeup", Kind::Float, -12.0f, 24.0f, 0.1f, 0.0f, "" },
    {  18, "rackDistOn", "Rack Dist On", Kind::Bool, 0.0f, 1.0f, 1.0f, 0.0f, "" },
    {  19, "rackDistMode", "Rack Dist Mode", Kind::Choice, 0.0f, 3.0f, 1.0f, 0.0f, "Soft Clip|Hard Clip|Fold|Bit Crush" },
    {  20, "rackDistDrive", "Rack Dist Drive", Kind::Float, 1.0f, 50.0f, 0.01f, 4.0f, "" },
    {  21, "rackDistMix", "Rack Dist Mix", Kind::Float, 0.0f, 1.0f, 0.001f, 0.5f, "" },
    {  22, "rackSatOn", "Rack Sat On", Kind::Bool, 0.0f, 1.0f, 1.0f, 0.0f, "" },
    {  23, "rackSatDrive", "Rack Sat Drive", Kind::Float, 1.0f, 24.0f, 0.01f, 2.0f, "" },
    {  24, "rackSatMix", "Rack Sat Mix", Kind::Float, 0.0f, 1.0f, 0.001f, 0.5f, "" },
    {  25, "rackChorOn", "Rack Chorus On", Kind::Bool, 0.0f, 1.0f, 1.0f, 0.0f, "" },
    {  26, "rackChorRate", "Rack Chorus Rate", Kind::Float, 0.01f, 10.0f, 0.01f, 0.6f, "" },
    {  27, "rackChorDepth", "Rack Chorus Depth", Kind::Float, 0.0f, 15.0f, 0.01f, 3.0f, "" },
    {  28, "rackChorFb", "Rack Chorus Feedback", Kind::Float, -0.95f, 0.95f, 0.001f, 0.2f, "" },
    {  29, "rackChorMix", "Rack Chorus Mix", Kind::Float, 0.0f, 1.0f, 0.001f, 0.5f, "" },
    {  30, "rackDelayOn", "Rack Delay On", Kind::Bool, 0.0f, 1.0f, 1.0f, 0.0f, "" },
    {  31, "rackDelayTime", "Rack Delay Time", Kind::Float, 1.0f, 2000.0f, 1.0f, 350.0f, "" },
    {  32, "rackDelayFb", "Rack Delay Feedback", Kind::Float, 0.0f, 0.95f, 0.001f, 0.35f, "" },
    {  33, "rackDelayMix", "Rack Delay Mix", Kind::Float, 0.0f, 1.0f, 0.001f, 0.3f, "" },
    {  34, "rackRevOn", "Rack Reverb On", Kind::Bool, 0.0f, 1.0f, 1.0f, 0.0f, "" },
    {  35, "rackRevSize", "Rack Reverb Size", Kind::Float, 0.0f, 1.0f, 0.001f, 0.6f, "" },
    {  36, "rackRevDamp", "Rack Reverb Damp", Kind::Float, 0.0f, 1.0f, 0.001f, 0.5f, "" },
    {  37, "rackRevWidth", "Rack Reverb Width", Kind::Float, 0.0f, 1.0f, 0.001f, 1.0f, "" },
    {  38, "rackRevMix", "Rack Reverb Mix", Kind::Float, 0.0f, 1.0f, 0.001f, 0.3f, "" },
    {  39, "arpOn", "Arp On", Kind::Bool, 0.0f, 1.0f, 1.0f, 0.0f, "" },
    {  40, "arpMode", "Arp Mode", Kind::Choice, 0.0f, 4.0f, 1.0f, 0.0f, "Up|Down|Up/Down|Random|Order" },
    {  41, "arpRate", "Arp Rate", Kind::Choice, 0.0f, 5.0f, 1.0f, 3.0f, "1/4|1/8|1/8T|1/16|1/16T|1/32" },
    {  42, "arpOctaves", "Arp Octaves", Kind::Int, 1.0f, 4.0f, 1.0f, 1.0f, "" },
    {  43, "arpGate", "Arp Gate", Kind::Float, 0.05f, 1.0f, 0.001f, 0.5f, "" },
    {  44, "arpHold", "Arp Hold", Kind::Bool, 0.0f, 1.0f, 1.0f, 0.0f, "" },
    {  45, "voiceMono", "Mono", Kind::Bool, 0.0f, 1.0f, 1.0f, 0.0f, "" },
    {  46, "unisonCount", "Unison Voices", Kind::Int, 1.0f, 16.0f, 1.0f, 1.0f, "" },
    {  47, "unisonDetune", "Unison Detune", Kind::Float, 0.0f, 100.0f, 0.1f, 20.0f, "" },
    {  48, "unisonWidth", "Unison Width", Kind::Float, 0.0f, 1.0f, 0.001f, 0.5f, "" },
    {  49, "voiceLegato", "Legato", Kind::Bool, 0.0f, 1.0f, 1.0f, 0.0f, "" },
    {  50, "voicePortamento", "Portamento", Kind::SkewFloat, 0.0f, 2.0f, 0.001f, 0.0f, "" },
    {  51, "globalTranspose", "Transpose", Kind::Int, -48.0f, 48.0f, 1.0f, 0.0f, "" },
    {  52, "oscAShape", "Osc A Shape", Kind::Choice, 0.0f, 2.0f, 1.0f, 1.0f, "Sine|Saw|Square" },
    {  53, "oscALevel", "Osc A Level", Kind::Float, 0.0f, 1.0f, 0.001f, 1.0f, "" },
    {  54, "oscAOctave", "Osc A Octave", Kind::Int, -3.0f, 3.0f, 1.0f, 0.0f, "" },
    {  55, "oscATune", "Osc A Tune", Kind::Int, -24.0f, 24.0f, 1.0f, 0.0f, "" },
    {  56, "oscAFineTune", "Osc A Fine Tune", Kind::Float, -100.0f, 100.0f, 0.01f, 0.0f, "" },
    {  57, "oscAWavetable", "Osc A Wavetable", Kind::Choice, 0.0f, 19.0f, 1.0f, 0.0f, "Basic Saw|Basic Square|Basic Sine|Basic Triangle|Harmonic Sweep|Odd / Even|Formant Vowel|Folded Sine|Reese Engine|Growl Bass|Dirty Dubstep|Sub Round|FM Metal|Vowel Talker|Fold Screamer|Sync Saw|Metal Clang|Reese Wide|Bit Dirt|Sub Punch" },
    {  58, "oscAWtPos", "Osc A WT Position", Kind::Float, 0.0f, 1.0f, 0.0001f, 0.0f, "" },
    {  59, "oscAWarpMode", "Osc A Warp Mode", Kind::Choice, 0.0f, 5.0f, 1.0f, 0.0f, "Off|Bend|PWM|Sync|Mirror|Fold" },
    {  60, "oscAWarpAmt", "Osc A Warp Amount", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    {  61, "oscAFmAmt", "Osc A FM (from B)", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    {  62, "oscBShape", "Osc B Shape", Kind::Choice, 0.0f, 2.0f, 1.0f, 1.0f, "Sine|Saw|Square" },
    {  63, "oscBLevel", "Osc B Level", Kind::Float, 0.0f, 1.0f, 0.001f, 0.5f, "" },
    {  64, "oscBOctave", "Osc B Octave", Kind::Int, -3.0f, 3.0f, 1.0f, 0.0f, "" },
    {  65, "oscBTune", "Osc B Tune", Kind::Int, -24.0f, 24.0f, 1.0f, 0.0f, "" },
    {  66, "oscBFineTune", "Osc B Fine Tune", Kind::Float, -100.0f, 100.0f, 0.01f, 0.0f, "" },
    {  67, "oscBWavetable", "Osc B Wavetable", Kind::Choice, 0.0f, 19.0f, 1.0f, 1.0f, "Basic Saw|Basic Square|Basic Sine|Basic Triangle|Harmonic Sweep|Odd / Even|Formant Vowel|Folded Sine|Reese Engine|Growl Bass|Dirty Dubstep|Sub Round|FM Metal|Vowel Talker|Fold Screamer|Sync Saw|Metal Clang|Reese Wide|Bit Dirt|Sub Punch" },
    {  68, "oscBWtPos", "Osc B WT Position", Kind::Float, 0.0f, 1.0f, 0.0001f, 0.0f, "" },
    {  69, "oscBWarpMode", "Osc B Warp Mode", Kind::Choice, 0.0f, 5.0f, 1.0f, 0.0f, "Off|Bend|PWM|Sync|Mirror|Fold" },
    {  70, "oscBWarpAmt", "Osc B Warp Amount", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    {  71, "oscCShape", "Osc C Shape", Kind::Choice, 0.0f, 2.0f, 1.0f, 1.0f, "Sine|Saw|Square" },
    {  72, "oscCLevel", "Osc C Level", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    {  73, "oscCOctave", "Osc C Octave", Kind::Int, -3.0f, 3.0f, 1.0f, 0.0f, "" },
    {  74, "oscCTune", "Osc C Tune", Kind::Int, -24.0f, 24.0f, 1.0f, 0.0f, "" },
    {  75, "oscCFineTune", "Osc C Fine Tune", Kind::Float, -100.0f, 100.0f, 0.01f, 0.0f, "" },
    {  76, "oscCWavetable", "Osc C Wavetable", Kind::Choice, 0.0f, 19.0f, 1.0f, 8.0f, "Basic Saw|Basic Square|Basic Sine|Basic Triangle|Harmonic Sweep|Odd / Even|Formant Vowel|Folded Sine|Reese Engine|Growl Bass|Dirty Dubstep|Sub Round|FM Metal|Vowel Talker|Fold Screamer|Sync Saw|Metal Clang|Reese Wide|Bit Dirt|Sub Punch" },
    {  77, "oscCWtPos", "Osc C WT Position", Kind::Float, 0.0f, 1.0f, 0.0001f, 0.0f, "" },
    {  78, "oscCWarpMode", "Osc C Warp Mode", Kind::Choice, 0.0f, 5.0f, 1.0f, 0.0f, "Off|Bend|PWM|Sync|Mirror|Fold" },
    {  79, "oscCWarpAmt", "Osc C Warp Amount", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    {  80, "subOscShape", "Sub Osc Shape", Kind::Choice, 0.0f, 1.0f, 1.0f, 0.0f, "Sine|Square" },
    {  81, "subOscLevel", "Sub Osc Level", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    {  82, "noiseLevel", "Noise Level", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    {  83, "captureEnabled", "Capture Enabled", Kind::Bool, 0.0f, 1.0f, 1.0f, 0.0f, "" },
    {  84, "captureLevel", "Capture Level", Kind::Float, 0.0f, 1.0f, 0.001f, 0.5f, "" },
    {  85, "captureMode", "Capture Mode", Kind::Choice, 0.0f, 1.0f, 1.0f, 0.0f, "Cycle|Granular" },
    {  86, "captureInputGain", "Capture Input Gain", Kind::Float, 0.0f, 2.0f, 0.001f, 1.0f, "" },
    {  87, "captureNoiseGate", "Capture Noise Gate", Kind::Float, -80.0f, -20.0f, 0.1f, -60.0f, "" },
    {  88, "captureDuration", "Capture Duration", Kind::Float, 0.5f, 4.0f, 0.01f, 2.0f, "" },
    {  89, "envAttack", "Attack", Kind::LogFloat, 0.001f, 8.0f, 0.0f, 0.005f, "" },
    {  90, "envDecay", "Decay", Kind::LogFloat, 0.001f, 8.0f, 0.0f, 0.15f, "" },
    {  91, "envSustain", "Sustain", Kind::Float, 0.0f, 1.0f, 0.001f, 0.8f, "" },
    {  92, "envRelease", "Release", Kind::LogFloat, 0.001f, 8.0f, 0.0f, 0.3f, "" },
    {  93, "filterCutoff", "Filter Cutoff", Kind::LogFloat, 20.0f, 20000.0f, 0.0f, 12000.0f, "" },
    {  94, "filterResonance", "Filter Resonance", Kind::Float, 0.0f, 1.0f, 0.001f, 0.2f, "" },
    {  95, "filterMode", "Filter 1 Mode", Kind::Choice, 0.0f, 3.0f, 1.0f, 0.0f, "Low|High|Band|Notch" },
    {  96, "filter1Slope", "Filter 1 Slope", Kind::Choice, 0.0f, 1.0f, 1.0f, 0.0f, "12 dB|24 dB" },
    {  97, "filter1Drive", "Filter 1 Drive", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    {  98, "filter1Mix", "Filter 1 Mix", Kind::Float, 0.0f, 1.0f, 0.001f, 1.0f, "" },
    {  99, "filter1Keytrack", "Filter 1 Key Track", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 100, "filter2Enabled", "Filter 2 Enabled", Kind::Bool, 0.0f, 1.0f, 1.0f, 0.0f, "" },
    { 101, "filter2Mode", "Filter 2 Mode", Kind::Choice, 0.0f, 3.0f, 1.0f, 1.0f, "Low|High|Band|Notch" },
    { 102, "filter2Slope", "Filter 2 Slope", Kind::Choice, 0.0f, 1.0f, 1.0f, 0.0f, "12 dB|24 dB" },
    { 103, "filter2Cutoff", "Filter 2 Cutoff", Kind::LogFloat, 20.0f, 20000.0f, 0.0f, 500.0f, "" },
    { 104, "filter2Resonance", "Filter 2 Resonance", Kind::Float, 0.0f, 1.0f, 0.001f, 0.2f, "" },
    { 105, "filter2Drive", "Filter 2 Drive", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 106, "filter2Mix", "Filter 2 Mix", Kind::Float, 0.0f, 1.0f, 0.001f, 1.0f, "" },
    { 107, "filter2Keytrack", "Filter 2 Key Track", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 108, "filterRouting", "Filter Routing", Kind::Choice, 0.0f, 1.0f, 1.0f, 0.0f, "Series|Parallel" },
    { 109, "lfo1Rate", "LFO 1 Rate", Kind::LogFloat, 0.01f, 50.0f, 0.0f, 1.0f, "" },
    { 110, "lfo1Shape", "LFO 1 Shape", Kind::Choice, 0.0f, 3.0f, 1.0f, 0.0f, "Sine|Triangle|Saw|Square" },
    { 111, "lfo2Rate", "LFO 2 Rate", Kind::LogFloat, 0.01f, 50.0f, 0.0f, 1.0f, "" },
    { 112, "lfo2Shape", "LFO 2 Shape", Kind::Choice, 0.0f, 3.0f, 1.0f, 0.0f, "Sine|Triangle|Saw|Square" },
    { 113, "lfo1Sync", "LFO 1 Sync", Kind::Choice, 0.0f, 13.0f, 1.0f, 0.0f, "Hz|8/1|4/1|2/1|1/1|1/2|1/2T|1/4|1/4T|1/8|1/8T|1/16|1/16T|1/32" },
    { 114, "lfo2Sync", "LFO 2 Sync", Kind::Choice, 0.0f, 13.0f, 1.0f, 0.0f, "Hz|8/1|4/1|2/1|1/1|1/2|1/2T|1/4|1/4T|1/8|1/8T|1/16|1/16T|1/32" },
    { 115, "modDepthLfo1Cutoff", "Mod Depth LFO1 -> Cutoff", Kind::Float, -1.0f, 1.0f, 0.001f, 0.0f, "" },
    { 116, "modDepthLfo1OscAPitch", "Mod Depth LFO1 -> Osc A Pitch", Kind::Float, -1.0f, 1.0f, 0.001f, 0.0f, "" },
    { 117, "modDepthLfo2OscBPitch", "Mod Depth LFO2 -> Osc B Pitch", Kind::Float, -1.0f, 1.0f, 0.001f, 0.0f, "" },
    { 118, "modDepthVelocityCutoff", "Mod Depth Velocity -> Cutoff", Kind::Float, -1.0f, 1.0f, 0.001f, 0.0f, "" },
    { 119, "modDepthLfo1OscAWtPos", "Mod Depth LFO1 -> Osc A WT Pos", Kind::Float, -1.0f, 1.0f, 0.001f, 0.0f, "" },
    { 120, "modDepthLfo2OscBWtPos", "Mod Depth LFO2 -> Osc B WT Pos", Kind::Float, -1.0f, 1.0f, 0.001f, 0.0f, "" },
    { 121, "modDepthEnv2OscAWtPos", "Mod Depth ENV2 -> Osc A WT Pos", Kind::Float, -1.0f, 1.0f, 0.001f, 0.0f, "" },
    { 122, "modDepthEnv2Cutoff", "Mod Depth ENV2 -> Cutoff", Kind::Float, -1.0f, 1.0f, 0.001f, 0.0f, "" },
    { 123, "modDepthLfo2Cutoff", "Mod Depth LFO2 -> Cutoff", Kind::Float, -1.0f, 1.0f, 0.001f, 0.0f, "" },
    { 124, "lfo3Rate", "LFO 3 Rate", Kind::LogFloat, 0.01f, 50.0f, 0.0f, 1.0f, "" },
    { 125, "lfo3Shape", "LFO 3 Shape", Kind::Choice, 0.0f, 5.0f, 1.0f, 0.0f, "Sine|Triangle|Saw|Square|Ramp Dn|S&H" },
    { 126, "lfo3Phase", "LFO 3 Phase", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 127, "lfo3Sync", "LFO 3 Sync", Kind::Choice, 0.0f, 13.0f, 1.0f, 0.0f, "Hz|8/1|4/1|2/1|1/1|1/2|1/2T|1/4|1/4T|1/8|1/8T|1/16|1/16T|1/32" },
    { 128, "lfo4Rate", "LFO 4 Rate", Kind::LogFloat, 0.01f, 50.0f, 0.0f, 1.0f, "" },
    { 129, "lfo4Shape", "LFO 4 Shape", Kind::Choice, 0.0f, 5.0f, 1.0f, 0.0f, "Sine|Triangle|Saw|Square|Ramp Dn|S&H" },
    { 130, "lfo4Phase", "LFO 4 Phase", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 131, "lfo4Sync", "LFO 4 Sync", Kind::Choice, 0.0f, 13.0f, 1.0f, 0.0f, "Hz|8/1|4/1|2/1|1/1|1/2|1/2T|1/4|1/4T|1/8|1/8T|1/16|1/16T|1/32" },
    { 132, "lfo5Rate", "LFO 5 Rate", Kind::LogFloat, 0.01f, 50.0f, 0.0f, 1.0f, "" },
    { 133, "lfo5Shape", "LFO 5 Shape", Kind::Choice, 0.0f, 5.0f, 1.0f, 0.0f, "Sine|Triangle|Saw|Square|Ramp Dn|S&H" },
    { 134, "lfo5Phase", "LFO 5 Phase", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 135, "lfo5Sync", "LFO 5 Sync", Kind::Choice, 0.0f, 13.0f, 1.0f, 0.0f, "Hz|8/1|4/1|2/1|1/1|1/2|1/2T|1/4|1/4T|1/8|1/8T|1/16|1/16T|1/32" },
    { 136, "lfo6Rate", "LFO 6 Rate", Kind::LogFloat, 0.01f, 50.0f, 0.0f, 1.0f, "" },
    { 137, "lfo6Shape", "LFO 6 Shape", Kind::Choice, 0.0f, 5.0f, 1.0f, 0.0f, "Sine|Triangle|Saw|Square|Ramp Dn|S&H" },
    { 138, "lfo6Phase", "LFO 6 Phase", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 139, "lfo6Sync", "LFO 6 Sync", Kind::Choice, 0.0f, 13.0f, 1.0f, 0.0f, "Hz|8/1|4/1|2/1|1/1|1/2|1/2T|1/4|1/4T|1/8|1/8T|1/16|1/16T|1/32" },
    { 140, "lfo7Rate", "LFO 7 Rate", Kind::LogFloat, 0.01f, 50.0f, 0.0f, 1.0f, "" },
    { 141, "lfo7Shape", "LFO 7 Shape", Kind::Choice, 0.0f, 5.0f, 1.0f, 0.0f, "Sine|Triangle|Saw|Square|Ramp Dn|S&H" },
    { 142, "lfo7Phase", "LFO 7 Phase", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 143, "lfo7Sync", "LFO 7 Sync", Kind::Choice, 0.0f, 13.0f, 1.0f, 0.0f, "Hz|8/1|4/1|2/1|1/1|1/2|1/2T|1/4|1/4T|1/8|1/8T|1/16|1/16T|1/32" },
    { 144, "lfo8Rate", "LFO 8 Rate", Kind::LogFloat, 0.01f, 50.0f, 0.0f, 1.0f, "" },
    { 145, "lfo8Shape", "LFO 8 Shape", Kind::Choice, 0.0f, 5.0f, 1.0f, 0.0f, "Sine|Triangle|Saw|Square|Ramp Dn|S&H" },
    { 146, "lfo8Phase", "LFO 8 Phase", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 147, "lfo8Sync", "LFO 8 Sync", Kind::Choice, 0.0f, 13.0f, 1.0f, 0.0f, "Hz|8/1|4/1|2/1|1/1|1/2|1/2T|1/4|1/4T|1/8|1/8T|1/16|1/16T|1/32" },
    { 148, "lfo9Rate", "LFO 9 Rate", Kind::LogFloat, 0.01f, 50.0f, 0.0f, 1.0f, "" },
    { 149, "lfo9Shape", "LFO 9 Shape", Kind::Choice, 0.0f, 5.0f, 1.0f, 0.0f, "Sine|Triangle|Saw|Square|Ramp Dn|S&H" },
    { 150, "lfo9Phase", "LFO 9 Phase", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 151, "lfo9Sync", "LFO 9 Sync", Kind::Choice, 0.0f, 13.0f, 1.0f, 0.0f, "Hz|8/1|4/1|2/1|1/1|1/2|1/2T|1/4|1/4T|1/8|1/8T|1/16|1/16T|1/32" },
    { 152, "lfo10Rate", "LFO 10 Rate", Kind::LogFloat, 0.01f, 50.0f, 0.0f, 1.0f, "" },
    { 153, "lfo10Shape", "LFO 10 Shape", Kind::Choice, 0.0f, 5.0f, 1.0f, 0.0f, "Sine|Triangle|Saw|Square|Ramp Dn|S&H" },
    { 154, "lfo10Phase", "LFO 10 Phase", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 155, "lfo10Sync", "LFO 10 Sync", Kind::Choice, 0.0f, 13.0f, 1.0f, 0.0f, "Hz|8/1|4/1|2/1|1/1|1/2|1/2T|1/4|1/4T|1/8|1/8T|1/16|1/16T|1/32" },
    { 156, "lfo1Phase", "LFO 1 Phase", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 157, "lfo2Phase", "LFO 2 Phase", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 158, "macro1", "Macro 1", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 159, "macro2", "Macro 2", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 160, "macro3", "Macro 3", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 161, "macro4", "Macro 4", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 162, "macro5", "Macro 5", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 163, "macro6", "Macro 6", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 164, "macro7", "Macro 7", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 165, "macro8", "Macro 8", Kind::Float, 0.0f, 1.0f, 0.001f, 0.0f, "" },
    { 166, "env2Attack", "ENV 2 Attack", Kind::LogFloat, 0.001f, 8.0f, 0.0f, 0.005f, "" },
    { 167, "env2Decay", "ENV 2 Decay", Kind::LogFloat, 0.001f, 8.0f, 0.0f, 0.2f, "" },
    { 168, "env2Sustain", "ENV 2 Sustain", Kind::Float, 0.0f, 1.0f, 0.001f, 0.5f, "" },
    { 169, "env2Release", "ENV 2 Release", Kind::LogFloat, 0.001f, 8.0f, 0.0f, 0.3f, "" },
    { 170, "env3Attack", "ENV 3 Attack", Kind::LogFloat, 0.001f, 8.0f, 0.0f, 0.005f, "" },
    { 171, "env3Decay", "ENV 3 Decay", Kind::LogFloat, 0.001f, 8.0f, 0.0f, 0.2f, "" },
    { 172, "env3Sustain", "ENV 3 Sustain", Kind::Float, 0.0f, 1.0f, 0.001f, 0.5f, "" },
    { 173, "env3Release", "ENV 3 Release", Kind::LogFloat, 0.001f, 8.0f, 0.0f, 0.3f, "" },
    { 174, "env4Attack", "ENV 4 Attack", Kind::LogFloat, 0.001f, 8.0f, 0.0f, 0.005f, "" },
    { 175, "env4Decay", "ENV 4 Decay", Kind::LogFloat, 0.001f, 8.0f, 0.0f, 0.2f, "" },
    { 176, "env4Sustain", "ENV 4 Sustain", Kind::Float, 0.0f, 1.0f, 0.001f, 0.5f, "" },
    { 177, "env4Release", "ENV 4 Release", Kind::LogFloat, 0.001f, 8.0f, 0.0f, 0.3f, "" },
};

// Each test gets a freshly constructed processor, so defaults are read as construction leaves
// them.
class ParameterContract : public ::testing::Test
{
protected:
    fenro::FenroSynthAudioProcessor processor;

    // Looks a parameter up by id through apvts, for the spot checks in the second test.
    juce::RangedAudioParameter& param (const char* id)
    {
        auto* p = processor.apvts.getParameter (id);
        // A missing id records a non-fatal failure naming it, so the report shows which row broke.
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }
};
} // namespace

// Walks the whole table against getParameters, position by position, checking identity, range,
// default and class.
TEST_F (ParameterContract, EveryParameterInHostOrder)
{
    const auto& params = processor.getParameters();
    // A parameter added or dropped anywhere fails here, before the loop indexes params by row
    // position.
    ASSERT_EQ (params.size(), (int) std::size (parameterTable));

    for (const auto& row : parameterTable)
    {
        SCOPED_TRACE (row.id);
        // Positions are 1-based and params is 0-based. The cast yields null for a parameter that
        // has no normalisable range, which stops the row.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[row.position - 1]);
        ASSERT_NE (p, nullptr);
        // The parameter's own index must agree with its place in the list.
        EXPECT_EQ (p->getParameterIndex(), row.position - 1);
        EXPECT_EQ (p->paramID, juce::String (row.id));
        // 256 is the longest name getName may return, more than any name here, so the whole name
        // is compared.
        EXPECT_EQ (p->getName (256), juce::String (row.name));
        // Every parameter must be automatable and carry an empty unit label.
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_TRUE (p->getLabel().isEmpty());

        // min and max are compared for every kind, which for Int and Choice rows pins the integer
        // range as well.
        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.min);
        EXPECT_FLOAT_EQ (range.end, row.max);
        // getDefaultValue is normalised 0..1, so it is mapped back to a plain value first. The
        // tolerance is a millionth of the span: 72 × 1e-6 for masterGain's −60..12, and 19980 ×
        // 1e-6 ≈ 0.02 for filterCutoff.
        EXPECT_NEAR (range.convertFrom0to1 (p->getDefaultValue()), row.defaultValue, (row.max - row.min) * 1e-6f);

        switch (row.kind)
        {
            // Linear float: skew 1 and the row's step as interval. fxDelayTime, for example, moves
            // in whole steps of 1 across 1..1000.
            case Kind::Float:
                ASSERT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
                EXPECT_FLOAT_EQ (range.interval, row.step);
                EXPECT_FLOAT_EQ (range.skew, 1.0f);
                break;
            // Only voicePortamento is SkewFloat. Skew 0.4 maps 0.5 normalised to 2 × 0.5^(1/0.4) =
            // 2 × 0.5^2.5 ≈ 0.3536, which the next test checks directly.
            case Kind::SkewFloat:
                ASSERT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
                EXPECT_FLOAT_EQ (range.interval, row.step);
                EXPECT_FLOAT_EQ (range.skew, 0.4f);
                break;
            // Log rows have interval 0, so values are continuous.
            case Kind::LogFloat:
                ASSERT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
                EXPECT_FLOAT_EQ (range.interval, 0.0f);
                // Log-mapped: the geometric mean sits at the middle of the knob.
                EXPECT_NEAR (range.convertFrom0to1 (0.5f), std::sqrt (row.min * row.max), row.max * 1e-6f);
                break;
            // Only the class is checked here; min and max above already fix the range, such as
            // unisonCount's 1..16 or globalTranspose's −48..48.
            case Kind::Int:
                ASSERT_NE (dynamic_cast<juce::AudioParameterInt*> (p), nullptr);
                break;
            // Every Bool row defaults to off, and the range check above pins it to 0..1.
            case Kind::Bool:
                ASSERT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr);
                EXPECT_EQ (row.defaultValue, 0.0f);
                break;
            case Kind::Choice:
            {
                auto* choice = dynamic_cast<juce::AudioParameterChoice*> (p);
                ASSERT_NE (choice, nullptr);
                // Joining with '|' pins the number, order and spelling of the items, so reordering
                // or renaming any item fails here.
                EXPECT_EQ (choice->choices.joinIntoString ("|"), juce::String (row.items));
                break;
            }
        }
    }
}

// Spot checks with worked numbers for the mappings the first test covers only in general.
TEST_F (ParameterContract, RangeMappingsAndSnapping)
{
    struct Case { const char* id; float normalised; float plain; float tolerance; };
    // A log mapping puts 0.5 at the geometric mean: √(0.01 × 50) = √0.5 ≈ 0.7071 for lfo5Rate.
    // voicePortamento's skewed value, 0.353553, follows from 2 × 0.5^2.5. Each case carries its
    // own tolerance.
    const Case toPlain[] = {
        { "filterCutoff", 0.5f, 632.456f, 0.01f },
        { "envAttack", 0.5f, 0.0894427f, 1e-6f },
        { "lfo5Rate", 0.5f, 0.707107f, 1e-5f },
        { "voicePortamento", 0.5f, 0.353553f, 1e-5f },
    };
    for (const auto& c : toPlain)
        EXPECT_NEAR (param (c.id).getNormalisableRange().convertFrom0to1 (c.normalised), c.plain, c.tolerance) << c.id;

    // Normalised defaults of log rows follow ln(default / min) / ln(max / min). envAttack gives ln
    // 5 / ln 8000 ≈ 0.1791 and filterCutoff ln 600 / ln 1000 ≈ 0.9261. filter2Cutoff gives ln 25 /
    // ln 1000 ≈ 0.4660, and both LFO rates ln 100 / ln 5000 ≈ 0.5407. The plain field goes unused
    // here.
    const Case defaultsAt[] = {
        { "envAttack", 0.179081f, 0, 1e-5f },
        { "filterCutoff", 0.926050f, 0, 1e-5f },
        { "filter2Cutoff", 0.465980f, 0, 1e-5f },
        { "lfo1Rate", 0.540691f, 0, 1e-5f },
        { "lfo10Rate", 0.540691f, 0, 1e-5f },
    };
    for (const auto& c : defaultsAt)
        EXPECT_NEAR (param (c.id).getDefaultValue(), c.normalised, c.tolerance) << c.id;

    struct Snap { const char* id; float in; float out; };
    // A round trip through 0..1 snaps to the interval and clamps to the range. 350.4 snaps to 350
    // at step 1. masterGain's 20 and −75 clamp to 12 and −60, and envRelease's 9 clamps to 8.
    // filterCutoff, with interval 0, keeps 1234.567.
    const Snap snaps[] = {
        { "fxDelayTime", 350.4f, 350.0f },
        { "masterGain", 20.0f, 12.0f },
        { "masterGain", -75.0f, -60.0f },
        { "filterCutoff", 1234.567f, 1234.567f },
        { "envRelease", 9.0f, 8.0f },
    };
    for (const auto& s : snaps)
    {
        auto& p = param (s.id);
        // The tolerance is relative, 1e-5 of the expected value: about 0.0123 for 1234.567 and
        // 0.0035 for 350.
        EXPECT_NEAR (p.convertFrom0to1 (p.convertTo0to1 (s.in)), s.out, std::abs (s.out) * 1e-5f) << s.id;
    }
}
