// The twelve factory preset files in presets/: exactly what the compiled-in programs make, listed
// by the preset manager as factory presets, loading the program's sound, and tagged honestly.

#include "FactoryPreset.h"
#include "FactoryPresetFiles.h"
#include "PresetManager.h"
#include "PresetTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace fenro;
using namespace fenro::test;
using fenro::testing::setPlain;

namespace
{
    // The committed presets folder in the source tree, located through the FENRO_SOURCE_DIR macro.
    juce::File committedPresetFolder()
    {
        return juce::File (FENRO_SOURCE_DIR).getChildFile ("presets");
    }

    // File names of the .fenro files at the top level only, without subfolders, gathered in a set
    // so that order does not matter.
    std::set<juce::String> presetFileNamesIn (const juce::File& folder)
    {
        std::set<juce::String> names;
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.fenro"))
            names.insert (file.getFileName());
        return names;
    }

    /** The plain value of every ranged parameter, by ID. */
    std::map<juce::String, float> plainValues (FenroSynthAudioProcessor& processor)
    {
        std::map<juce::String, float> values;
        // Keyed by ID, so two such maps compare parameter by parameter with exact float equality.
        for (auto* parameter : rangedParameters (processor))
            values[parameter->paramID] = plainValue (processor, parameter->paramID);
        return values;
    }

    /** Holds middle C (velocity 100) for one second at 48 kHz and returns the RMS of both
        channels over the loudest 50 ms, or -1 when a sample is not finite. */
    double loudestRmsOfOneHeldSecond (FenroSynthAudioProcessor& processor)
    {
        // 480 samples at 48 kHz is 10 ms, 100 blocks make one second, and a window of 5 blocks
        // spans 50 ms.
        constexpr int blockSize = 480, blocks = 100, blocksPerWindow = 5; // 10 ms blocks
        processor.prepareToPlay (48000.0, blockSize);
        juce::AudioBuffer<float> buffer (2, blockSize);
        std::vector<double> blockSums;

        for (int block = 0; block < blocks; ++block)
        {
            juce::MidiBuffer midi;
            // The note starts at sample 0 of the first block and is never released, so every block
            // plays it held.
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            // Cleared before each block so that no earlier samples carry into this block's sum.
            buffer.clear();
            processor.processBlock (buffer, midi);

            double sum = 0.0;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                {
                    const double s = buffer.getSample (ch, i);
                    // Any NaN or infinity ends the measurement at once with -1, which then fails
                    // the caller's audibility check.
                    if (! std::isfinite (s))
                        return -1.0;
                    sum += s * s;
                }
            // Per-block sum of squares over both channels; the windows below are built from these
            // sums.
            blockSums.push_back (sum);
        }
        processor.releaseResources();

        double loudest = 0.0;
        // Slides a window of 5 consecutive blocks over the 100, which gives 96 windows, and keeps
        // the largest energy.
        for (size_t first = 0; first + blocksPerWindow <= blockSums.size(); ++first)
        {
            double sum = 0.0;
            for (size_t b = first; b < first + blocksPerWindow; ++b)
                sum += blockSums[b];
            loudest = std::max (loudest, sum);
        }
        // RMS over the window's 2 x 5 x 480 = 4800 samples. For example, a window energy of 4.32
        // gives sqrt(4.32 / 4800) = 0.03.
        return std::sqrt (loudest / (2.0 * blocksPerWindow * blockSize));
    }
} // namespace

TEST (FactoryPresetFiles, CommittedFilesAreExactlyWhatTheProgramsMake)
{
    // One file for each factory program, holding its file name and the text the programs make now.
    const auto files = makeFactoryPresetFiles();
    ASSERT_EQ ((int) files.size(), getNumFactoryPresets());

    std::set<juce::String> expectedNames;
    for (const auto& file : files)
    {
        SCOPED_TRACE (file.fileName);
        expectedNames.insert (file.fileName);
        // The files are compared as raw bytes, so any change in formatting, order or values fails
        // with a hint to regenerate them.
        const auto committed = fileBytes (committedPresetFolder().getChildFile (file.fileName));
        EXPECT_TRUE (committed == file.text.toStdString())
            << "a program changed: run cmake --build build --target fenro_regenerate_assets";
    }

    // The folder must hold exactly those names, so a renamed or dropped program leaves no stale
    // file behind.
    EXPECT_EQ (presetFileNamesIn (committedPresetFolder()), expectedNames) << "no stray or missing preset files";
}

