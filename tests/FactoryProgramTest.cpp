/*
 * Tests for the twelve factory programs. The first test scrambles every parameter and then selects
 * each program. Every parameter must then hold the program's table value, or its default where the
 * table gives none. The second test checks that out-of-range indices are clamped, that names out
 * of range are empty and that renaming has no effect. The third test listens to the processor
 * while a program loads. Parameter changes must reach the host with no gesture callbacks, and the
 * mod routes, their compiled version and custom LFO drawings must stay as they were.
 */
#include "StateTestHelpers.h"

#include <gtest/gtest.h>

#include <map>

using namespace fenro;
using namespace fenro::test;

namespace
{
    // Marks a table cell where expectedValues keeps the parameter's default. The check uses exact
    // float inequality, so the sentinel must never be a real program value.
    constexpr float no = -999.0f; // the program leaves this parameter at its default

    // One parameter ID with its value in each program. The value at index p belongs to program p,
    // so the twelve columns must match programNames and the loop bound of 12 in the first test.
    struct Row { const char* id; float values[12]; };

    // Every listed value of the twelve programs, column = program index.
    const Row programTable[] = {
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
        { "modDepthLfo1Cutoff",     { 0, no, no, 0.35f, no, 0.85f, no, no, 0.6f, 0.15f, no, 0.55f } },
        { "modDepthLfo1OscAPitch",  { 0, 0.04f, no, no, no, no, no, no, no, no, no, no } },
        { "modDepthLfo2OscBPitch",  { 0, no, no, no, no, no, no, no, no, no, no, no } },
        { "modDepthVelocityCutoff", { 0, 0.3f, 0.45f, no, 0.5f, no, 0.25f, 0.35f, 0.4f, no, 0.2f, no } },
        { "fxDriveAmt",             { no, 3, 6, no, no, 8, no, no, 7, 4, no, 5 } },
        { "fxDriveMix",             { 0, 0.15f, 0.2f, no, no, 0.3f, no, no, 0.25f, 0.1f, no, 0.2f } },
        { "fxDelayTime",            { no, no, no, 420, 300, no, 250, 180, no, no, 380, 600 } },
        { "fxDelayFeedback",        { no, no, no, 0.3f, 0.25f, no, 0.2f, 0.3f, no, no, 0.45f, 0.65f } },
        { "fxDelayMix",             { 0, 0, 0, 0.25f, 0.18f, 0, 0.12f, 0.2f, 0, 0, 0.3f, 0.45f } },
    };

    // Indexed by program number. The tests compare these against getProgramName, so the order must
    // follow the processor's program list.
    const char* const programNames[] = { "Init Saw", "Super Saw Lead", "Deep Bass", "Warm Pad", "Pluck", "Wobble Bass",
                                         "Bright Keys", "HP Stab", "Acid Lead", "Sub Drone Bass", "Glass Bells", "Echo Drift FX" };

    /** Expected plain value of every parameter after selecting program p. */
    std::map<juce::String, float> expectedValues (FenroSynthAudioProcessor& processor, int p)
    {
        // The map starts with the default of every ranged parameter, so a parameter missing from
        // programTable is expected to come back to its default.
        std::map<juce::String, float> expected;
        for (auto* parameter : rangedParameters (processor))
            expected[parameter->paramID] = defaultPlainValue (processor, parameter->paramID);
        // Table cells overwrite the defaults unless they are the sentinel. For example, program 0
        // has fxDriveAmt at no, so its default is expected, and fxDriveMix at 0, so 0 is expected.
        for (const auto& row : programTable)
            if (row.values[p] != no)
                expected[row.id] = row.values[p];
        return expected;
    }

    // Counts parameter-change and gesture-begin callbacks. audioProcessorChanged is overridden
    // empty only because the listener interface requires it.
    struct Counter : juce::AudioProcessorListener
    {
        int changes = 0, gestures = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    };
} // namespace

