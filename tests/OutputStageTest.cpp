// Master gain, soft limiter and peak: the last stage before the host.
#include "OutputStage.h"

#include <gtest/gtest.h>

#include <limits>

using namespace fenro;

// Magnitudes up to 0.98 pass unchanged. Above that, tanh squeezes the excess into the remaining
// 0.019999981, so even infinity lands just under 1 and NaN becomes 0. Worked example: 1.5 gives
// 0.98 + 0.019999981 × tanh(0.52) ≈ 0.98955, with the sign restored for −1.5.
TEST (OutputStage, LimiterCurve)
{
    const auto bent = [] (float magnitude) { return 0.98f + 0.019999981f * std::tanh (magnitude - 0.98f); };
    const float inf = std::numeric_limits<float>::infinity();

    struct Case { float in; float out; };
    const Case cases[] = {
        { 0.0f, 0.0f },
        { 0.5f, 0.5f },
        { -0.97f, -0.97f },
        { 0.98f, 0.98f },
        { -0.98f, -0.98f },
        { 1.5f, bent (1.5f) },
        { -1.5f, -bent (1.5f) },
        { 100.0f, bent (100.0f) },
        { inf, bent (inf) },
        { -inf, -bent (inf) },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };
    // Besides the exact value, every output must be finite and at most 1 in magnitude.
    for (const auto& c : cases)
    {
        const auto out = OutputStage::softLimit (c.in);
        EXPECT_FLOAT_EQ (out, c.out) << "in " << c.in;
        EXPECT_TRUE (std::isfinite (out));
        EXPECT_LE (std::abs (out), 1.0f);
    }
    EXPECT_NEAR (OutputStage::softLimit (1.5f), 0.98955f, 1e-5f);
}

TEST (OutputStage, MasterGainAndPeak)
{
    struct Case { float decibels; float in; float expectedOut; };
    // Gains at or below −60 dB give silence; otherwise the gain is 10^(dB/20). At +12 dB (× about
    // 3.98), 0.1 becomes 0.398 and stays linear, but 0.5 becomes 1.99 and passes through
    // softLimit.
    const Case cases[] = {
        { 0.0f, 0.25f, 0.25f },
        { -60.0f, 0.5f, 0.0f },
        { -80.0f, 0.5f, 0.0f },
        { -59.9f, 0.5f, 0.5f * std::pow (10.0f, -2.995f) },
        { -6.0f, 0.5f, 0.5f * std::pow (10.0f, -0.3f) },
        { 12.0f, 0.1f, 0.1f * std::pow (10.0f, 0.6f) },
        { 12.0f, 0.5f, OutputStage::softLimit (0.5f * std::pow (10.0f, 0.6f)) },
    };
    for (const auto& c : cases)
    {
        juce::AudioBuffer<float> buffer (2, 64);
        // Channels get opposite signs, so the returned peak has to be a magnitude taken across
        // both channels.
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), ch == 0 ? c.in : -c.in, 64);

        const auto peak = OutputStage::finishBlock (buffer, c.decibels);
        EXPECT_NEAR (buffer.getSample (0, 10), c.expectedOut, 1e-6f) << c.decibels;
        EXPECT_NEAR (buffer.getSample (1, 63), -c.expectedOut, 1e-6f) << c.decibels;
        EXPECT_NEAR (peak, std::abs (c.expectedOut), 1e-6f);
    }
}

TEST (OutputStage, NonFiniteSamplesNeverLeave)
{
    const float inf = std::numeric_limits<float>::infinity();
    juce::AudioBuffer<float> buffer (2, 4);
    // NaN, +inf and −inf all enter. Every sample must leave finite and within ±1, and NaN must
    // leave as exactly 0.
    const float left[] = { std::numeric_limits<float>::quiet_NaN(), inf, -inf, 0.5f };
    buffer.copyFrom (0, 0, left, 4);
    buffer.copyFrom (1, 0, left, 4);

    const auto peak = OutputStage::finishBlock (buffer, 0.0f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_TRUE (std::isfinite (buffer.getSample (ch, i)));
            EXPECT_LE (std::abs (buffer.getSample (ch, i)), 1.0f);
        }
    EXPECT_EQ (buffer.getSample (0, 0), 0.0f);
    EXPECT_LE (peak, 1.0f);
}

TEST (OutputStage, EmptyBlockHasZeroPeak)
{
    // A block with no samples or no channels has nothing to measure, so the peak is 0.
    juce::AudioBuffer<float> noSamples (2, 0);
    EXPECT_EQ (OutputStage::finishBlock (noSamples, 0.0f), 0.0f);
    juce::AudioBuffer<float> noChannels (0, 64);
    EXPECT_EQ (OutputStage::finishBlock (noChannels, 0.0f), 0.0f);
}
