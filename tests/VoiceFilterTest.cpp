#include "FilterTestSignals.h"
#include "VoiceFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
using fenro::FilterSettings;
using fenro::StateVariableFilter;
using fenro::svfMagnitudeAt;
using fenro::VoiceFilter;

FilterSettings makeSettings (int mode, int slope, float cutoff, float resonance, float drive = 0.0f,
                             float mix = 1.0f, float keytrack = 0.0f, bool enabled = true)
{
    FilterSettings s;
    s.enabled = enabled;
    s.mode = mode;
    s.slope = slope;
    s.cutoff = cutoff;
    s.resonance = resonance;
    s.drive = drive;
    s.mix = mix;
    s.keytrack = keytrack;
    return s;
}

FilterSettings off()
{
    return makeSettings (0, 0, 1000.0f, 0.0f, 0.0f, 1.0f, 0.0f, false);
}

/** A voice filter at a rate with the given settings, as a note starts with it. */
VoiceFilter makeFilter (double sampleRate, const FilterSettings& f1, const FilterSettings& f2, int routing = 0,
                        float noteHz = 130.81f)
{
    VoiceFilter filter;
    filter.prepare (sampleRate);
    filter.setNoteFrequency (noteHz);
    filter.setParameters (f1, f2, routing);
    filter.reset();
    return filter;
}

std::vector<float> impulseResponse (VoiceFilter& filter, int length)
{
    std::vector<float> h (static_cast<size_t> (length));
    for (int n = 0; n < length; ++n)
        h[static_cast<size_t> (n)] = filter.processSample (n == 0 ? 1.0f : 0.0f);
    return h;
}

/** The expected magnitude of one filter: one stage, or two with the first at half resonance. */
double filterMagnitude (int mode, int slope, float cutoff, float resonance, double f, double sampleRate)
{
    const auto second = svfMagnitudeAt (mode, cutoff, resonance, static_cast<float> (f), sampleRate);
    if (slope == 0)
        return second;
    return second * svfMagnitudeAt (mode, cutoff, resonance * 0.5f, static_cast<float> (f), sampleRate);
}

/** One stage set up and snapped by hand, the way the voice filter should set its own. */
StateVariableFilter makeStage (double sampleRate, int mode, float cutoff, float resonance)
{
    StateVariableFilter stage;
    stage.svfPrepare (sampleRate);
    stage.setMode (mode);
    stage.svfSetCutoff (cutoff);
    stage.svfSetResonance (resonance);
    stage.svfSnapSmoothing();
    return stage;
}
} // namespace

// The response measured from the real filter (impulse, slow DFT) matches svfMagnitudeAt for every
// mode and slope: one stage at 12 dB, two stages with the first at half resonance at 24 dB.
TEST (VoiceFilter, MeasuredResponseMatchesMagnitudeForEveryModeAndSlope)
{
    struct Setup
    {
        float cutoff, resonance;
        double sampleRate;
    };
    const Setup setups[] = { { 1000.0f, 0.5f, 44100.0 }, { 4000.0f, 0.9f, 96000.0 }, { 150.0f, 0.0f, 48000.0 } };

    for (const auto& setup : setups)
        for (int mode = 0; mode < 4; ++mode)
            for (int slope = 0; slope < 2; ++slope)
            {
                SCOPED_TRACE (testing::Message() << "mode " << mode << " slope " << slope << " cutoff " << setup.cutoff
                                                 << " res " << setup.resonance << " rate " << setup.sampleRate);
                auto filter = makeFilter (setup.sampleRate, makeSettings (mode, slope, setup.cutoff, setup.resonance), off());
                const auto h = impulseResponse (filter, 16384);

                for (const auto f : filtertest::logFrequencies (30.0, 0.45 * setup.sampleRate, 25))
                {
                    const auto expected = filterMagnitude (mode, slope, setup.cutoff, setup.resonance, f, setup.sampleRate);
                    const auto measured = filtertest::dftMagnitude (h, f, setup.sampleRate);
                    ASSERT_NEAR (measured, expected, 0.005 * expected + 2e-4) << "at " << f << " Hz";
                }
            }
}

