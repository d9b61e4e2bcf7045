#include "AdsrEnvelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using fenro::AdsrEnvelope;
using fenro::EnvelopeSettings;

struct Trace
{
    std::vector<float> values;
    std::vector<int32_t> states; // the state after each sample
};

/** Runs `numSamples` samples and records the output and the state after each one. */
void run (AdsrEnvelope& env, int numSamples, Trace& trace)
{
    for (int i = 0; i < numSamples; ++i)
    {
        trace.values.push_back (env.adsrNextSample());
        trace.states.push_back (env.getState());
    }
}

/** Index of the first sample after which the envelope was in `state`, or -1. */
int firstIndexIn (const Trace& trace, int32_t state, int from = 0)
{
    for (size_t i = static_cast<size_t> (from); i < trace.states.size(); ++i)
        if (trace.states[i] == state)
            return static_cast<int> (i);
    return -1;
}

/** Segment lengths come from summing a single-precision step, so long segments may drift by a
    small fraction: one sample or 0.2 %, whichever is larger. */
double timingTolerance (double samples)
{
    return std::max (1.0, 0.002 * samples);
}

AdsrEnvelope makeEnvelope (double sampleRate, EnvelopeSettings settings)
{
    AdsrEnvelope env;
    env.setSampleRate (sampleRate);
    env.setParameters (settings);
    env.reset();
    env.noteOn();
    return env;
}
} // namespace

