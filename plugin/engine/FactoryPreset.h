#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace fenro
{
/** One (parameter ID, plain value) pair of a compiled-in program. */
struct FactoryPresetValue
{
    /** A parameter ID of the parameter layout; static text. */
    const char* parameterId = nullptr;
    /** The plain value in the parameter's own units (item index for choices). */
    float value = 0.0f;
};

/**
    One of the twelve compiled-in programs a plug-in host can select by index.
    The records are built once, on first use, and never change afterwards; every processor
    instance shares them. Selecting a program first returns every parameter to its default and
    then applies `values` in order, so a program always yields the same complete sound.
*/
struct FactoryPreset
{
    /** The program name shown by the host; static text. */
    const char* name = nullptr;
    /** The pairs in the order in which they are applied. */
    std::vector<FactoryPresetValue> values;
};

/** The number of compiled-in programs: 12. Any thread. */
int getNumFactoryPresets() noexcept;

/** The program at `index` clamped to 0..11 (a negative index gives program 0). Any thread. */
const FactoryPreset& getFactoryPreset (int index);

/** Returns every ranged parameter of the tree's processor to its default and then applies the
    program's pairs in order (pairs naming no parameter are skipped). Each change reaches the host
    as a value change without a gesture. Thread: whichever thread the host changes programs from. */
void applyPresetValues (juce::AudioProcessorValueTreeState& tree, const FactoryPreset& preset);
} // namespace fenro