// Key tracking scales the cutoff by the note's frequency relative to 130.81 Hz, by the tracking
// amount, and the held range applies after tracking; the measured response follows.
TEST (VoiceFilter, KeyTrackingMovesTheCutoff)
{
    struct Case
    {
        float keytrack, noteHz, cutoff;
        double sampleRate;
        float expectedCutoff;
    };
    const Case cases[] = {
        { 1.0f, 261.62f, 1000.0f, 44100.0, 2000.0f },
        { 0.5f, 261.62f, 1000.0f, 44100.0, 1500.0f },
        { 0.0f, 2093.0f, 1000.0f, 48000.0, 1000.0f },
        { 1.0f, 65.405f, 1000.0f, 48000.0, 500.0f },
        { 1.0f, 1046.48f, 4000.0f, 44100.0, 19845.0f }, // 32 kHz tracked, held at 0.45 x rate
        { 1.0f, 1046.48f, 4000.0f, 96000.0, 32000.0f },
        { 1.0f, 32.7025f, 40.0f, 44100.0, 20.0f },      // 10 Hz tracked, held at 20 Hz
        { 1.0f, 0.0f, 1000.0f, 44100.0, 1000.0f },      // unusable note frequencies mean 130.81 Hz
        { 1.0f, std::numeric_limits<float>::quiet_NaN(), 1000.0f, 44100.0, 1000.0f },
        { 1.0f, std::numeric_limits<float>::infinity(), 1000.0f, 44100.0, 1000.0f },
    };

    for (const auto& c : cases)
        for (int slope = 0; slope < 2; ++slope)
        {
            SCOPED_TRACE (testing::Message() << "keytrack " << c.keytrack << " note " << c.noteHz << " slope " << slope);
            auto filter = makeFilter (c.sampleRate, makeSettings (0, slope, c.cutoff, 0.3f, 0.0f, 1.0f, c.keytrack), off(),
                                      0, c.noteHz);
            for (int stage = 0; stage <= slope; ++stage)
                EXPECT_NEAR (filter.getStage (0, stage).getCutoffTarget(), c.expectedCutoff, 1e-3f * c.expectedCutoff);

            const auto h = impulseResponse (filter, 8192);
            for (const auto ratio : { 0.5, 1.0, 2.0 })
            {
                const auto f = std::min (ratio * c.expectedCutoff, 0.49 * c.sampleRate);
                const auto expected = filterMagnitude (0, slope, c.expectedCutoff, 0.3f, f, c.sampleRate);
                EXPECT_NEAR (filtertest::dftMagnitude (h, f, c.sampleRate), expected, 0.01 * expected + 2e-4) << f << " Hz";
            }
        }

    // The note frequency retargets the filters that are already set.
    auto filter = makeFilter (44100.0, makeSettings (0, 0, 1000.0f, 0.3f, 0.0f, 1.0f, 1.0f), off());
    filter.setNoteFrequency (261.62f);
    EXPECT_NEAR (filter.getStage (0, 0).getCutoffTarget(), 2000.0f, 0.5f);
}

