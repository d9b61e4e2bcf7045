#include "MipMapBuilder.h"
#include "UnisonOscillator.h"
#include "VoiceOscillator.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace fenro;

namespace
{
/** A one-frame table whose every level reads back its own position: s[n] = n / 2048, with
    the guard at 1, so a read at position x returns x / 2048 exactly. */
Wavetable makeRampTable()
{
    Wavetable table;
    table.frameCount = 1;
    table.frames.resize (1);
    for (auto& level : table.frames[0].levels)
        for (int n = 0; n < levelLength; ++n)
            level[(size_t) n] = (float) n / (float) cycleLength;
    return table;
}

constexpr float centreGain = 0.70710678f;
const float notANumber = std::numeric_limits<float>::quiet_NaN();
const float infinity = std::numeric_limits<float>::infinity();

/** The cycle position (0..1) that a single centred reader reads at phase p with the given warp. */
float readPositionWithWarp (const Wavetable& ramp, int mode, float amount, float p, float offset = 0.0f)
{
    UnisonOscillator osc;
    osc.morphVoices[0].table = &ramp;
    osc.morphVoices[0].warpMode = mode;
    osc.morphVoices[0].warpAmount = amount;
    osc.morphVoices[0].phase = p * cycleLength;
    osc.morphVoices[0].increment = 3.0f;
    float left = 0.0f, right = 0.0f;
    osc.render (left, right, offset);
    // The phase itself advances linearly whatever the warp.
    EXPECT_FLOAT_EQ (osc.morphVoices[0].phase, p * cycleLength + 3.0f);
    return left / centreGain;
}
} // namespace

