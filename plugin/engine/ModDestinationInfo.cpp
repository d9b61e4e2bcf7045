/*
 * A constant table of the 49 modulation destinations, each row's index equal to its position, with
 * two linear look-ups by text. findModDestinationById matches the IDs that routes and states
 * carry; findModDestination maps a knob's parameter ID to the row whose routes that knob shows.
 * Twelve rows, PAN, WT_POS and the ten LFO amounts, carry an empty parameter ID and so have no
 * knob.
 */
#include "ModDestinationInfo.h"

namespace fenro
{
// Rows 0..18 are applied inside each voice; from 19 on come one rate, amount and phase row per LFO.
const std::array<ModDestinationInfo, numModDestinations> modDestinationTable { {
    { 0, "OSCA_PITCH", "OSC A Pitch", "oscAFineTune" },
    { 1, "OSCB_PITCH", "OSC B Pitch", "oscBFineTune" },
    { 2, "F1_CUTOFF", "Filter 1 Cutoff", "filterCutoff" },
    { 3, "OSCA_LEVEL", "OSC A Level", "oscALevel" },
    { 4, "OSCB_LEVEL", "OSC B Level", "oscBLevel" },
    { 5, "SUB_LEVEL", "Sub Level", "subOscLevel" },
    { 6, "PAN", "Pan", "" },
    { 7, "WT_POS", "WT Position", "" },
    { 8, "OSCC_PITCH", "OSC C Pitch", "oscCFineTune" },
    { 9, "OSCC_LEVEL", "OSC C Level", "oscCLevel" },
    { 10, "NOISE_LEVEL", "Noise Level", "noiseLevel" },
    { 11, "OSCA_WTPOS", "OSC A WT Pos", "oscAWtPos" },
    { 12, "OSCB_WTPOS", "OSC B WT Pos", "oscBWtPos" },
    { 13, "OSCC_WTPOS", "OSC C WT Pos", "oscCWtPos" },
    { 14, "F2_CUTOFF", "Filter 2 Cutoff", "filter2Cutoff" },
    { 15, "F1_RES", "Filter 1 Res", "filterResonance" },
    { 16, "F1_DRIVE", "Filter 1 Drive", "filter1Drive" },
    { 17, "F2_RES", "Filter 2 Res", "filter2Resonance" },
    { 18, "F2_DRIVE", "Filter 2 Drive", "filter2Drive" },
    { 19, "LFO1_RATE", "LFO 1 Rate", "lfo1Rate" },
    { 20, "LFO1_AMT", "LFO 1 Amount", "" },
    { 21, "LFO1_PHASE", "LFO 1 Phase", "lfo1Phase" },
    { 22, "LFO2_RATE", "LFO 2 Rate", "lfo2Rate" },
    { 23, "LFO2_AMT", "LFO 2 Amount", "" },
    { 24, "LFO2_PHASE", "LFO 2 Phase", "lfo2Phase" },
    { 25, "LFO3_RATE", "LFO 3 Rate", "lfo3Rate" },
    { 26, "LFO3_AMT", "LFO 3 Amount", "" },
    { 27, "LFO3_PHASE", "LFO 3 Phase", "lfo3Phase" },
    { 28, "LFO4_RATE", "LFO 4 Rate", "lfo4Rate" },
    { 29, "LFO4_AMT", "LFO 4 Amount", "" },
    { 30, "LFO4_PHASE", "LFO 4 Phase", "lfo4Phase" },
    { 31, "LFO5_RATE", "LFO 5 Rate", "lfo5Rate" },
    { 32, "LFO5_AMT", "LFO 5 Amount", "" },
    { 33, "LFO5_PHASE", "LFO 5 Phase", "lfo5Phase" },
    { 34, "LFO6_RATE", "LFO 6 Rate", "lfo6Rate" },
    { 35, "LFO6_AMT", "LFO 6 Amount", "" },
    { 36, "LFO6_PHASE", "LFO 6 Phase", "lfo6Phase" },
    { 37, "LFO7_RATE", "LFO 7 Rate", "lfo7Rate" },
    { 38, "LFO7_AMT", "LFO 7 Amount", "" },
    { 39, "LFO7_PHASE", "LFO 7 Phase", "lfo7Phase" },
    { 40, "LFO8_RATE", "LFO 8 Rate", "lfo8Rate" },
    { 41, "LFO8_AMT", "LFO 8 Amount", "" },
    { 42, "LFO8_PHASE", "LFO 8 Phase", "lfo8Phase" },
    { 43, "LFO9_RATE", "LFO 9 Rate", "lfo9Rate" },
    { 44, "LFO9_AMT", "LFO 9 Amount", "" },
    { 45, "LFO9_PHASE", "LFO 9 Phase", "lfo9Phase" },
    { 46, "LFO10_RATE", "LFO 10 Rate", "lfo10Rate" },
    { 47, "LFO10_AMT", "LFO 10 Amount", "" },
    { 48, "LFO10_PHASE", "LFO 10 Phase", "lfo10Phase" },
} };

// Linear scan of all 49 rows with a case-sensitive comparison; the returned pointer refers to the
// static table. An empty or unknown ID matches no row and gives null.
const ModDestinationInfo* findModDestinationById (const juce::String& id)
{
    for (const auto& row : modDestinationTable)
        if (id == row.id)
            return &row;
    return nullptr;
}

const ModDestinationInfo* findModDestination (const juce::String& parameterId)
{
    // Needed because twelve rows hold "" as parameter ID: without this check an empty ID would
    // match PAN, the first of them.
    if (parameterId.isEmpty())
        return nullptr;

    // Each non-empty parameter ID appears in one row only, so the first match is the single match.
    for (const auto& row : modDestinationTable)
        if (parameterId == row.parameterId)
            return &row;
    return nullptr;
}
} // namespace fenro