// The held ranges of cutoff and resonance, per stage, and the damping that results.
TEST (VoiceFilter, StagesHoldCutoffAndResonance)
{
    struct Case
    {
        int slope;
        float cutoff, resonance;
        double sampleRate;
        float cutoffTarget, firstResonance, secondResonance;
    };
    const Case cases[] = {
        { 0, 5.0f, 0.2f, 44100.0, 20.0f, 0.2f, 0.0f },
        { 0, 30000.0f, 1.0f, 44100.0, 19845.0f, 0.99f, 0.0f },
        { 1, 30000.0f, 1.0f, 44100.0, 19845.0f, 0.5f, 0.99f },
        { 1, 20000.0f, 0.6f, 96000.0, 20000.0f, 0.3f, 0.6f },
        { 1, 1000.0f, -0.4f, 48000.0, 1000.0f, 0.0f, 0.0f },
        { 1, 1000.0f, 2.0f, 48000.0, 1000.0f, 0.5f, 0.99f }, // resonance held to 0..1 first
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "slope " << c.slope << " cutoff " << c.cutoff << " res " << c.resonance);
        auto filter = makeFilter (c.sampleRate, makeSettings (0, c.slope, c.cutoff, c.resonance), makeSettings (0, c.slope, c.cutoff, c.resonance));
        EXPECT_EQ (filter.getStageCount (0), c.slope + 1);
        filter.processSample (0.0f);
        for (int f = 0; f < 2; ++f)
        {
            EXPECT_EQ (filter.getStage (f, 0).getCutoffTarget(), c.cutoffTarget);
            EXPECT_FLOAT_EQ (filter.getStage (f, 0).getResonanceTarget(), c.firstResonance);
            EXPECT_FLOAT_EQ (filter.getStage (f, 0).getK(), 2.0f - 2.0f * c.firstResonance);
            if (c.slope == 1)
            {
                EXPECT_FLOAT_EQ (filter.getStage (f, 1).getResonanceTarget(), c.secondResonance);
                EXPECT_FLOAT_EQ (filter.getStage (f, 1).getK(), 2.0f - 2.0f * c.secondResonance);
            }
        }
    }

    // Preparing at a lower rate holds an existing cutoff to the new range at once.
    auto filter = makeFilter (96000.0, makeSettings (0, 0, 40000.0f, 0.2f), off());
    EXPECT_EQ (filter.getStage (0, 0).getCutoffTarget(), 40000.0f);
    filter.prepare (44100.0);
    EXPECT_EQ (filter.getStage (0, 0).getCutoffTarget(), 19845.0f);
    EXPECT_EQ (filter.getStage (0, 0).getCutoff(), 19845.0f);
}

// Off, or mix at most 1e-4, passes the input exactly and leaves the stages standing still;
// a partial mix blends the undriven input with the filtered signal.
TEST (VoiceFilter, BypassAndMix)
{
    const auto input = filtertest::whiteNoise (2048, 1.0f);
    struct Case
    {
        bool enabled;
        float mix;
        bool passesExactly;
    };
    const Case cases[] = { { false, 1.0f, true }, { true, 0.0f, true }, { true, 1e-4f, true },
                           { true, 0.3f, false }, { true, 0.75f, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "enabled " << c.enabled << " mix " << c.mix);
        const auto settings = makeSettings (1, 1, 800.0f, 0.6f, 0.0f, c.mix, 0.0f, c.enabled);
        auto filter = makeFilter (48000.0, settings, off());
        auto wet = makeFilter (48000.0, makeSettings (1, 1, 800.0f, 0.6f), off());

        // A cutoff change that starts a glide, which a bypassed filter must not advance.
        auto moved = settings;
        moved.cutoff = 3000.0f;
        filter.setParameters (moved, off(), 0);
        auto wetMoved = makeSettings (1, 1, 3000.0f, 0.6f);
        wet.setParameters (wetMoved, off(), 0);

        for (size_t i = 0; i < input.size(); ++i)
        {
            const auto x = input[i];
            const auto y = filter.processSample (x);
            const auto w = wet.processSample (x);
            const auto expected = c.passesExactly ? x : (1.0f - c.mix) * x + c.mix * w;
            ASSERT_NEAR (y, expected, c.passesExactly ? 0.0f : 1e-5f) << "sample " << i;
        }
        if (c.passesExactly)
        {
            EXPECT_EQ (filter.getStage (0, 0).getCutoff(), 800.0f);
        }
    }
}