TEST (VoiceOscillator, WarpGeometryOnARampTable)
{
    const auto ramp = makeRampTable();
    struct Case { int mode; float amount; float p; float expected; };
    const Case cases[] = {
        // Off, and every mode at an amount of at most 1e-4, read the cycle unwarped.
        { 0, 1.0f, 0.3f, 0.3f },
        { 1, 1e-4f, 0.3f, 0.3f }, { 2, 1e-4f, 0.3f, 0.3f }, { 3, 0.0f, 0.3f, 0.3f },
        { 4, 5e-5f, 0.3f, 0.3f }, { 5, 0.0f, 0.3f, 0.3f }, { 9, 1.0f, 0.3f, 0.3f },
        // Bend: p^(3g + 1).
        { 1, 1.0f, 0.5f, 0.0625f }, { 1, 1.0f / 3.0f, 0.5f, 0.25f }, { 1, 1.0f, 0.9f, 0.6561f },
        // PWM at 1: the first half of the cycle in the first 5 % of the period.
        { 2, 1.0f, 0.025f, 0.25f }, { 2, 1.0f, 0.05f, 0.5f }, { 2, 1.0f, 0.525f, 0.75f },
        { 2, 0.5f, 0.1375f, 0.25f },
        // Sync at 1: four passes per period.
        { 3, 1.0f, 0.3f, 0.2f }, { 3, 1.0f, 0.8f, 0.2f }, { 3, 1.0f / 3.0f, 0.3f, 0.6f },
        // Mirror at 1: forward in the first half, backward in the second.
        { 4, 1.0f, 0.25f, 0.5f }, { 4, 1.0f, 0.49f, 0.98f }, { 4, 1.0f, 0.75f, 0.5f }, { 4, 1.0f, 0.9f, 0.2f },
        { 4, 0.5f, 0.75f, 0.625f },
        // Fold at 1: forward and backward three times per period.
        { 5, 1.0f, 0.1f, 0.6f }, { 5, 1.0f, 0.15f, 0.9f }, { 5, 1.0f, 0.25f, 0.5f },
        { 5, 1.0f, 1.0f / 3.0f, 0.0f }, { 5, 0.5f, 0.2f, 0.8f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (readPositionWithWarp (ramp, c.mode, c.amount, c.p), c.expected, 2e-5)
            << "mode " << c.mode << " amount " << c.amount << " p " << c.p;
}

TEST (VoiceOscillator, PhaseOffsetShiftsTheReadPositionOnly)
{
    const auto ramp = makeRampTable();
    struct Case { int mode; float amount; float p; float offset; float expected; };
    const Case cases[] = {
        { 0, 0.0f, 0.1f, 0.0f, 0.1f },
        { 0, 0.0f, 0.1f, 1.0f, 0.1f },      // a whole cycle reads the same samples
        { 0, 0.0f, 0.1f, 0.25f, 0.35f },
        { 0, 0.0f, 0.1f, -0.25f, 0.85f },
        { 0, 0.0f, 0.1f, 2.5f, 0.6f },
        { 0, 0.0f, 0.1f, 0.95f, 0.05f },
        { 3, 1.0f, 0.3f, 0.25f, 0.45f },    // the offset applies after the warp
        { 0, 0.0f, 0.1f, notANumber, 0.0f },// reads inside the cycle
    };
    for (const auto& c : cases)
        EXPECT_NEAR (readPositionWithWarp (ramp, c.mode, c.amount, c.p, c.offset), c.expected, 2e-5)
            << "p " << c.p << " offset " << c.offset;
}

TEST (VoiceOscillator, ConstantPowerPanLaw)
{
    // Reader i reads the ramp at (i + 1) / 8, so every reader's contribution can be told apart.
    const auto ramp = makeRampTable();
    struct Case { int voices; float width; float left; float right; };
    const Case cases[] = {
        { 1, 0.0f, 0.125f * centreGain, 0.125f * centreGain },
        { 1, 1.0f, 0.125f * centreGain, 0.125f * centreGain },
        { 2, 0.0f, 0.375f * centreGain / 1.41421356f, 0.375f * centreGain / 1.41421356f },
        { 2, 1.0f, 0.125f / 1.41421356f, 0.25f / 1.41421356f },      // hard left, hard right
        { 2, 0.5f, 0.149308f, 0.197146f },
        { 3, 1.0f, 0.174231f, 0.318568f },
        { 3, 7.0f, 0.174231f, 0.318568f },                            // width clamped to 1
        { 0, 0.0f, 0.125f * centreGain, 0.125f * centreGain },         // count clamped to 1
    };
    for (const auto& c : cases)
    {
        UnisonOscillator osc;
        osc.voiceCount = c.voices;
        osc.width = c.width;
        for (int i = 0; i < UnisonOscillator::maxVoices; ++i)
        {
            osc.morphVoices[(size_t) i].table = &ramp;
            osc.morphVoices[(size_t) i].phase = (float) (i + 1) * 256.0f;
            osc.morphVoices[(size_t) i].increment = 1.0f;
        }
        float left = 0.0f, right = 0.0f;
        const float returned = osc.render (left, right, 0.0f);
        EXPECT_NEAR (left, c.left, 2e-6) << c.voices << " voices, width " << c.width;
        EXPECT_NEAR (right, c.right, 2e-6) << c.voices << " voices, width " << c.width;
        EXPECT_EQ (returned, left);
        // Readers within the count advance; those beyond it keep their phase.
        const int active = std::max (1, c.voices);
        for (int i = 0; i < UnisonOscillator::maxVoices; ++i)
            EXPECT_EQ (osc.morphVoices[(size_t) i].phase, (float) (i + 1) * 256.0f + (i < active ? 1.0f : 0.0f)) << i;
    }
}

TEST (VoiceOscillator, PhaseAndFrequencySetters)
{
    struct PhaseCase { float cycles; float phase; };
    const PhaseCase phaseCases[] = {
        { 0.25f, 512.0f }, { 1.25f, 512.0f }, { -0.25f, 1536.0f }, { 3.0f, 0.0f },
        { -1e-9f, 0.0f }, { notANumber, 0.0f }, { infinity, 0.0f }, { -infinity, 0.0f },
    };
    for (const auto& c : phaseCases)
    {
        WavetableOscillator osc;
        osc.phase = 100.0f;
        osc.setPhase (c.cycles);
        EXPECT_EQ (osc.phase, c.phase) << c.cycles;
    }

    struct FrequencyCase { double rate; float hz; float increment; int level; };
    const FrequencyCase frequencyCases[] = {
        { 44100.0, 441.0f, 20.48f, 5 },
        { 0.0, 441.0f, 20.48f, 5 },        // a rate of 0 means 44100
        { 96000.0, 3000.0f, 64.0f, 7 },       // 16 * 3000 is not below 48000
        { 96000.0, 2999.0f, 63.978668f, 6 },
        { 48000.0, notANumber, 0.0f, 0 },
        { 48000.0, infinity, 0.0f, 10 },
        { 48000.0, -480.0f, -20.48f, 0 },
    };
    for (const auto& c : frequencyCases)
    {
        MorphingOscillator osc;
        osc.phase = 7.0f;
        osc.setSampleRate (c.rate);
        EXPECT_EQ (osc.phase, 0.0f);
        osc.setFrequency (c.hz);
        EXPECT_NEAR (osc.increment, c.increment, 1e-4) << c.hz << " Hz at " << c.rate;
        EXPECT_EQ (osc.mipLevel, c.level) << c.hz << " Hz at " << c.rate;
    }
}

// A reader whose increment turns non-finite keeps a valid phase and plays on as soon as the
// increment is finite again.
TEST (VoiceOscillator, RecoversFromNonFiniteIncrement)
{
    WavetableFrame saw;
    buildBasicShape (saw, 1);
    Wavetable table;
    table.frameCount = 1;
    table.frames.assign (1, saw);

    for (float bad : { notANumber, infinity, -infinity, 1e30f, -1e30f })
    {
        SCOPED_TRACE (bad);
        UnisonOscillator osc;
        osc.voiceCount = 2;
        for (size_t i = 0; i < 2; ++i)
        {
            osc.morphVoices[i].table = &table;
            osc.morphVoices[i].increment = bad;
            osc.basicVoices[i].frame = &saw;
            osc.basicVoices[i].increment = bad;
        }
        for (bool wavetable : { true, false })
        {
            osc.useWavetable = wavetable;
            float left = 0.0f, right = 0.0f;
            for (int n = 0; n < 4; ++n)
            {
                osc.render (left, right, 0.0f);
                ASSERT_TRUE (std::isfinite (left) && std::isfinite (right));
            }
            for (size_t i = 0; i < 2; ++i)
            {
                const float phase = wavetable ? osc.morphVoices[i].phase : osc.basicVoices[i].phase;
                EXPECT_TRUE (phase >= 0.0f && phase < 2048.0f) << phase;
                osc.morphVoices[i].setFrequency (440.0f);
                osc.basicVoices[i].setFrequency (440.0f);
            }
            float previous = osc.render (left, right, 0.0f);
            int changes = 0;
            for (int n = 0; n < 64; ++n)
            {
                const float s = osc.render (left, right, 0.0f);
                ASSERT_TRUE (std::isfinite (s));
                changes += s != previous;
                previous = s;
            }
            EXPECT_GT (changes, 60);
            for (size_t i = 0; i < 2; ++i)
            {
                osc.morphVoices[i].increment = bad;
                osc.basicVoices[i].increment = bad;
            }
        }
    }
}

// A 5 kHz saw at 44.1 kHz: every component that is not one of its harmonics below Nyquist
// stays 60 dB under the fundamental. Reading the full-band level instead must fail this.
TEST (VoiceOscillator, BandLimitedSawDoesNotAlias)
{
    WavetableFrame saw;
    buildBasicShape (saw, 1);
    Wavetable table;
    table.frameCount = 1;
    table.frames.assign (1, saw);

    constexpr int order = 16, size = 1 << order;
    constexpr double rate = 44100.0, f0 = 5000.0;
    struct Case { const char* name; bool wavetablePath; bool forceFullBand; bool expectClean; };
    const Case cases[] = {
        { "wavetable reader", true, false, true },
        { "basic reader", false, false, true },
        { "full-band level (must alias)", true, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UnisonOscillator osc;
        osc.setSampleRate (rate);
        osc.useWavetable = c.wavetablePath;
        osc.morphVoices[0].table = &table;
        osc.basicVoices[0].frame = &saw;
        osc.morphVoices[0].setFrequency ((float) f0);
        osc.basicVoices[0].setFrequency ((float) f0);
        if (c.forceFullBand)
            osc.morphVoices[0].mipLevel = osc.basicVoices[0].mipLevel = 0;

        std::vector<float> data (2 * size, 0.0f);
        for (int n = 0; n < size; ++n)
        {
            float left = 0.0f, right = 0.0f;
            osc.render (left, right, 0.0f);
            // 4-term Blackman-Harris window
            const double x = 2.0 * M_PI * n / (size - 1);
            const double w = 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2 * x) - 0.01168 * std::cos (3 * x);
            data[(size_t) n] = (float) (left * w);
        }
        juce::dsp::FFT fft (order);
        fft.performFrequencyOnlyForwardTransform (data.data());

        auto binOf = [&] (double hz) { return (int) std::lround (hz * size / rate); };
        auto peakNear = [&] (double hz)
        {
            float m = 0.0f;
            for (int b = std::max (0, binOf (hz) - 4); b <= std::min (size / 2, binOf (hz) + 4); ++b)
                m = std::max (m, data[(size_t) b]);
            return m;
        };
        const float fundamental = peakNear (f0);
        ASSERT_GT (fundamental, 0.0f);

        double worst = -400.0;
        for (int k = 5; k <= 1024; ++k)
        {
            double a = std::fmod (k * f0, rate);
            if (a > rate / 2)
                a = rate - a;
            if (std::abs (std::remainder (a, f0)) < 200.0)
                continue; // lands on a genuine harmonic: not distinguishable
            worst = std::max (worst, 20.0 * std::log10 (peakNear (a) / fundamental + 1e-30));
        }
        if (c.expectClean)
            EXPECT_LT (worst, -60.0);
        else
            EXPECT_GT (worst, -60.0);
    }
}

TEST (VoiceOscillator, VoiceOscillatorStartsSilentWithoutRamp)
{
    VoiceOscillator osc;
    EXPECT_EQ (osc.levelRamp.getCurrentValue(), 0.0f);
    EXPECT_EQ (osc.levelRamp.getTargetValue(), 0.0f);
    EXPECT_FALSE (osc.levelRamp.isSmoothing());
    float left = 1.0f, right = 1.0f;
    osc.unison.render (left, right, 0.0f);
    EXPECT_EQ (left, 0.0f);
    EXPECT_EQ (right, 0.0f);
}
