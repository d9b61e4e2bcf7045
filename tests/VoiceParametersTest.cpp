// The voice-parameter block as the per-block snapshot fills it from the parameters.
#include "FenroSynthAudioProcessor.h"
#include "LFO.h"
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

using fenro::FenroSynthAudioProcessor;
using fenro::VoiceParameters;

using fenro::testing::FakePlayHead;
using fenro::testing::setPlain;

namespace
{
double plainFloat (float raw) { return raw; }
double plainInt (float raw) { return static_cast<int> (raw); }
double plainBool (float raw) { return raw >= 0.5f ? 1.0 : 0.0; }
} // namespace

// One row per parameter the snapshot reads: the value set, where it lands and how it converts
// (a float is copied, an int or choice truncated, a bool on at 0.5).
TEST (VoiceParameters, SnapshotMapsEveryParameter)
{
    using Field = std::function<double (const VoiceParameters&)>;
    using Convert = double (*) (float);
    // One checked mapping: the parameter id, the plain value written to it, a reader that pulls
    // the matching member out of the snapshot, and the conversion that turns the stored raw value
    // into what that member must hold.
    struct Row
    {
        juce::String id;
        float plain;
        Field field;
        Convert convert;
    };

    std::vector<Row> rows;
    const char* letters[] = { "A", "B", "C" };
    for (int i = 0; i < 3; ++i)
    {
        // Picks oscA, oscB or oscC by the captured index. It returns a reference into the snapshot
        // passed in, so it is valid only while that snapshot lives, which holds because rows are
        // read against processor.voiceParameters.
        const auto osc = [i] (const VoiceParameters& v) -> const fenro::OscillatorSettings& { return i == 0 ? v.oscA : (i == 1 ? v.oscB : v.oscC); };
        const juce::String id = juce::String ("osc") + letters[i];
        // Scaling every value by the oscillator index gives each oscillator different numbers, so
        // a field read from the wrong oscillator fails. For example, Shape is 2, 1 and 0 and Tune
        // is 5, -4 and -13 for A, B and C.
        const float k = static_cast<float> (i);
        rows.push_back ({ id + "Shape", 2.0f - k, [osc] (auto& v) { return osc (v).shape; }, plainInt });
        rows.push_back ({ id + "Level", 0.3f + 0.1f * k, [osc] (auto& v) { return osc (v).level; }, plainFloat });
        rows.push_back ({ id + "Octave", k - 2.0f, [osc] (auto& v) { return osc (v).octave; }, plainInt });
        rows.push_back ({ id + "Tune", 5.0f - 9.0f * k, [osc] (auto& v) { return osc (v).semitones; }, plainInt });
        rows.push_back ({ id + "FineTune", 12.5f - 30.0f * k, [osc] (auto& v) { return osc (v).fineCents; }, plainFloat });
        rows.push_back ({ id + "Wavetable", 7.0f + 5.0f * k, [osc] (auto& v) { return osc (v).wavetableIndex; }, plainInt });
        rows.push_back ({ id + "WtPos", 0.25f + 0.2f * k, [osc] (auto& v) { return osc (v).wtPos; }, plainFloat });
        rows.push_back ({ id + "WarpMode", 3.0f + k, [osc] (auto& v) { return osc (v).warpMode; }, plainInt });
        rows.push_back ({ id + "WarpAmt", 0.6f - 0.2f * k, [osc] (auto& v) { return osc (v).warpAmount; }, plainFloat });
    }

    // Rows may repeat an id with the same value. Setting it twice is harmless and lets one
    // parameter be checked against two snapshot fields.
    const auto add = [&rows] (const juce::String& id, float plain, Field field, Convert convert) { rows.push_back ({ id, plain, std::move (field), convert }); };
    add ("oscAFmAmt", 0.4f, [] (auto& v) { return v.oscAFmAmount; }, plainFloat);
    add ("subOscLevel", 0.7f, [] (auto& v) { return v.subLevel; }, plainFloat);
    add ("noiseLevel", 0.2f, [] (auto& v) { return v.noiseLevel; }, plainFloat);
    add ("captureEnabled", 1.0f, [] (auto& v) { return v.captureEnabled; }, plainBool);
    add ("captureLevel", 0.9f, [] (auto& v) { return v.captureLevel; }, plainFloat);
    add ("envAttack", 0.02f, [] (auto& v) { return v.ampEnvelopeSettings.attack; }, plainFloat);
    add ("envDecay", 0.3f, [] (auto& v) { return v.ampEnvelopeSettings.decay; }, plainFloat);
    add ("envSustain", 0.4f, [] (auto& v) { return v.ampEnvelopeSettings.sustain; }, plainFloat);
    add ("envRelease", 1.2f, [] (auto& v) { return v.ampEnvelopeSettings.release; }, plainFloat);
    add ("filterCutoff", 800.0f, [] (auto& v) { return v.filterCutoff; }, plainFloat);
    // filterCutoff, filterResonance and filterMode are each expected both in a flat field and in
    // the filter1 block.
    add ("filterCutoff", 800.0f, [] (auto& v) { return v.filter1.cutoff; }, plainFloat);
    add ("filterResonance", 0.6f, [] (auto& v) { return v.filterResonance; }, plainFloat);
    add ("filterResonance", 0.6f, [] (auto& v) { return v.filter1.resonance; }, plainFloat);
    add ("filterMode", 2.0f, [] (auto& v) { return v.filterMode; }, plainInt);
    add ("filterMode", 2.0f, [] (auto& v) { return v.filter1.mode; }, plainInt);
    add ("filter1Slope", 1.0f, [] (auto& v) { return v.filter1.slope; }, plainInt);
    add ("filter1Drive", 0.3f, [] (auto& v) { return v.filter1.drive; }, plainFloat);
    add ("filter1Mix", 0.7f, [] (auto& v) { return v.filter1.mix; }, plainFloat);
    add ("filter1Keytrack", 0.5f, [] (auto& v) { return v.filter1.keytrack; }, plainFloat);
    add ("filter2Enabled", 1.0f, [] (auto& v) { return v.filter2.enabled; }, plainBool);
    add ("filter2Mode", 3.0f, [] (auto& v) { return v.filter2.mode; }, plainInt);
    add ("filter2Slope", 1.0f, [] (auto& v) { return v.filter2.slope; }, plainInt);
    add ("filter2Cutoff", 3000.0f, [] (auto& v) { return v.filter2.cutoff; }, plainFloat);
    add ("filter2Resonance", 0.45f, [] (auto& v) { return v.filter2.resonance; }, plainFloat);
    add ("filter2Drive", 0.15f, [] (auto& v) { return v.filter2.drive; }, plainFloat);
    add ("filter2Mix", 0.35f, [] (auto& v) { return v.filter2.mix; }, plainFloat);
    add ("filter2Keytrack", 0.85f, [] (auto& v) { return v.filter2.keytrack; }, plainFloat);
    add ("filterRouting", 1.0f, [] (auto& v) { return v.filterRouting; }, plainInt);

    // The order here is the modDepths index order: depthIds[k] must land in modDepths[k].
    const char* depthIds[] = { "modDepthLfo1Cutoff", "modDepthLfo1OscAPitch", "modDepthLfo2OscBPitch",
                               "modDepthVelocityCutoff", "modDepthLfo1OscAWtPos", "modDepthLfo2OscBWtPos",
                               "modDepthEnv2OscAWtPos", "modDepthEnv2Cutoff", "modDepthLfo2Cutoff" };
    // The bound 9 matches the length of depthIds. The values run from -0.35 to 0.45 in steps of
    // 0.1, so every index gets a distinct value and both signs are covered.
    for (size_t k = 0; k < 9; ++k)
        add (depthIds[k], 0.1f * static_cast<float> (k) - 0.35f, [k] (auto& v) { return v.modDepths[k]; }, plainFloat);

    for (size_t m = 0; m < 3; ++m)
    {
        // Parameter prefixes env2, env3 and env4 fill modEnvelopes[0], [1] and [2], hence m + 2.
        const juce::String id = "env" + juce::String (m + 2);
        const float k = static_cast<float> (m);
        add (id + "Attack", 0.01f + 0.1f * k, [m] (auto& v) { return v.modEnvelopes[m].attack; }, plainFloat);
        add (id + "Decay", 0.5f + k, [m] (auto& v) { return v.modEnvelopes[m].decay; }, plainFloat);
        add (id + "Sustain", 0.1f + 0.3f * k, [m] (auto& v) { return v.modEnvelopes[m].sustain; }, plainFloat);
        add (id + "Release", 2.0f - 0.5f * k, [m] (auto& v) { return v.modEnvelopes[m].release; }, plainFloat);
    }

    add ("unisonCount", 7.0f, [] (auto& v) { return v.unisonCount; }, plainInt);
    add ("unisonDetune", 33.0f, [] (auto& v) { return v.unisonDetune; }, plainFloat);
    add ("unisonWidth", 0.8f, [] (auto& v) { return v.unisonWidth; }, plainFloat);
    add ("voicePortamento", 0.5f, [] (auto& v) { return v.portamento; }, plainFloat);
    add ("voiceLegato", 1.0f, [] (auto& v) { return v.legato; }, plainBool);

    // Every row is written before a single snapshot is taken, so the checks below see all values
    // in force at once.
    FenroSynthAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    for (const auto& row : rows)
        setPlain (processor, row.id, row.plain);
    processor.snapshotVoiceParameters();

    const auto& block = processor.voiceParameters;
    for (const auto& row : rows)
    {
        // The comparison uses the stored raw value rather than the plain one, since a parameter's
        // range may snap the value. The ASSERT tolerance of 1% plus 0.002 accepts 792 to 808 for a
        // plain value of 800; anything further off means the row is not testing the value it
        // claims.
        const float raw = processor.apvts.getRawParameterValue (row.id)->load();
        ASSERT_NEAR (raw, row.plain, std::abs (row.plain) * 0.01 + 0.002) << row.id << ": the value set is not the value tested";
        EXPECT_EQ (row.field (block), row.convert (raw)) << row.id;
    }

    // No row sets these, yet the snapshot is expected to turn them on for every oscillator and for
    // filter1.
    EXPECT_TRUE (block.oscA.useWavetable && block.oscB.useWavetable && block.oscC.useWavetable);
    EXPECT_TRUE (block.filter1.enabled);
    EXPECT_EQ (block.basicShapes, processor.basicShapes);
    EXPECT_EQ (block.wavetableBank, processor.wavetableBank);
    // The capture analysis and the route table are checked by address, so the block must refer to
    // the processor's own objects.
    EXPECT_EQ (block.captureAnalysis, &processor.captureAnalysis);
    EXPECT_EQ (block.routeTable, &processor.compiledModRoutes);
    // getLfo is numbered from 1, while the lfos array is indexed from 0.
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ (block.lfos[static_cast<size_t> (n - 1)], processor.getLfo (n));
    for (size_t k = 0; k < 8; ++k)
        EXPECT_EQ (block.macros[k], &processor.macros[k]);
}