TEST (FactoryPresetFiles, ManagerListsExactlyTheTwelveAsFactoryPresets)
{
    TemporaryHome home;
    FenroSynthAudioProcessor processor;
    // Given the committed folder, the manager lists those files, and their count must equal the
    // program count.
    PresetManager manager (processor, committedPresetFolder());

    std::map<juce::String, int> programByName;
    // Maps each program name to its index, to look up the tags expected for each listed preset.
    for (int i = 0; i < getNumFactoryPresets(); ++i)
        programByName[getFactoryPreset (i).name] = i;

    ASSERT_EQ ((int) manager.presets.size(), getNumFactoryPresets());
    std::set<juce::String> listed;
    for (const auto& preset : manager.presets)
    {
        SCOPED_TRACE (preset.name);
        // Each listed name must be a program's name. The ASSERT stops before operator[] below
        // would insert a missing name into the map.
        ASSERT_EQ (programByName.count (preset.name), 1u);
        listed.insert (preset.name);
        EXPECT_TRUE (preset.isFactory);
        EXPECT_EQ (preset.author, "FENRO Audio");
        EXPECT_FALSE (preset.favourite);
        EXPECT_EQ (preset.tags, getFactoryPresetTags (programByName[preset.name]));
        // Every program carries two or three tags.
        EXPECT_GE (preset.tags.size(), 2);
        EXPECT_LE (preset.tags.size(), 3);
    }
    // Each program name was listed.
    EXPECT_EQ (listed.size(), programByName.size());
}

TEST (FactoryPresetFiles, EachLoadsItsProgramsSoundAndPlaysAudibly)
{
    TemporaryHome home;
    FenroSynthAudioProcessor processor;
    PresetManager manager (processor, committedPresetFolder());
    ASSERT_EQ ((int) manager.presets.size(), getNumFactoryPresets());

    for (const auto& preset : manager.presets)
    {
        SCOPED_TRACE (preset.name);
        // A linear search for the program with this name; program stays -1 if none matches.
        int program = -1;
        for (int i = 0; i < getNumFactoryPresets(); ++i)
            if (preset.name == getFactoryPreset (i).name)
                program = i;
        ASSERT_GE (program, 0);

        FenroSynthAudioProcessor reference;
        // The reference holds the program's values set directly, for comparison with the loaded
        // preset.
        reference.setCurrentProgram (program);

        // Start somewhere else entirely: another program with a few values moved.
        processor.setCurrentProgram ((program + 5) % getNumFactoryPresets());
        // Starting from program (program + 5) mod the count means that, for example, program 9 of
        // 12 starts from program 2. Two values are also moved, so the load must change them back.
        setPlain (processor, "oscCLevel", 0.8f);
        setPlain (processor, "unisonCount", 4.0f);

        ASSERT_TRUE (manager.loadPreset (preset.file));
        // Loading the file must also select the file's program number.
        EXPECT_EQ (processor.getCurrentProgram(), program);
        // Every ranged parameter must equal the directly set program, not only the two that were
        // moved.
        EXPECT_EQ (plainValues (processor), plainValues (reference));

        const auto rms = loudestRmsOfOneHeldSecond (processor);
        // 0.03 is about -30 dBFS, since 20 log10(0.03) is about -30.5. The upper check of 1.0
        // catches a level that runs away.
        EXPECT_GT (rms, 0.03) << "audible: above -30 dBFS at its loudest";
        EXPECT_LT (rms, 1.0) << "and not running away";
    }
}

