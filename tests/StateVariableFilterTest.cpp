/*
 * Tests the state-variable filter stage and the closed-form magnitude function svfMagnitudeAt.
 * Reference magnitudes come from FilterTestSignals, and the closed form is also checked at the
 * cutoff, at half the rate and with bad arguments. A stage is driven through svfPrepare,
 * svfSetCutoff and svfSetResonance, then either svfSnapSmoothing or processed samples. The getters
 * then read back the current and target cutoff, the resonance and the damping k. Further tests
 * cover the linear parameter glide, recovery from non-finite input, and svfProcessBlock matching
 * repeated svfProcessSample calls.
 */
#include "FilterTestSignals.h"
#include "StateVariableFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
using fenro::StateVariableFilter;
using fenro::svfMagnitudeAt;
} // namespace

// The closed form agrees with the prototype's transfer function written out in double precision,
// over the audio band, for every mode, including the held cutoff and resonance.
TEST (StateVariableFilter, MagnitudeMatchesDirectTransferFunction)
{
    // One filter setting: the cutoff and resonance passed in, and the held values at which the
    // reference transfer function is evaluated, so each row also states how an out-of-range input
    // is clamped.
    struct Case
    {
        float cutoff, resonance;
        double sampleRate;
        double heldCutoff, heldResonance; // what the formula must use
    };
    // In the last four rows, a 5 Hz cutoff is held at 20 Hz, and 30 kHz at 44.1 kHz becomes 0.45 x
    // 44100 = 19845 Hz. Resonance 1.0 is held at 0.99, and -0.5 at 0.
    const Case cases[] = {
        { 1000.0f, 0.2f, 44100.0, 1000.0, 0.2 },
        { 250.0f, 0.0f, 48000.0, 250.0, 0.0 },
        { 8000.0f, 0.9f, 96000.0, 8000.0, 0.9 },
        { 5.0f, 0.5f, 44100.0, 20.0, 0.5 },          // held at 20 Hz
        { 30000.0f, 0.5f, 44100.0, 19845.0, 0.5 },   // held at 0.45 x rate
        { 2000.0f, 1.0f, 48000.0, 2000.0, 0.99 },    // resonance held at 0.99
        { 2000.0f, -0.5f, 48000.0, 2000.0, 0.0 },
    };

    // Modes 0 to 4 are checked at 60 frequencies from 20 Hz up to just below half the sample rate.
    for (const auto& c : cases)
        for (int mode = 0; mode < 5; ++mode)
            for (const auto f : filtertest::logFrequencies (20.0, 0.499 * c.sampleRate, 60))
            {
                SCOPED_TRACE (testing::Message() << "mode " << mode << " cutoff " << c.cutoff << " res " << c.resonance
                                                 << " rate " << c.sampleRate << " at " << f << " Hz");
                // Mode 4 is compared with mode 0's reference, so a mode number past 3 must answer
                // as mode 0 does.
                const auto expected = filtertest::referenceMagnitude (mode == 4 ? 0 : mode, c.heldCutoff,
                                                                      c.heldResonance, f, c.sampleRate);
                const auto actual = svfMagnitudeAt (mode, c.cutoff, c.resonance, static_cast<float> (f), c.sampleRate);
                // The tolerance is 0.2% of the expected value plus an absolute 1e-5, so
                // frequencies where the expected magnitude is near zero do not demand an
                // unreachable relative accuracy.
                ASSERT_NEAR (actual, expected, 2e-3 * expected + 1e-5);
            }
}