TEST (VoiceParameters, SnapshotEdgeCases)
{
    FenroSynthAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    const auto& block = processor.voiceParameters;
    // Writes one parameter and retakes the snapshot on the same processor, so settings from
    // earlier steps stay in force.
    const auto snapshot = [&] (const juce::String& id, float plain)
    {
        setPlain (processor, id, plain);
        processor.snapshotVoiceParameters();
    };

    // Sub shape: Sine is basic shape 0, Square basic shape 2, never the saw.
    snapshot ("subOscShape", 0.0f);
    EXPECT_EQ (block.subShapeIndex, 0);
    snapshot ("subOscShape", 1.0f);
    EXPECT_EQ (block.subShapeIndex, 2);

    snapshot ("captureMode", 0.0f);
    EXPECT_FALSE (block.captureGranular);
    snapshot ("captureMode", 1.0f);
    EXPECT_TRUE (block.captureGranular);

    snapshot ("filter2Enabled", 0.0f);
    EXPECT_FALSE (block.filter2.enabled);
    EXPECT_TRUE (block.filter1.enabled);

    // macro3 drives macros[2], and the snapshot pushes the parameter value into that macro.
    snapshot ("macro3", 0.6f);
    EXPECT_NEAR (processor.macros[2].getValue(), 0.6f, 1e-6f);

    // Phase offsets: 1.0 wraps to 0, 0.25 stays.
    snapshot ("lfo1Phase", 1.0f);
    // EXPECT_EQ is exact here because a wrapped offset must come back as exactly 0.
    EXPECT_EQ (processor.getLfo (1)->getPhaseOffset(), 0.0f);
    snapshot ("lfo7Phase", 0.25f);
    EXPECT_FLOAT_EQ (processor.getLfo (7)->getPhaseOffset(), 0.25f);
    snapshot ("lfo5Shape", 4.0f);
    EXPECT_EQ (processor.getLfo (5)->getShape(), 4);

    // Tempo-synced rates: 120 bpm without a play head or with a tempo of 0; clamped to 0.01..50.
    struct Case
    {
        const char* name;
        bool withPlayHead;
        double bpm;
        int lfo;
        int division; // sync choice: 1 "8/1" .. 7 "1/4" .. 13 "1/32"
        float expectedHz;
    };
    // At 120 bpm a quarter note lasts 0.5 s, giving 2 Hz; 8/1 spans 32 beats or 16 s, giving
    // 0.0625 Hz; a quarter at 90 bpm gives 1.5 Hz; 1/32 at 999 bpm would be 999 / 60 * 8 = 133.2
    // Hz, which is clamped to 50.
    const Case cases[] = {
        { "no play head, 1/4", false, 0.0, 1, 7, 2.0f },
        { "no play head, 8/1", false, 0.0, 2, 1, 0.0625f },
        { "tempo 0 counts as 120, 1/4", true, 0.0, 3, 7, 2.0f },
        { "tempo 90, 1/4", true, 90.0, 4, 7, 1.5f },
        { "fast division at a high tempo stops at 50 Hz", true, 999.0, 6, 13, 50.0f },
    };
    // The same play head is reused for every case, and only its bpm changes.
    FakePlayHead head;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        head.bpm = c.bpm;
        // Each case uses a different LFO, so a sync division left set by an earlier case cannot
        // affect the rate checked here.
        processor.setPlayHead (c.withPlayHead ? &head : nullptr);
        setPlain (processor, "lfo" + juce::String (c.lfo) + "Sync", static_cast<float> (c.division));
        processor.snapshotVoiceParameters();
        EXPECT_FLOAT_EQ (processor.getLfo (c.lfo)->getRate(), c.expectedHz);
    }
    // The play head is detached so that the unsynced check below does not depend on a tempo.
    processor.setPlayHead (nullptr);

    // The unsynced rate at its lower end stays within 0.01 Hz.
    setPlain (processor, "lfo8Sync", 0.0f);
    snapshot ("lfo8Rate", 0.01f);
    EXPECT_FLOAT_EQ (processor.getLfo (8)->getRate(), 0.01f);
}