// A whole note at three rates: every segment lasts its time (to one sample), attack and decay are
// straight lines, release falls at full scale per release time and ends exactly at 0.
TEST (AdsrEnvelope, SegmentsTakeTheirTimesAndAreLinearAtEveryRate)
{
    struct Case
    {
        double sampleRate;
        EnvelopeSettings settings;
    };
    const Case cases[] = {
        { 44100.0, { 0.01f, 0.05f, 0.5f, 0.1f } },
        { 48000.0, { 0.01f, 0.05f, 0.5f, 0.1f } },
        { 96000.0, { 0.01f, 0.05f, 0.5f, 0.1f } },
        { 44100.0, { 0.3f, 0.02f, 0.25f, 1.5f } },
        { 48000.0, { 0.001f, 1.0f, 0.9f, 0.004f } },
        { 96000.0, { 0.123f, 0.077f, 0.05f, 0.3f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "rate " << c.sampleRate << " A " << c.settings.attack << " D "
                                         << c.settings.decay << " S " << c.settings.sustain << " R " << c.settings.release);
        const auto sr = c.sampleRate;
        const auto& s = c.settings;
        auto env = makeEnvelope (sr, s);

        const auto attackSamples = s.attack * sr;
        const auto decaySamples = s.decay * sr;
        const auto holdSamples = 1000;
        Trace trace;
        run (env, static_cast<int> (attackSamples + decaySamples) + 4 + holdSamples, trace);

        // Attack: reaches 1 after attack x rate samples, on the line i / (attack x rate).
        const auto peakIndex = firstIndexIn (trace, AdsrEnvelope::decay);
        ASSERT_GE (peakIndex, 0);
        EXPECT_NEAR (peakIndex + 1, attackSamples, timingTolerance (attackSamples));
        EXPECT_EQ (trace.values[static_cast<size_t> (peakIndex)], 1.0f);
        for (int i = 0; i < peakIndex; ++i)
        {
            EXPECT_NEAR (trace.values[static_cast<size_t> (i)], (i + 1) / attackSamples, 5e-4);
            EXPECT_GT (trace.values[static_cast<size_t> (i + 1)], trace.values[static_cast<size_t> (i)]);
        }

        // Decay: falls from 1 to the sustain level along a line in decay x rate samples.
        const auto sustainIndex = firstIndexIn (trace, AdsrEnvelope::sustain, peakIndex);
        ASSERT_GT (sustainIndex, peakIndex);
        EXPECT_NEAR (sustainIndex - peakIndex, decaySamples, timingTolerance (decaySamples));
        for (int i = peakIndex + 1; i < sustainIndex; ++i)
        {
            const auto expected = 1.0 - (1.0 - s.sustain) * (i - peakIndex) / decaySamples;
            EXPECT_NEAR (trace.values[static_cast<size_t> (i)], expected, 5e-4);
            EXPECT_LT (trace.values[static_cast<size_t> (i)], trace.values[static_cast<size_t> (i - 1)]);
        }

        // Sustain holds the level exactly.
        for (size_t i = static_cast<size_t> (sustainIndex); i < trace.values.size(); ++i)
            ASSERT_EQ (trace.values[i], s.sustain);

        // Release from the sustain level takes sustain x release seconds and ends exactly at 0.
        env.noteOff();
        Trace releaseTrace;
        const auto releaseSamples = s.sustain * s.release * sr;
        run (env, static_cast<int> (releaseSamples) + 100, releaseTrace);
        const auto idleIndex = firstIndexIn (releaseTrace, AdsrEnvelope::idle);
        ASSERT_GE (idleIndex, 0);
        EXPECT_NEAR (idleIndex + 1, releaseSamples, timingTolerance (releaseSamples));
        EXPECT_EQ (releaseTrace.values[static_cast<size_t> (idleIndex)], 0.0f);
        for (int i = 1; i <= idleIndex; ++i)
            EXPECT_LT (releaseTrace.values[static_cast<size_t> (i)], releaseTrace.values[static_cast<size_t> (i - 1)]);
        for (size_t i = static_cast<size_t> (idleIndex); i < releaseTrace.values.size(); ++i)
            ASSERT_EQ (releaseTrace.values[i], 0.0f);
        EXPECT_EQ (env.getValue(), 0.0f);
    }
}

// Zero-length segments last one sample; sustain 1 and sustain 0 end decay at once or end the note.
TEST (AdsrEnvelope, ZeroLengthSegmentsAndSustainExtremes)
{
    struct Case
    {
        const char* name;
        EnvelopeSettings settings;
        bool releaseAfterSustain;
        std::vector<float> expectedValues;
        std::vector<int32_t> expectedStates;
    };
    constexpr auto A = AdsrEnvelope::attack, D = AdsrEnvelope::decay, S = AdsrEnvelope::sustain,
                   R = AdsrEnvelope::release, I = AdsrEnvelope::idle;
    // At 1000 Hz a 0.004 s segment is 4 samples.
    const Case cases[] = {
        { "attack 0: 1 at once, decay on the next sample", { 0.0f, 0.004f, 0.0f, 0.0f }, false,
          { 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f }, { D, D, D, D, I, I } },
        { "decay 0 to sustain 0.5 in one sample", { 0.0f, 0.0f, 0.5f, 0.004f }, true,
          { 1.0f, 0.5f, 0.5f, 0.25f, 0.0f, 0.0f }, { D, S, S, R, I, I } },
        { "sustain 1: decay meets it at once", { 0.002f, 0.5f, 1.0f, 0.0f }, true,
          { 0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f }, { A, D, S, I, I, I } },
        { "negative times count as zero", { -1.0f, -1.0f, 0.25f, -1.0f }, true,
          { 1.0f, 0.25f, 0.25f, 0.0f, 0.0f, 0.0f }, { D, S, S, I, I, I } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto env = makeEnvelope (1000.0, c.settings);
        Trace trace;
        for (size_t i = 0; i < c.expectedValues.size(); ++i)
        {
            if (c.releaseAfterSustain && i == 3)
                env.noteOff();
            run (env, 1, trace);
        }
        for (size_t i = 0; i < c.expectedValues.size(); ++i)
        {
            EXPECT_FLOAT_EQ (trace.values[i], c.expectedValues[i]) << "sample " << i;
            EXPECT_EQ (trace.states[i], c.expectedStates[i]) << "sample " << i;
        }
    }
}

// What note-on and note-off do from every stage: release starts from the value reached, a note-on
// without a reset attacks from where the envelope stands, a reset attacks from silence.
TEST (AdsrEnvelope, RetriggerAndReleaseFromAnyStage)
{
    const EnvelopeSettings settings { 0.01f, 0.01f, 0.5f, 0.02f }; // at 1000 Hz: 10, 10 and 20 samples
    struct Case
    {
        const char* name;
        int samplesBefore;  // samples run after the first note-on
        bool noteOffFirst;  // note-off and two release samples before the event
        int event;          // 0 note-off, 1 note-on, 2 reset + note-on, 3 another note-off after 5 samples
        float expectedFirst;
        int expectedSamplesToEnd; // samples until idle (0 none) or until decay (for note-ons)
    };
    const Case cases[] = {
        { "note-off in attack releases from 0.4", 4, false, 0, 0.4f - 0.05f, 8 },
        { "note-off in decay releases from the value reached", 13, false, 0, 0.85f - 0.05f, 17 },
        { "note-off in sustain takes sustain x release", 50, false, 0, 0.45f, 10 },
        { "note-on in sustain attacks from 0.5", 50, false, 1, 0.6f, 5 },
        { "reset then note-on attacks from silence", 50, false, 2, 0.1f, 10 },
        { "note-on during release attacks from the value reached", 50, true, 1, 0.5f, 6 },
        { "note-off during release keeps releasing", 50, true, 3, 0.0f, 8 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto env = makeEnvelope (1000.0, settings);
        Trace before;
        run (env, c.samplesBefore, before);
        if (c.noteOffFirst)
        {
            env.noteOff();
            run (env, 2, before);
        }

        Trace after;
        switch (c.event)
        {
            case 0: env.noteOff(); break;
            case 1: env.noteOn(); break;
            case 2: env.reset(); env.noteOn(); break;
            case 3: run (env, 5, after); env.noteOff(); break;
        }
        if (c.event == 3)
        {
            const auto afterFive = after.values.back();
            run (env, 40, after);
            EXPECT_NEAR (after.values[5], afterFive - 0.05f, 1e-5); // the slope did not restart
            EXPECT_NEAR (firstIndexIn (after, AdsrEnvelope::idle) + 1, c.expectedSamplesToEnd, 1);
            continue;
        }

        run (env, 40, after);
        EXPECT_NEAR (after.values[0], c.expectedFirst, 1e-5);
        const auto target = c.event == 0 ? AdsrEnvelope::idle : AdsrEnvelope::decay;
        EXPECT_NEAR (firstIndexIn (after, target) + 1, c.expectedSamplesToEnd, 1);
    }

    // Note-off in idle does nothing.
    AdsrEnvelope idleEnvelope;
    idleEnvelope.noteOff();
    EXPECT_TRUE (idleEnvelope.isIdle());
    EXPECT_EQ (idleEnvelope.adsrNextSample(), 0.0f);
}

// New settings apply to a running envelope from its current value; a bad rate or non-finite
// settings leave a usable envelope.
TEST (AdsrEnvelope, SettingsChangesAndBadInput)
{
    auto env = makeEnvelope (1000.0, { 0.0f, 0.0f, 0.5f, 0.1f });
    Trace trace;
    run (env, 3, trace);
    ASSERT_EQ (env.getState(), AdsrEnvelope::sustain);

    // Sustain follows a new level at once; the value is not reset.
    env.setParameters ({ 0.0f, 0.0f, 0.7f, 0.1f });
    EXPECT_FLOAT_EQ (env.adsrNextSample(), 0.7f);

    // A release time change mid-release takes effect from the current value.
    env.noteOff();
    EXPECT_NEAR (env.adsrNextSample(), 0.69f, 1e-6);
    env.setParameters ({ 0.0f, 0.0f, 0.7f, 0.01f });
    EXPECT_NEAR (env.adsrNextSample(), 0.59f, 1e-6);

    // A rate that is not above 0 means 44100 Hz.
    for (const double badRate : { 0.0, -48000.0 })
    {
        AdsrEnvelope e;
        e.setSampleRate (badRate);
        e.setParameters ({ 0.01f, 0.01f, 0.5f, 0.01f });
        EXPECT_EQ (e.getSampleRate(), 44100.0);
        EXPECT_FLOAT_EQ (e.getAttackStep(), 1.0f / 441.0f);
    }

    // Non-finite settings fall back to the defaults rather than leaving NaN steps.
    AdsrEnvelope nanEnvelope;
    nanEnvelope.setSampleRate (1000.0);
    nanEnvelope.setParameters ({ NAN, INFINITY, NAN, -INFINITY });
    EXPECT_FLOAT_EQ (nanEnvelope.getAttackStep(), 1.0f / 5.0f);
    EXPECT_FLOAT_EQ (nanEnvelope.getDecayStep(), 0.2f / 150.0f);
    EXPECT_FLOAT_EQ (nanEnvelope.getReleaseStep(), 1.0f / 300.0f);
    nanEnvelope.noteOn();
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE (std::isfinite (nanEnvelope.adsrNextSample()));
    EXPECT_EQ (nanEnvelope.getState(), AdsrEnvelope::sustain);
    EXPECT_FLOAT_EQ (nanEnvelope.getValue(), 0.8f);
}