// The values the response curve relies on: 1 / k at the cutoff, exact Nyquist values, and 0 for
// arguments that have no answer.
TEST (StateVariableFilter, MagnitudeAtCutoffNyquistAndBadArguments)
{
    // Resonance 1.0 tests the 0.99 hold: k = 2 - 2 x 0.99 = 0.02, so the expected peak is 50. At
    // 0.5, k = 1 and the peak is 1.
    for (const auto r : { 0.0f, 0.2f, 0.5f, 0.9f, 1.0f })
    {
        const auto k = 2.0f - 2.0f * std::min (r, 0.99f);
        // Modes 0, 1 and 2 all give 1 / k at the cutoff itself; the tolerance 1e-3 / k is 0.1% of
        // that value.
        EXPECT_NEAR (svfMagnitudeAt (0, 1000.0f, r, 1000.0f, 44100.0), 1.0f / k, 1e-3f / k) << "resonance " << r;
        EXPECT_NEAR (svfMagnitudeAt (1, 1000.0f, r, 1000.0f, 44100.0), 1.0f / k, 1e-3f / k) << "resonance " << r;
        EXPECT_NEAR (svfMagnitudeAt (2, 1000.0f, r, 1000.0f, 44100.0), 1.0f / k, 1e-3f / k) << "resonance " << r;
    }

    struct NyquistCase
    {
        int mode;
        float expected;
    };
    // At exactly half the rate, modes 0 and 2 must return 0 and modes 1 and 3 must return 1.
    // EXPECT_EQ allows no rounding residue, and mode 9 answers as mode 0 does.
    const NyquistCase nyquist[] = { { 0, 0.0f }, { 1, 1.0f }, { 2, 0.0f }, { 3, 1.0f }, { 9, 0.0f } };
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : nyquist)
            EXPECT_EQ (svfMagnitudeAt (c.mode, 3000.0f, 0.5f, static_cast<float> (rate / 2), rate), c.expected)
                << "mode " << c.mode << " rate " << rate;

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    struct BadCase
    {
        float cutoff, resonance, frequency;
        double rate;
    };
    // Each row breaks one argument: a zero or negative rate; a zero, negative, infinite or NaN
    // frequency; or a NaN resonance. Every row must yield exactly 0 in modes 0 to 3.
    const BadCase bad[] = {
        { 1000.0f, 0.5f, 1000.0f, 0.0 }, { 1000.0f, 0.5f, 1000.0f, -44100.0 }, { 1000.0f, 0.5f, 0.0f, 44100.0 },
        { 1000.0f, 0.5f, -5.0f, 44100.0 }, { 1000.0f, 0.5f, inf, 44100.0 },    { 1000.0f, 0.5f, nan, 44100.0 },
        { 1000.0f, nan, 1000.0f, 44100.0 },
    };
    for (const auto& c : bad)
        for (int mode = 0; mode < 4; ++mode)
            EXPECT_EQ (svfMagnitudeAt (mode, c.cutoff, c.resonance, c.frequency, c.rate), 0.0f)
                << "mode " << mode << " f " << c.frequency << " rate " << c.rate;

    // A NaN cutoff still gives a finite answer.
    EXPECT_TRUE (std::isfinite (svfMagnitudeAt (0, nan, 0.5f, 1000.0f, 44100.0)));
}

// Cutoff and resonance glide linearly to a new target over floor(0.02 x rate) samples; a snap
// jumps at once; the damping follows the resonance.
TEST (StateVariableFilter, CutoffAndResonanceGlideOverTwentyMilliseconds)
{
    struct Case
    {
        double sampleRate;
        int rampSamples;
    };
    // The ramp is floor(0.02 x rate) samples: 882 at 44.1 kHz, 960 at 48 kHz and 1920 at 96 kHz. A
    // rate of 0 is expected to ramp over the same 882 samples as 44.1 kHz.
    const Case cases[] = { { 44100.0, 882 }, { 48000.0, 960 }, { 96000.0, 1920 }, { 0.0, 882 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "rate " << c.sampleRate);
        StateVariableFilter stage;
        stage.svfPrepare (c.sampleRate);
        stage.svfSetCutoff (200.0f);
        stage.svfSetResonance (0.1f);
        // Snapping makes 200 Hz and 0.1 current at once, so the ramp below starts from known
        // values.
        stage.svfSnapSmoothing();
        stage.svfProcessSample (0.0f);
        // k is read after one processed sample: 2 - 2 x 0.1 = 1.8.
        EXPECT_FLOAT_EQ (stage.getK(), 1.8f);

        stage.svfSetCutoff (5000.0f);
        stage.svfSetResonance (0.9f);
        // Sample i must sit the fraction i / rampSamples of the way along. At 44.1 kHz, sample 441
        // gives 2600 Hz, resonance 0.5 and k = 1.0.
        for (int i = 1; i <= c.rampSamples; ++i)
        {
            stage.svfProcessSample (0.0f);
            const auto fraction = static_cast<float> (i) / static_cast<float> (c.rampSamples);
            ASSERT_NEAR (stage.getCutoff(), 200.0f + 4800.0f * fraction, 1.0f) << "sample " << i;
            ASSERT_NEAR (stage.getResonance(), 0.1f + 0.8f * fraction, 1e-4f) << "sample " << i;
            ASSERT_NEAR (stage.getK(), 2.0f - 2.0f * stage.getResonance(), 1e-6f);
            // Before the last step the cutoff must still be below its target, so the glide cannot
            // finish early.
            if (i < c.rampSamples)
            {
                ASSERT_LT (stage.getCutoff(), 5000.0f);
            }
        }
        // Exact equality means the final step lands on 5000 Hz with no rounding left over; k is
        // then 2 - 2 x 0.9 = 0.2.
        EXPECT_EQ (stage.getCutoff(), 5000.0f);
        EXPECT_FLOAT_EQ (stage.getK(), 0.2f);

        // A snap moves the current cutoff straight to the new target, with no sample processed in
        // between.
        stage.svfSetCutoff (100.0f);
        stage.svfSnapSmoothing();
        EXPECT_EQ (stage.getCutoff(), 100.0f);
    }
}

