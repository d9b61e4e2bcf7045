/*
 * Holds the twelve programs as a table with one row per parameter and one column per program. That
 * table is turned into FactoryPreset records of (ID, value) pairs once, on first request. A
 * program is applied by first returning every ranged parameter to its default and then setting
 * each pair through its parameter's range. All parameter changes reach listeners without change
 * gestures.
 */
#include "FactoryPreset.h"

#include <array>

namespace fenro
{
namespace
{
    constexpr int numPrograms = 12;
    // A cell is compared to this value exactly, so a real setting must never equal it.
    constexpr float absent = -1.0e9f; // marks a pair the program leaves out

    // The index in this array is also the column index in every row of programRows.
    const char* const programNames[numPrograms] = {
        "Init Saw", "Super Saw Lead", "Deep Bass", "Warm Pad", "Pluck", "Wobble Bass",
        "Bright Keys", "HP Stab", "Acid Lead", "Sub Drone Bass", "Glass Bells", "Echo Drift FX"
    };

    struct ProgramRow
    {
        const char* parameterId;
        float values[numPrograms];
    };

    // The short alias keeps the rows readable; an x cell means the program leaves that parameter
    // at its default.
    constexpr float x = absent;

    // One row per parameter, in the order the pairs are applied; one column per program.
    const ProgramRow programRows[] = {
        { "masterGain",             { 0, -2, -1, -3, -2, -2, -2, -2, -2, -1, -3, -4 } },
        { "oscAShape",              { 1, 1, 1, 1, 2, 2, 0, 2, 1, 0, 0, 1 } },
        { "oscALevel",              { 1, 0.9f, 1, 0.7f, 0.9f, 1, 0.8f, 1, 1, 1, 0.9f, 0.7f } },
        { "oscATune",               { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "oscAFineTune",           { 0, -8, 0, -5, 0, 0, 0, 0, 0, 0, 0, -6 } },
        { "oscBShape",              { 1, 1, 2, 1, 1, 1, 1, 2, 2, 0, 2, 1 } },
        { "oscBLevel",              { 0, 0.9f, 0.4f, 0.7f, 0.4f, 0.5f, 0.5f, 0.6f, 0.3f, 0.5f, 0.3f, 0.7f } },
        { "oscBTune",               { 0, 0, -12, 0, 12, 0, 12, 7, 12, -12, 19, 0 } },
        { "oscBFineTune",           { 0, 8, 0, 5, 0, 12, 0, 0, 0, 0, 0, 6 } },
        { "subOscShape",            { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "subOscLevel",            { 0, 0.25f, 0.6f, 0.2f, 0.1f, 0.5f, 0.15f, 0, 0.2f, 0.7f, 0, 0.15f } },
        { "envAttack",              { 0.005f, 0.003f, 0.002f, 0.8f, 0.001f, 0.002f, 0.005f, 0.001f, 0.002f, 0.05f, 0.002f, 0.6f } },
        { "envDecay",               { 0.15f, 0.2f, 0.12f, 0.5f, 0.18f, 0.2f, 0.4f, 0.12f, 0.22f, 0.3f, 0.6f, 0.5f } },
        { "envSustain",             { 0.8f, 0.85f, 0.7f, 0.9f, 0.05f, 0.85f, 0.6f, 0.1f, 0.4f, 0.95f, 0.3f, 0.8f } },
        { "envRelease",             { 0.3f, 0.25f, 0.12f, 2.5f, 0.15f, 0.15f, 0.45f, 0.1f, 0.18f, 0.4f, 0.7f, 3 } },
        { "filterCutoff",           { 18000, 14000, 1200, 3500, 5000, 700, 16000, 900, 1400, 600, 15000, 2500 } },
        { "filterResonance",        { 0.1f, 0.15f, 0.2f, 0.18f, 0.4f, 0.55f, 0.12f, 0.45f, 0.7f, 0.1f, 0.1f, 0.3f } },
        { "filterMode",             { 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0 } },
        { "lfo1Rate",               { 1, 5.5f, 1, 0.3f, 1, 4, 1, 1, 2.5f, 0.5f, 1, 0.18f } },
        { "lfo1Shape",              { 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0 } },
        { "lfo2Rate",               { 1, 1, 1, 0.2f, 1, 1, 1, 1, 1, 1, 1, 0.12f } },
        { "lfo2Shape",              { 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1 } },
        { "modDepthLfo1Cutoff",     { 0, x, x, 0.35f, x, 0.85f, x, x, 0.6f, 0.15f, x, 0.55f } },
        { "modDepthLfo1OscAPitch",  { 0, 0.04f, x, x, x, x, x, x, x, x, x, x } },
        { "modDepthLfo2OscBPitch",  { 0, x, x, x, x, x, x, x, x, x, x, x } },
        { "modDepthVelocityCutoff", { 0, 0.3f, 0.45f, x, 0.5f, x, 0.25f, 0.35f, 0.4f, x, 0.2f, x } },
        { "fxDriveAmt",             { x, 3, 6, x, x, 8, x, x, 7, 4, x, 5 } },
        { "fxDriveMix",             { 0, 0.15f, 0.2f, x, x, 0.3f, x, x, 0.25f, 0.1f, x, 0.2f } },
        { "fxDelayTime",            { x, x, x, 420, 300, x, 250, 180, x, x, 380, 600 } },
        { "fxDelayFeedback",        { x, x, x, 0.3f, 0.25f, x, 0.2f, 0.3f, x, x, 0.45f, 0.65f } },
        { "fxDelayMix",             { 0, 0, 0, 0.25f, 0.18f, 0, 0.12f, 0.2f, 0, 0, 0.3f, 0.45f } },
    };

    std::array<FactoryPreset, numPrograms> buildFactoryPresets()
    {
        std::array<FactoryPreset, numPrograms> presets;

        for (int p = 0; p < numPrograms; ++p)
        {
            // Each preset gets one pair per row that has a value in column p, in row order, so the
            // pairs are applied in the table's order.
            presets[(size_t) p].name = programNames[p];

            for (const auto& row : programRows)
                if (row.values[p] != absent)
                    presets[(size_t) p].values.push_back ({ row.parameterId, row.values[p] });
        }

        return presets;
    }

    /** Sets a parameter the way setValueNotifyingHost does, without opening a change gesture. */
    void setNormalised (juce::RangedAudioParameter& parameter, float normalised)
    {
        // setValue alone does not notify anyone. The next call tells the parameter's listeners,
        // the host among them, with the same normalised value.
        parameter.setValue (normalised);
        parameter.sendValueChangedMessageToListeners (normalised);
    }
} // namespace

int getNumFactoryPresets() noexcept { return numPrograms; }

const FactoryPreset& getFactoryPreset (int index)
{
    // This is built on the first call. C++ makes concurrent first calls wait for a single
    // initialisation.
    static const auto presets = buildFactoryPresets();
    // An index out of range is clamped, so -1 gives program 0 and 99 gives program 11.
    return presets[(size_t) juce::jlimit (0, numPrograms - 1, index)];
}

void applyPresetValues (juce::AudioProcessorValueTreeState& tree, const FactoryPreset& preset)
{
    // Every ranged parameter is reset first, so a parameter a program leaves out takes its default
    // and not whatever the previous program set.
    for (auto* p : tree.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            setNormalised (*ranged, ranged->getDefaultValue());

    for (const auto& pair : preset.values)
    {
        // A pair whose ID matches no parameter in the tree is skipped.
        if (auto* parameter = tree.getParameter (pair.parameterId))
        {
            const auto& range = parameter->getNormalisableRange();
            // The plain value is first snapped into the range, then normalised. For example, 1 in
            // a linear 0..2 range becomes 0.5.
            setNormalised (*parameter, range.convertTo0to1 (range.snapToLegalValue (pair.value)));
        }
    }
}
} // namespace fenro