// Drive is tanh((3d + 1) x), normalised so full scale stays full scale and blended with d of the
// raw saturation, clamped to +-2, ahead of the stages; the mix takes the undriven input.
TEST (VoiceFilter, DriveShapesTheInputAheadOfTheStages)
{
    const auto input = [] {
        std::vector<float> x (4096);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = 3.0f * std::sin (2.0f * 3.14159265f * 220.0f * static_cast<float> (i) / 48000.0f);
        return x;
    }();

    for (const auto drive : { 0.05f, 0.25f, 0.5f, 1.0f })
        for (const auto mix : { 1.0f, 0.6f })
        {
            SCOPED_TRACE (testing::Message() << "drive " << drive << " mix " << mix);
            auto filter = makeFilter (48000.0, makeSettings (0, 0, 2000.0f, 0.3f, drive, mix), off());
            auto stage = makeStage (48000.0, 0, 2000.0f, 0.3f);
            const auto gain = 3.0 * drive + 1.0;
            float peakDriven = 0.0f;
            for (const auto x : input)
            {
                const auto t = std::tanh (gain * x);
                const auto u = std::clamp (t / std::tanh (gain) * (1.0 - drive) + drive * t, -2.0, 2.0);
                peakDriven = std::max (peakDriven, static_cast<float> (std::abs (u)));
                const auto expected = (1.0f - mix) * x + mix * stage.svfProcessSample (static_cast<float> (u));
                ASSERT_NEAR (filter.processSample (x), expected, 1e-5f * (1.0f + std::abs (expected)));
            }
            // Full scale stays full scale for the normalised part; drive 1 stays within +-1.
            EXPECT_LE (peakDriven, (1.0 - drive) / std::tanh (gain) + drive + 1e-6);
        }
}

// Series feeds filter 1 into filter 2; parallel averages both on the same input; a filter that is
// off passes its input, so parallel with filter 2 off gives (filter 1 + input) / 2.
TEST (VoiceFilter, SeriesAndParallelRouting)
{
    const auto input = filtertest::whiteNoise (4096, 0.8f, 777u);
    const auto f1 = makeSettings (0, 0, 800.0f, 0.4f);
    const auto f2 = makeSettings (1, 1, 3000.0f, 0.6f);
    struct Case
    {
        int routing;
        bool filter2On;
    };
    const Case cases[] = { { 0, true }, { 1, true }, { 0, false }, { 1, false }, { 7, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "routing " << c.routing << " filter 2 on " << c.filter2On);
        auto second = f2;
        second.enabled = c.filter2On;
        auto filter = makeFilter (44100.0, f1, second, c.routing);
        EXPECT_EQ (filter.getStageCount (1), 2);

        auto a = makeStage (44100.0, 0, 800.0f, 0.4f);
        auto b1 = makeStage (44100.0, 1, 3000.0f, 0.3f); // the first of two stages: half resonance
        auto b2 = makeStage (44100.0, 1, 3000.0f, 0.6f);
        const auto filter2 = [&] (float x) { return c.filter2On ? b2.svfProcessSample (b1.svfProcessSample (x)) : x; };

        for (size_t i = 0; i < input.size(); ++i)
        {
            const auto x = input[i];
            const auto y1 = a.svfProcessSample (x);
            const auto expected = c.routing == 1 ? (y1 + filter2 (x)) * 0.5f : filter2 (y1);
            ASSERT_NEAR (filter.processSample (x), expected, 1e-6f) << "sample " << i;
        }
    }
}

