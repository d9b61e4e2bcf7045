/*
 * Checks that each modulation source reports the right polarity and holds or resets its value as
 * expected. It also checks the capture amplitude follower's sample-rate-derived one-pole
 * coefficients, its step response and its ceiling of 1.
 */
#include "CaptureAmplitudeSource.h"
#include "EnvelopeModulationSource.h"
#include "LFO.h"
#include "ValueModulationSource.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fenro;

TEST (ModulationSources, ValueSourceAndLfoKinds)
{
    ValueModulationSource macro, bend (true);
    EXPECT_FALSE (macro.isBipolar());
    EXPECT_TRUE (bend.isBipolar());
    EXPECT_TRUE (LFO().isBipolar());

    macro.prepare (48000.0);
    macro.setValue (0.7f);
    // advance leaves a value source unchanged: it holds what setValue gave until reset zeroes it.
    macro.advance (512);
    EXPECT_EQ (macro.getValue(), 0.7f);
    macro.reset();
    EXPECT_EQ (macro.getValue(), 0.0f);

    // An envelope source follows its envelope through attack and release, unipolar.
    AdsrEnvelope envelope;
    envelope.setSampleRate (1000.0);
    envelope.setParameters ({ 0.01f, 0.01f, 0.5f, 0.01f });
    // The source reads its envelope through the pointer. A default-constructed one has none and
    // reads 0.
    EnvelopeModulationSource env (&envelope), unbound;
    EXPECT_FALSE (env.isBipolar());
    EXPECT_EQ (unbound.getValue(), 0.0f);
    envelope.noteOn();
    // At 1000 Hz the 0.01 s attack spans 10 samples, and the test expects 0.5 after five of them.
    for (int i = 0; i < 5; ++i)
        envelope.adsrNextSample();
    EXPECT_EQ (env.getValue(), envelope.getValue());
    EXPECT_NEAR (env.getValue(), 0.5f, 1e-5f);
}

TEST (ModulationSources, CaptureAmplitudeFollowerTimeConstants)
{
    // The follower is a one-pole filter: after one time constant of a step it has covered
    // 1 - 1/e of the way (attack 1 ms up, release 50 ms down).
    struct Case
    {
        double rate, expectedRate;
    };
    // Rates of 0 and −1 fall back to 48 kHz. There the attack coefficient is 1 − e^(−1/48) and the
    // release coefficient 1 − e^(−1/2400).
    const Case cases[] = { { 48000.0, 48000.0 }, { 44100.0, 44100.0 }, { 96000.0, 96000.0 },
                           { 0.0, 48000.0 },     { -1.0, 48000.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        CaptureAmplitudeSource follower;
        follower.prepare (c.rate);
        EXPECT_EQ (follower.getSampleRate(), c.expectedRate);
        EXPECT_NEAR (follower.getAttackCoefficient(), 1.0 - std::exp (-1.0 / (0.001 * c.expectedRate)), 1e-7);
        EXPECT_NEAR (follower.getReleaseCoefficient(), 1.0 - std::exp (-1.0 / (0.05 * c.expectedRate)), 1e-7);

        // One attack time constant in whole samples: 48 at 48 kHz, lround(44.1) = 44 at 44.1 kHz,
        // and 96 at 96 kHz.
        const auto attackSamples = static_cast<int> (std::lround (0.001 * c.expectedRate));
        for (int i = 0; i < attackSamples; ++i)
            follower.follow (i % 2 == 0 ? -1.0f : 1.0f); // the magnitude counts
        // The 2e-3 tolerance allows for rounding the step length to whole samples.
        EXPECT_NEAR (follower.getValue(), 1.0 - std::exp (-1.0), 2e-3);

        const auto peak = follower.getValue();
        const auto releaseSamples = static_cast<int> (std::lround (0.05 * c.expectedRate));
        for (int i = 0; i < releaseSamples; ++i)
            follower.follow (0.0f);
        EXPECT_NEAR (follower.getValue(), peak * std::exp (-1.0), 2e-3);

        // Ten time constants of input 4 would pass 1, so reaching exactly 1.0 shows the output is
        // capped.
        for (int i = 0; i < 10 * attackSamples; ++i)
            follower.follow (4.0f);
        EXPECT_EQ (follower.getValue(), 1.0f) << "never above 1";
        follower.reset();
        EXPECT_EQ (follower.getValue(), 0.0f);
    }

    // Before prepare: 48 kHz with its fixed starting coefficients.
    CaptureAmplitudeSource fresh;
    EXPECT_EQ (fresh.getSampleRate(), 48000.0);
    // These starting coefficients are fixed constants, not values from the formula, so they are
    // compared exactly.
    EXPECT_EQ (fresh.getAttackCoefficient(), 0.02f);
    EXPECT_EQ (fresh.getReleaseCoefficient(), 0.0004f);
}