// Each tag is a predicate on a program's plain values, and a program passes only if every tag it
// carries holds.
TEST (FactoryPresetFiles, TagsSayWhatTheProgramsDo)
{
    using Values = std::map<juce::String, float>;
    // What each tag promises, read from the program's parameter values.
    const std::map<juce::String, std::function<bool (const Values&)>> meaning = {
        { "Init",     [] (const Values& v) { return v.at ("oscBLevel") == 0 && v.at ("fxDriveMix") == 0 && v.at ("fxDelayMix") == 0; } },
        { "Saw",      [] (const Values& v) { return v.at ("oscAShape") == 1 && (v.at ("oscBLevel") == 0 || v.at ("oscBShape") == 1); } },
        { "Lead",     [] (const Values& v) { return v.at ("envAttack") <= 0.005f && v.at ("envSustain") >= 0.4f && v.at ("oscAShape") == 1; } },
        { "Detuned",  [] (const Values& v) { return std::abs (v.at ("oscAFineTune") - v.at ("oscBFineTune")) >= 5; } },
        { "Bass",     [] (const Values& v) { return v.at ("filterCutoff") <= 1500 && v.at ("subOscLevel") >= 0.5f; } },
        { "Dark",     [] (const Values& v) { return v.at ("filterCutoff") <= 1500; } },
        { "Driven",   [] (const Values& v) { return v.at ("fxDriveMix") >= 0.15f && v.at ("fxDriveAmt") >= 3; } },
        { "Pad",      [] (const Values& v) { return v.at ("envAttack") >= 0.5f && v.at ("envRelease") >= 2; } },
        { "Warm",     [] (const Values& v) { return v.at ("filterCutoff") <= 5000 && v.at ("filterResonance") <= 0.3f; } },
        { "Slow",     [] (const Values& v) { return v.at ("envAttack") >= 0.5f; } },
        { "Pluck",    [] (const Values& v) { return v.at ("envDecay") <= 0.25f && v.at ("envSustain") <= 0.1f; } },
        { "Short",    [] (const Values& v) { return v.at ("envDecay") <= 0.25f && v.at ("envSustain") <= 0.1f && v.at ("envRelease") <= 0.2f; } },
        { "Wobble",   [] (const Values& v) { return v.at ("modDepthLfo1Cutoff") >= 0.5f && v.at ("lfo1Rate") >= 2; } },
        { "Keys",     [] (const Values& v) { return v.at ("envAttack") <= 0.01f && v.at ("envDecay") >= 0.3f && v.at ("envSustain") <= 0.7f; } },
        { "Bright",   [] (const Values& v) { return v.at ("filterCutoff") >= 10000; } },
        { "Stab",     [] (const Values& v) { return v.at ("envAttack") <= 0.005f && v.at ("envSustain") <= 0.1f; } },
        { "Thin",     [] (const Values& v) { return v.at ("filterMode") == 1; } },
        { "Acid",     [] (const Values& v) { return v.at ("filterResonance") >= 0.6f && v.at ("modDepthLfo1Cutoff") > 0; } },
        { "Resonant", [] (const Values& v) { return v.at ("filterResonance") >= 0.5f; } },
        { "Sub",      [] (const Values& v) { return v.at ("subOscLevel") >= 0.5f; } },
        { "Drone",    [] (const Values& v) { return v.at ("envSustain") >= 0.9f && v.at ("envAttack") >= 0.02f; } },
        { "Bell",     [] (const Values& v) { return std::fmod (v.at ("oscBTune"), 12.0f) != 0 && v.at ("envDecay") >= 0.5f && v.at ("envSustain") <= 0.3f; } },
        { "Echo",     [] (const Values& v) { return v.at ("fxDelayMix") >= 0.25f; } },
        { "Ambient",  [] (const Values& v) { return v.at ("envRelease") >= 2 && v.at ("fxDelayMix") >= 0.3f && v.at ("fxDelayFeedback") >= 0.5f; } },
        { "FX",       [] (const Values& v) { return v.at ("fxDelayFeedback") >= 0.5f && v.at ("fxDelayMix") >= 0.4f; } },
    };

    // Each program runs on a fresh processor, so no value carries over from the program before.
    for (int program = 0; program < getNumFactoryPresets(); ++program)
    {
        FenroSynthAudioProcessor processor;
        processor.setCurrentProgram (program);
        const auto values = plainValues (processor);

        for (const auto& tag : getFactoryPresetTags (program))
        {
            SCOPED_TRACE (juce::String (getFactoryPreset (program).name) + " / " + tag);
            // A tag with no entry in meaning fails the program, and the ASSERT also keeps
            // meaning.at from throwing.
            ASSERT_EQ (meaning.count (tag), 1u) << "every tag says what it means";
            // The predicates read values through at, so a parameter ID the map lacks throws and
            // fails the test instead of reading as zero.
            EXPECT_TRUE (meaning.at (tag) (values));
        }
    }
}