// A non-finite sample or setting does not leave the stage producing NaN for the rest of the note.
TEST (StateVariableFilter, RecoversFromNonFiniteInput)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    // For each non-finite value and each mode, one bad sample is followed by 64 sine samples, and
    // every one of those outputs must be finite.
    for (const auto bad : { nan, inf, -inf })
        for (int mode = 0; mode < 4; ++mode)
        {
            StateVariableFilter stage;
            stage.svfPrepare (44100.0);
            stage.setMode (mode);
            stage.svfSetCutoff (1000.0f);
            stage.svfSetResonance (0.7f);
            stage.svfSnapSmoothing();
            stage.svfProcessSample (bad);
            for (int i = 0; i < 64; ++i)
                ASSERT_TRUE (std::isfinite (stage.svfProcessSample (std::sin (0.1f * static_cast<float> (i)))))
                    << "mode " << mode << " sample " << i;
        }

    StateVariableFilter stage;
    stage.svfPrepare (44100.0);
    stage.svfSetCutoff (1000.0f);
    stage.svfSetResonance (0.5f);
    // NaN settings are ignored: the targets keep their last finite values, 1000 Hz and 0.5.
    stage.svfSetCutoff (nan);
    stage.svfSetResonance (nan);
    EXPECT_EQ (stage.getCutoffTarget(), 1000.0f);
    EXPECT_EQ (stage.getResonanceTarget(), 0.5f);
    // Infinity is not ignored but clamped to the upper hold, 0.45 x 44100 = 19845 Hz.
    stage.svfSetCutoff (inf);
    EXPECT_EQ (stage.getCutoffTarget(), 19845.0f);
}

// The block path (two samples per pass once the glides have settled) against the per-sample
// path: every mode, odd and even block lengths, and a non-finite input landing on either sample
// of a pair, which must restart the stage at that very sample.
TEST (StateVariableFilter, BlockPathMatchesPerSamplePath)
{
    struct Case { const char* name; int blockLength; int badAt; float bad; };
    // badAt 300 is an even index, the first sample of a pair, and 301 is the second. 37 x 8 + 36 =
    // 332 is the last sample of the ninth 37-sample block, left unpaired because the block length
    // is odd.
    const Case cases[] = {
        { "even blocks", 64, -1, 0.0f },
        { "odd blocks", 37, -1, 0.0f },
        { "single-sample blocks", 1, -1, 0.0f },
        { "NaN on the first sample of a pair", 64, 300, std::numeric_limits<float>::quiet_NaN() },
        { "infinity on the second sample of a pair", 64, 301, std::numeric_limits<float>::infinity() },
        { "NaN as the odd last sample of a block", 37, 37 * 8 + 36, std::numeric_limits<float>::quiet_NaN() },
    };

    for (const auto& c : cases)
        for (int mode = 0; mode < 4; ++mode)
        {
            SCOPED_TRACE (testing::Message() << c.name << ", mode " << mode);
            // Both stages are configured identically and snapped, so their glides are already
            // settled when the first sample arrives.
            StateVariableFilter perSample, block;
            for (auto* stage : { &perSample, &block })
            {
                stage->svfPrepare (48000.0);
                stage->setMode (mode);
                stage->svfSetCutoff (700.0f);
                stage->svfSetResonance (0.9f);
                stage->svfSnapSmoothing();
            }

            // 2000 samples mixing two sines at 0.05 and 1.1 radians per sample, about 380 Hz and
            // 8.4 kHz at 48 kHz, on either side of the 700 Hz cutoff.
            std::vector<float> signal (2000);
            for (size_t k = 0; k < signal.size(); ++k)
                signal[k] = 0.7f * std::sin (0.05f * static_cast<float> (k)) + 0.2f * std::sin (1.1f * static_cast<float> (k));
            if (c.badAt >= 0)
                signal[static_cast<size_t> (c.badAt)] = c.bad;

            // The block path filters a copy in place, in chunks of blockLength with a shorter
            // final chunk where the length does not divide 2000.
            std::vector<float> blockOut (signal);
            for (int start = 0; start < static_cast<int> (signal.size()); start += c.blockLength)
                block.svfProcessBlock (blockOut.data() + start, std::min (c.blockLength, static_cast<int> (signal.size()) - start));

            for (size_t k = 0; k < signal.size(); ++k)
            {
                const float expected = perSample.svfProcessSample (signal[k]);
                // Only the injected sample may come out non-finite, and both paths must pass it
                // through at that same index. Every later sample must agree again, which shows the
                // block path restarted at exactly that sample.
                if (! std::isfinite (expected))
                {
                    ASSERT_EQ (static_cast<int> (k), c.badAt);
                    ASSERT_FALSE (std::isfinite (blockOut[k])) << "sample " << k;
                    continue;
                }
                // The tolerance is relative 1e-5, with an absolute floor of 1e-5 for outputs near
                // zero.
                ASSERT_NEAR (blockOut[k], expected, 1e-5f * (1.0f + std::abs (expected))) << "sample " << k;
            }
        }
}