TEST (FactoryPrograms, EveryProgramSetsItsValuesAndDefaultsElsewhere)
{
    FenroSynthAudioProcessor processor;
    // A fixed seed makes the scrambled starting point the same on every run, so a failure can be
    // repeated.
    juce::Random random (99);

    for (int p = 0; p < 12; ++p)
    {
        // Scramble everything first: a program must yield the same complete sound from anywhere.
        for (auto* parameter : rangedParameters (processor))
            parameter->setValueNotifyingHost (random.nextFloat());

        // Selecting a program right after the scramble shows that it sets every parameter, rather
        // than relying on values left over from the program before.
        processor.setCurrentProgram (p);
        EXPECT_EQ (processor.getCurrentProgram(), p);
        EXPECT_EQ (processor.getProgramName (p), programNames[p]);

        // The tolerance grows with the value: 1e-5 × max(1, |wanted|). It is 0.18 for a cutoff of
        // 18000 and stays 1e-5 for values up to 1.
        for (const auto& [id, wanted] : expectedValues (processor, p))
            EXPECT_NEAR (plainValue (processor, id), wanted, 1.0e-5f * juce::jmax (1.0f, std::abs (wanted)))
                << programNames[p] << ": " << id;
    }
}

TEST (FactoryPrograms, IndicesAndNamesAreClamped)
{
    FenroSynthAudioProcessor processor;
    EXPECT_EQ (processor.getNumPrograms(), 12);

    // An index of -1 clamps to program 0, and that program is really applied: its filterCutoff of
    // 18000 is set.
    processor.setCurrentProgram (-1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_NEAR (plainValue (processor, "filterCutoff"), 18000.0f, 0.05f);

    // An index of 40 clamps to the last program, 11, whose fxDelayTime of 600 then holds.
    processor.setCurrentProgram (40);
    EXPECT_EQ (processor.getCurrentProgram(), 11);
    EXPECT_NEAR (plainValue (processor, "fxDelayTime"), 600.0f, 1.0e-3f);

    EXPECT_EQ (processor.getProgramName (12), "");
    EXPECT_EQ (processor.getProgramName (-1), "");
    EXPECT_EQ (processor.getProgramName (7), "HP Stab");

    // Factory names are fixed, so a rename leaves the old name in place.
    processor.changeProgramName (7, "Renamed");
    EXPECT_EQ (processor.getProgramName (7), "HP Stab");
}

TEST (FactoryPrograms, ChangesReachTheHostWithoutGesturesAndLeaveRoutesAndShapes)
{
    FenroSynthAudioProcessor processor;
    // One route is published so that the compiled version can be recorded. An unchanged version
    // later shows that loading a program did not republish the routes.
    processor.modRoutes = { { "LFO1", "PAN", 0.3f, true } };
    publishModRoutes (processor.compiledModRoutes, processor.modRoutes);
    processor.setCustomLfoPoints (4, { { 0.1f, 0.2f } });
    processor.setCustomLfoActive (4, true);
    const auto routeVersion = processor.compiledModRoutes.getVersion();

    Counter counter;
    processor.addListener (&counter);
    processor.setCurrentProgram (3);
    processor.removeListener (&counter);

    // Each parameter the program sets must notify the listener, via setValueNotifyingHost or an
    // equivalent.
    EXPECT_GE (counter.changes, 26);
    // Program loads must not appear to the host as user gestures.
    EXPECT_EQ (counter.gestures, 0);

    ASSERT_EQ (processor.modRoutes.size(), 1u);
    EXPECT_EQ (processor.modRoutes[0].depth, 0.3f);
    EXPECT_EQ (processor.compiledModRoutes.getVersion(), routeVersion);
    EXPECT_EQ (processor.getCustomLfoPoints (4), (std::vector<LfoPoint> { { 0.1f, 0.2f } }));
    EXPECT_TRUE (processor.isCustomLfoActive (4));
}
