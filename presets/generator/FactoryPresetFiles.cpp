#include "FactoryPresetFiles.h"

#include "FactoryPreset.h"
#include "FenroSynthAudioProcessor.h"
#include "PresetFile.h"

#include <iterator>

namespace fenro
{
namespace
{
    // What each program sounds like, read from its values: the kind of sound first, then what
    // stands out (open or closed filter, drive, detune, long envelopes, a loud delay).
    const char* const programTags[][3] = {
        { "Init", "Saw", nullptr },             // one plain saw, filter wide open, no effects
        { "Lead", "Saw", "Detuned" },           // two saws -8/+8 cents, vibrato, light drive
        { "Bass", "Dark", "Driven" },           // saw + square an octave down, sub, 1.2 kHz, drive
        { "Pad", "Warm", "Slow" },              // detuned saws, 0.8 s attack, 2.5 s release, 3.5 kHz
        { "Pluck", "Short" },                   // 0.18 s decay to almost no sustain
        { "Bass", "Wobble", "Driven" },         // 4 Hz LFO deep on a resonant 700 Hz filter, drive
        { "Keys", "Bright" },                   // sine + saw an octave up, 16 kHz, keyboard envelope
        { "Stab", "Short", "Thin" },            // two squares a fifth apart, high-pass at 900 Hz
        { "Lead", "Acid", "Resonant" },         // resonance 0.7 at 1.4 kHz swept by an LFO, drive
        { "Bass", "Sub", "Drone" },             // sines and a loud sub, sustain 0.95, 600 Hz
        { "Bell", "Bright", "Echo" },           // sine + square 19 semitones up, long decay, delay
        { "FX", "Ambient", "Echo" },            // slow swells and a 600 ms delay at 0.65 feedback
    };

    static_assert (std::size (programTags) == 12, "one row of tags per compiled-in program");

    const char* const factoryAuthor = "FENRO Audio";
} // namespace

juce::StringArray getFactoryPresetTags (int programIndex)
{
    juce::StringArray tags;
    if (juce::isPositiveAndBelow (programIndex, (int) std::size (programTags)))
        for (const auto* tag : programTags[programIndex])
            if (tag != nullptr)
                tags.add (tag);
    return tags;
}

std::vector<FactoryPresetFile> makeFactoryPresetFiles()
{
    std::vector<FactoryPresetFile> files;

    for (int index = 0; index < getNumFactoryPresets(); ++index)
    {
        FenroSynthAudioProcessor processor;
        processor.setCurrentProgram (index);

        juce::MemoryBlock state;
        processor.getStateInformation (state);

        const juce::String name (getFactoryPreset (index).name);
        files.push_back ({ index, juce::File::createLegalFileName (name) + ".fenro",
                           formatPresetText (name, factoryAuthor, getFactoryPresetTags (index), false,
                                             juce::Base64::toBase64 (state.getData(), state.getSize())) });
    }

    return files;
}
} // namespace fenro