// At the extremes (20 Hz and 20 kHz at 44.1 kHz, resonance 1, drive 1, both slopes, every mode,
// cutoff jumping between the extremes every block, NaN settings) the output stays finite and bounded.
TEST (VoiceFilter, StaysFiniteAtParameterExtremes)
{
    const auto noise = filtertest::whiteNoise (4096, 1.0f, 99u);
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    for (int mode = 0; mode < 4; ++mode)
        for (int slope = 0; slope < 2; ++slope)
            for (const auto cutoff : { 20.0f, 20000.0f, -1.0f }) // -1: jump between both every 64 samples
                for (const auto resonance : { 0.0f, 1.0f })
                    for (const auto drive : { 0.0f, 1.0f })
                    {
                        SCOPED_TRACE (testing::Message() << "mode " << mode << " slope " << slope << " cutoff " << cutoff
                                                         << " res " << resonance << " drive " << drive);
                        const auto settingsFor = [&] (float hz) { return makeSettings (mode, slope, hz, resonance, drive); };
                        auto filter = makeFilter (44100.0, settingsFor (cutoff < 0 ? 20.0f : cutoff),
                                                  settingsFor (cutoff < 0 ? 20000.0f : cutoff));
                        float peak = 0.0f;
                        for (size_t i = 0; i < noise.size(); ++i)
                        {
                            if (cutoff < 0 && i % 64 == 0)
                            {
                                const auto hz = (i / 64) % 2 == 0 ? 20000.0f : 20.0f;
                                filter.setParameters (settingsFor (hz), settingsFor (20020.0f - hz), 0);
                            }
                            // A full-scale square under the noise, flipping every 300 samples.
                            const auto x = 0.5f * noise[i] + ((i / 300) % 2 == 0 ? 0.5f : -0.5f);
                            const auto y = filter.processSample (x);
                            ASSERT_TRUE (std::isfinite (y)) << "sample " << i;
                            peak = std::max (peak, std::abs (y));
                        }
                        EXPECT_LT (peak, 1.0e4f);
                    }

    // NaN fields in the settings fall back to the defaults instead of reaching the signal.
    FilterSettings broken = makeSettings (2, 1, nan, nan, nan, nan, nan);
    auto filter = makeFilter (44100.0, broken, broken, 1);
    EXPECT_EQ (filter.getFilter1().cutoff, 12000.0f);
    EXPECT_EQ (filter.getFilter1().mix, 1.0f);
    for (const auto x : noise)
        ASSERT_TRUE (std::isfinite (filter.processSample (x)));
}

// New settings glide over 20 ms inside every stage of both filters; a note start snaps them.
TEST (VoiceFilter, SettingsGlideAndNoteStartSnaps)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (testing::Message() << "rate " << rate);
        const auto ramp = static_cast<int> (std::floor (0.02 * rate));
        auto filter = makeFilter (rate, makeSettings (0, 1, 500.0f, 0.2f), makeSettings (1, 1, 500.0f, 0.2f));
        filter.setParameters (makeSettings (0, 1, 4000.0f, 0.8f), makeSettings (1, 1, 4000.0f, 0.8f), 0);

        for (int i = 1; i < ramp; ++i)
            filter.processSample (0.1f);
        for (int f = 0; f < 2; ++f)
            for (int s = 0; s < 2; ++s)
            {
                EXPECT_GT (filter.getStage (f, s).getCutoff(), 3990.0f);
                EXPECT_LT (filter.getStage (f, s).getCutoff(), 4000.0f);
            }
        filter.processSample (0.1f);
        for (int f = 0; f < 2; ++f)
            for (int s = 0; s < 2; ++s)
            {
                EXPECT_EQ (filter.getStage (f, s).getCutoff(), 4000.0f);
                EXPECT_FLOAT_EQ (filter.getStage (f, s).getResonance(), s == 0 ? 0.4f : 0.8f);
            }

        filter.setParameters (makeSettings (0, 1, 300.0f, 0.1f), makeSettings (1, 1, 300.0f, 0.1f), 0);
        filter.reset();
        EXPECT_EQ (filter.getStage (0, 0).getCutoff(), 300.0f);
        EXPECT_EQ (filter.getStage (1, 1).getCutoff(), 300.0f);
    }
}
