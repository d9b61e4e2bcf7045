/*
 * Tests the LFO, both on its own and inside the processor. On its own it checks the waveform
 * values over one exact cycle, rate clamping, phase-offset wrapping and the timing of
 * sample-and-hold draws. Through the processor it checks tempo sync against a fake play head,
 * modulation routes onto rate, amount and phase, and drawn shapes. A drawn shape is rendered by
 * `CustomLfoShape::renderTable` and handed to the LFO only in the next `processBlock`.
 * `measureCycles` adds up the phase steps between blocks to count completed cycles.
 */
#include "CustomLfoShape.h"
#include "FenroSynthAudioProcessor.h"
#include "LFO.h"
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace fenro;

using fenro::testing::FakePlayHead;
using fenro::testing::setPlain;

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

/** Cycles LFO n completes over `blocks` blocks, measured from the published phases. */
double measureCycles (FenroSynthAudioProcessor& processor, int n, int blocks, int blockSize)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // The baseline phase is taken after one block, so exactly `blocks` further blocks are counted.
    processor.processBlock (buffer, midi);
    double cycles = 0.0;
    auto previous = processor.getLfoPhase (n);
    for (int b = 0; b < blocks; ++b)
    {
        processor.processBlock (buffer, midi);
        const auto phase = processor.getLfoPhase (n);
        // Unwraps a phase that passed 1; from 0.9 to 0.1 the raw step is -0.8 and it becomes 0.2.
        // This holds only while a block covers less than one cycle.
        auto step = static_cast<double> (phase) - previous;
        if (step < 0.0)
            step += 1.0;
        cycles += step;
        previous = phase;
    }
    return cycles;
}
} // namespace

TEST (Lfo, ShapesOverOneCycle)
{
    // 100-sample blocks at 25600 Hz and 1 Hz move the phase by exactly 1/256 per block.
    struct Case
    {
        const char* name;
        int shape;
        float offset;
        std::function<double (double)> reference;
    };
    // An offset shifts the phase that is read: sine with 0.25 becomes cosine, and square with 0.5
    // is inverted.
    const Case cases[] = {
        { "sine", LFO::sine, 0.0f, [] (double p) { return std::sin (2.0 * pi * p); } },
        { "triangle", LFO::triangle, 0.0f, [] (double p) { return 1.0 - 4.0 * std::abs (p - 0.5); } },
        { "saw", LFO::saw, 0.0f, [] (double p) { return 2.0 * p - 1.0; } },
        { "square", LFO::square, 0.0f, [] (double p) { return p < 0.5 ? 1.0 : -1.0; } },
        { "ramp down", LFO::rampDown, 0.0f, [] (double p) { return 1.0 - 2.0 * p; } },
        { "sine, offset 0.25", LFO::sine, 0.25f, [] (double p) { return std::cos (2.0 * pi * p); } },
        { "saw, offset 0.75", LFO::saw, 0.75f, [] (double p) { return 2.0 * std::fmod (p + 0.75, 1.0) - 1.0; } },
        { "square, offset 0.5", LFO::square, 0.5f, [] (double p) { return p < 0.5 ? -1.0 : 1.0; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LFO lfo;
        lfo.prepare (25600.0);
        lfo.setRate (1.0f);
        lfo.setShape (c.shape);
        lfo.setPhaseOffset (c.offset);
        // The amount scales `getValue` only; `getOutput` keeps the full ±1 shape.
        lfo.setAmount (0.5f);

        double minimum = 2.0, maximum = -2.0;
        // The 256 blocks make exactly one cycle, so the last block expects phase 0 again (k %
        // 256).
        for (int k = 1; k <= 256; ++k)
        {
            lfo.advance (100);
            const auto p = static_cast<double> (k % 256) / 256.0;
            // The 1e-12 tolerance holds because 1/256 is exact in binary and the phase adds up
            // without rounding.
            ASSERT_NEAR (lfo.getPhase(), p, 1e-12) << k;
            const auto expected = c.reference (p);
            ASSERT_NEAR (lfo.getOutput(), expected, 1e-5) << "block " << k;
            ASSERT_NEAR (lfo.getValue(), 0.5 * expected, 1e-5) << "block " << k;
            // `valueAtPhase` at the un-offset phase matches the reference, so it applies the phase
            // offset itself.
            ASSERT_NEAR (lfo.valueAtPhase (static_cast<float> (p)), expected, 1e-5) << "block " << k;
            minimum = std::min (minimum, static_cast<double> (lfo.getOutput()));
            maximum = std::max (maximum, static_cast<double> (lfo.getOutput()));
        }
        // Full swing within one 1/256 step (saws peak just before the wrap).
        EXPECT_NEAR (minimum, -1.0, 2.0 / 256.0 + 1e-9);
        EXPECT_NEAR (maximum, 1.0, 2.0 / 256.0 + 1e-9);
    }

    // S&H is drawn as a square of four cycles at +-0.5.
    LFO display;
    display.setShape (LFO::sampleAndHold);
    // The sample-and-hold drawing has period 0.25: +0.5 in the first half of each quarter and -0.5
    // in the second, so 0.9 (0.15 into its quarter) draws -0.5.
    const float points[] = { 0.0f, 0.1f, 0.125f, 0.2f, 0.25f, 0.9f };
    const float drawn[] = { 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, -0.5f };
    for (size_t i = 0; i < std::size (points); ++i)
        EXPECT_EQ (lfoShapeValue (display, points[i]), drawn[i]) << points[i];
}

TEST (Lfo, RateClampAndPhaseOffset)
{
    // Rates clamp to between 0.01 and 50 Hz; negative values and minus infinity give the minimum.
    const struct { float hz, expected; } rates[] = {
        { 10.0f, 10.0f }, { 100.0f, 50.0f }, { 0.001f, 0.01f }, { -3.0f, 0.01f },
        { infinity, 50.0f },   { -infinity, 0.01f },   { 50.0f, 50.0f },  { 0.01f, 0.01f },
    };
    for (const auto& r : rates)
    {
        LFO lfo;
        lfo.prepare (0.0); // not above 0: 44100
        lfo.setRate (r.hz);
        EXPECT_EQ (lfo.getRate(), r.expected) << r.hz;
        // The increment is rate over sample rate, for example 10 / 44100 per sample at 10 Hz.
        EXPECT_DOUBLE_EQ (lfo.getIncrement(), r.expected / 44100.0) << r.hz;
    }

    // Offsets wrap into [0, 1): 1 gives 0, -0.25 gives 0.75, and non-finite values give 0.
    const struct { float x, expected; } offsets[] = {
        { 0.25f, 0.25f }, { 1.0f, 0.0f }, { 1.25f, 0.25f }, { -0.25f, 0.75f }, { notANumber, 0.0f }, { infinity, 0.0f },
    };
    for (const auto& o : offsets)
    {
        LFO lfo;
        lfo.setPhaseOffset (o.x);
        EXPECT_EQ (lfo.getPhaseOffset(), o.expected) << o.x;
    }
}

TEST (Lfo, SampleAndHoldDrawsOncePerCycle)
{
    // 10 Hz in 512-sample blocks at 48 kHz: one cycle lasts 9.375 blocks.
    for (const float offset : { 0.0f, 0.3f })
    {
        SCOPED_TRACE (offset);
        LFO lfo;
        lfo.prepare (48000.0);
        lfo.setRate (10.0f);
        lfo.setShape (LFO::sampleAndHold);
        lfo.setPhaseOffset (offset);

        // Independent xorshift32 reference from the documented seed.
        uint32_t state = 2654435769u;
        // Maps the 32-bit state onto [-1, 1): state × 2^-31 lies in [0, 2), minus 1.
        auto nextReference = [&state]
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return static_cast<float> (state * std::ldexp (1.0, -31) - 1.0);
        };

        std::vector<int> drawBlocks;
        float held = nextReference();
        lfo.advance (512);
        EXPECT_FLOAT_EQ (lfo.getOutput(), held) << "the first step draws";
        for (int block = 1; block < 300; ++block)
        {
            const auto before = lfo.getOutput();
            lfo.advance (512);
            // A change in output marks a new draw, and each draw must equal the next reference
            // value.
            if (lfo.getOutput() != before)
            {
                drawBlocks.push_back (block);
                held = nextReference();
                ASSERT_FLOAT_EQ (lfo.getOutput(), held);
            }
            ASSERT_GE (lfo.getOutput(), -1.0f);
            ASSERT_LE (lfo.getOutput(), 1.0f);
        }
        // 299 blocks / 9.375 is about 31.9 cycles, so at least 30 draws.
        ASSERT_GE (drawBlocks.size(), 30u);
        for (size_t i = 1; i < drawBlocks.size(); ++i)
        {
            const auto gap = drawBlocks[i] - drawBlocks[i - 1];
            // 9.375 blocks per cycle leaves gaps of 9 or 10 blocks, whatever the offset.
            EXPECT_TRUE (gap == 9 || gap == 10) << "gap " << gap;
        }
    }
}

TEST (Lfo, TempoSyncFollowsHostTempo)
{
    struct Case
    {
        const char* name;
        bool playHead;
        double bpm; // <= 0: position without a tempo
        int syncChoice;
        float expectedHz;
    };
    // At 120 bpm there are 2 beats per second. 1/4 gives 2 Hz, 8/1 spans 32 beats (0.0625 Hz), and
    // at 140 bpm 1/8T is a third of a beat (7 Hz). Without a tempo, 120 bpm is used; 600 bpm at
    // 1/32 would be 80 Hz and clamps to 50. Choice 0 keeps the free 3 Hz rate.
    const Case cases[] = {
        { "no play head, 1/4", false, 0.0, 7, 2.0f },
        { "120 bpm, 1/4", true, 120.0, 7, 2.0f },
        { "90 bpm, 1/4", true, 90.0, 7, 1.5f },
        { "120 bpm, 8/1", true, 120.0, 1, 0.0625f },
        { "140 bpm, 1/8T", true, 140.0, 10, 7.0f },
        { "150 bpm, 1/2T", true, 150.0, 6, 1.875f },
        { "no tempo in position, 1/16", true, 0.0, 11, 8.0f },
        { "600 bpm, 1/32 clamps", true, 600.0, 13, 50.0f },
        { "free rate", true, 120.0, 0, 3.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FenroSynthAudioProcessor processor;
        FakePlayHead head;
        // When bpm is not positive the play head's position carries no tempo.
        if (c.bpm > 0.0)
            head.bpm = c.bpm;
        processor.setPlayHead (c.playHead ? &head : nullptr);
        processor.prepareToPlay (48000.0, 480);
        setPlain (processor, "lfo4Rate", 3.0f);
        setPlain (processor, "lfo4Sync", static_cast<float> (c.syncChoice));

        // One second of blocks: the LFO completes expectedHz cycles.
        const auto cycles = measureCycles (processor, 4, 100, 480);
        EXPECT_NEAR (processor.getLfo (4)->getRate(), c.expectedHz, c.expectedHz * 1e-4f);
        // 100 blocks of 480 samples at 48 kHz are one second, so the cycle count equals the rate
        // in Hz.
        EXPECT_NEAR (cycles, c.expectedHz, c.expectedHz * 1e-3);
    }
}

TEST (Lfo, RoutesModulateRateAmountAndPhase)
{
    struct Case
    {
        const char* name;
        const char* destination;
        float depth;
        float rate, amount, phaseOffset;
    };
    // LFO 3 at 10 Hz with phase 0.5; the macro 1 source is at 1.
    const Case cases[] = {
        { "rate up, clamped", "LFO3_RATE", 1.0f, 50.0f, 1.0f, 0.5f },
        { "rate down", "LFO3_RATE", -1.0f, 0.625f, 1.0f, 0.5f },
        { "rate quarter", "LFO3_RATE", 0.25f, 20.0f, 1.0f, 0.5f },
        { "amount +0.5", "LFO3_AMT", 0.5f, 10.0f, 1.0f, 0.5f },
        { "amount -0.5", "LFO3_AMT", -0.5f, 10.0f, 0.5f, 0.5f },
        { "amount -2", "LFO3_AMT", -2.0f, 10.0f, 0.0f, 0.5f },
        { "phase +0.25", "LFO3_PHASE", 0.25f, 10.0f, 1.0f, 0.75f },
        { "phase +0.75 wraps", "LFO3_PHASE", 0.75f, 10.0f, 1.0f, 0.25f },
        { "other LFO untouched", "LFO4_RATE", 1.0f, 10.0f, 1.0f, 0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FenroSynthAudioProcessor processor;
        processor.prepareToPlay (48000.0, 256);
        setPlain (processor, "lfo3Rate", 10.0f);
        setPlain (processor, "lfo3Phase", 0.5f);
        setPlain (processor, "macro1", 1.0f);
        processor.modRoutes = { { "MAC1", c.destination, c.depth, true } };
        // Routes take effect only once they are published into the compiled set that
        // `processBlock` reads.
        publishModRoutes (processor.compiledModRoutes, processor.modRoutes);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        const auto& lfo = *processor.getLfo (3);
        EXPECT_NEAR (lfo.getRate(), c.rate, c.rate * 1e-4f);
        EXPECT_FLOAT_EQ (lfo.getAmount(), c.amount);
        EXPECT_NEAR (lfo.getPhaseOffset(), c.phaseOffset, 1e-6f);
        // `getLfoRateHz` reports the parameter rate before modulation.
        EXPECT_NEAR (processor.getLfoRateHz (3), 10.0, 1e-3) << "the base rate is not modulated";
    }
}

TEST (LfoDrawnShape, RendersSortedInterpolatedTable)
{
    struct Case
    {
        const char* name;
        std::vector<LfoPoint> points;
        std::function<float (float)> expected; // value at x = k / 255
    };
    // The 256 entries sit at x = k / 255. Points are sorted by x and interpolated linearly, both
    // ends are held flat, and values are clamped to ±1. With no points the table is 0, and a
    // non-finite point counts as (0, 0).
    const Case cases[] = {
        { "no points", {}, [] (float) { return 0.0f; } },
        { "one point", { { 0.3f, 0.5f } }, [] (float) { return 0.5f; } },
        { "one point clamped", { { 0.3f, 4.0f } }, [] (float) { return 1.0f; } },
        { "rising ramp", { { 0.0f, -1.0f }, { 1.0f, 1.0f } }, [] (float x) { return 2.0f * x - 1.0f; } },
        { "unsorted triangle", { { 1.0f, 0.0f }, { 0.0f, 0.0f }, { 0.5f, 1.0f } },
          [] (float x) { return 1.0f - 2.0f * std::abs (x - 0.5f); } },
        { "held ends", { { 0.75f, -0.5f }, { 0.25f, 0.5f } },
          [] (float x) { return x <= 0.25f ? 0.5f : (x >= 0.75f ? -0.5f : 0.5f - 2.0f * (x - 0.25f)); } },
        { "values clamped", { { 0.0f, -3.0f }, { 1.0f, 3.0f } },
          [] (float x) { return std::clamp (6.0f * x - 3.0f, -1.0f, 1.0f); } },
        { "non-finite point as 0", { { notANumber, infinity }, { 1.0f, 1.0f } }, [] (float x) { return x; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto table = CustomLfoShape::renderTable (c.points);
        for (int k = 0; k < 256; ++k)
            ASSERT_NEAR (table[static_cast<size_t> (k)], c.expected (static_cast<float> (k) / 255.0f), 2e-6f) << k;
    }

    // The LFO reads entry k at phase k / 256 and interpolates from the last entry back to the first.
    LFO lfo;
    lfo.setCustomTable (CustomLfoShape::renderTable ({ { 0.0f, -1.0f }, { 1.0f, 1.0f } }).data());
    EXPECT_FLOAT_EQ (lfo.lookupCustomTable (0.0f), -1.0f);
    EXPECT_FLOAT_EQ (lfo.lookupCustomTable (255.0f / 256.0f), 1.0f);
    // Halfway between the last entry (1) and the first entry (-1) gives 0.
    EXPECT_FLOAT_EQ (lfo.lookupCustomTable (255.5f / 256.0f), 0.0f);
    // Halfway between entries 10 and 11 gives the average of -1 + 2·10/255 and -1 + 2·11/255.
    EXPECT_NEAR (lfo.lookupCustomTable (10.5f / 256.0f), -1.0f + 2.0f * 10.5f / 255.0f, 1e-6f);
    // Phases of 1 and above wrap to the same entries.
    EXPECT_FLOAT_EQ (lfo.lookupCustomTable (1.0f + 10.0f / 256.0f), lfo.lookupCustomTable (10.0f / 256.0f));
}

TEST (LfoDrawnShape, ReachesTheAudioSideAfterOneBlock)
{
    FenroSynthAudioProcessor processor;
    processor.prepareToPlay (25600.0, 100); // 1 Hz: 1/256 of a cycle per block
    setPlain (processor, "lfo5Shape", static_cast<float> (LFO::square));
    juce::AudioBuffer<float> buffer (2, 100);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    const auto& lfo = *processor.getLfo (5);
    EXPECT_FALSE (lfo.isCustomEnabled());

    // A falling ramp drawn in reverse order, switched on.
    processor.setCustomLfoPoints (5, { { 1.0f, -1.0f }, { 0.0f, 1.0f } });
    processor.setCustomLfoActive (5, true);
    EXPECT_TRUE (processor.isCustomLfoActive (5));
    EXPECT_EQ (processor.getCustomLfoPoints (5).size(), 2u);
    EXPECT_FALSE (lfo.isCustomEnabled()) << "nothing reaches the LFO before the next block";

    processor.processBlock (buffer, midi);
    // The arrays are zero-based, so index 4 belongs to LFO 5.
    EXPECT_EQ (processor.customLfoVersionSeen[4], processor.customLfoShapes[4].getVersion());
    ASSERT_TRUE (lfo.isCustomEnabled());
    ASSERT_TRUE (lfo.isCustomValid());
    for (int k = 0; k < 256; ++k)
        ASSERT_NEAR (lfo.getCustomTable()[static_cast<size_t> (k)], 1.0f - 2.0f * static_cast<float> (k) / 255.0f, 2e-6f);
    const auto p = static_cast<float> (lfo.getPhase());
    // Phase p reads entry p × 256, so the output is 1 - 2 · (256 p) / 255.
    EXPECT_NEAR (lfo.getOutput(), 1.0f - 2.0f * p * 256.0f / 255.0f, 1e-4f);

    // Off: the built-in square again; the table is kept for the next time it is switched on.
    processor.setCustomLfoActive (5, false);
    processor.processBlock (buffer, midi);
    EXPECT_FALSE (lfo.isCustomEnabled());
    // Back on the built-in square, the output is exactly ±1.
    EXPECT_EQ (std::abs (lfo.getOutput()), 1.0f);
    EXPECT_FLOAT_EQ (lfo.getCustomTable()[0], 1.0f);

    // Setting the same points again still hands the table over; other LFOs and bad numbers are safe.
    const auto versionBefore = processor.customLfoShapes[4].getVersion();
    processor.setCustomLfoPoints (5, processor.getCustomLfoPoints (5));
    // The version goes up even for identical points, so the next block hands the table over again.
    EXPECT_EQ (processor.customLfoShapes[4].getVersion(), versionBefore + 1);
    // LFO numbers 0 and 11 are out of range: the calls change nothing and the getters return null,
    // 0 or an empty id, while 10 still gets an id.
    processor.setCustomLfoPoints (11, { { 0.5f, 0.5f } });
    processor.setCustomLfoActive (0, true);
    EXPECT_EQ (processor.getLfo (11), nullptr);
    EXPECT_EQ (processor.getLfoPhase (0), 0.0f);
    EXPECT_EQ (processor.makeLfoPhaseId (10), "lfo10Phase");
    EXPECT_EQ (processor.makeLfoSyncId (11), "");
}
