/*
 * Checks the mip-map builder and both readers apart from the bank. A frame built from one cycle
 * holds numMipLevels band-limited levels, and the tests compare them with a direct DFT and
 * resynthesis. They also feed broken and silent input, and check that levels holding only a trace
 * of the cycle stay quiet. The reader tests fill frames and tables by hand with known values, so
 * chooseMipLevel, readMipLevel and readWavetableMorph can be checked against exact numbers,
 * including NaN, infinite and out-of-range inputs.
 */
#include "CycleReference.h"
#include "MipMapBuilder.h"
#include "WavetableReader.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace fenro;
using namespace fenro::testing;

namespace
{
// A fixed seed gives the same cycle on every run, with values in [-0.7, 1.3).
std::vector<float> randomCycle (unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<float> x (cycleLength);
    for (auto& v : x)
        v = 0.3f + dist (rng); // a DC offset that every level must drop
    return x;
}

const float notANumber = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();
} // namespace

// A seeded random cycle through the transform, level by level, against the direct DFT.
TEST (WavetableMipMap, RandomCycleMatchesDirectTransformPerLevel)
{
    const auto x = randomCycle (1234);
    WavetableFrame frame;
    buildMipMapFromFrame (frame, x.data(), (int) x.size());

    // ab[k] holds harmonic k of the raw cycle, and index 0, the DC term, stays zero, so the
    // reference drops DC as the builder must.
    std::vector<std::complex<double>> ab (1025);
    for (int k = 1; k <= 1024; ++k)
        ab[(size_t) k] = harmonic (x.data(), k);

    for (int level = 0; level < numMipLevels; ++level)
    {
        SCOPED_TRACE ("level " + std::to_string (level));
        const auto& s = frame.levels[(size_t) level];
        const int h = harmonicsForLevel (level);
        ASSERT_EQ (s.size(), (size_t) levelLength);
        EXPECT_EQ (s[cycleLength], s[0]);
        // Each level of a non-silent cycle is normalised so its largest magnitude is 1.
        EXPECT_NEAR (peakOf (s.data()), 1.0, 1e-6);

        // Direct formula: band-limited resynthesis, normalised to peak 1.
        auto y = resynthesise (ab, h);
        double peak = 0.0;
        for (double v : y)
            peak = std::max (peak, std::abs (v));
        double worst = 0.0;
        for (int n = 0; n < cycleLength; ++n)
            worst = std::max (worst, std::abs (y[(size_t) n] / peak - s[(size_t) n]));
        EXPECT_LT (worst, 2e-6);

        // Nothing above H(L); below it the original harmonic ratios, phases included.
        const auto ref1 = ab[1];
        const auto lev1 = harmonic (s.data(), 1);
        // Probes lie around the band edge h, and those under 2 or over 1024 are skipped. With h =
        // 32 they are 2, 3, 17, 31, 32, 33, 64 and 1024.
        for (int k : { 2, 3, h / 2 + 1, h - 1, h, h + 1, 2 * h, 1024 })
        {
            if (k < 2 || k > 1024)
                continue;
            const auto c = harmonic (s.data(), k);
            if (k > h)
                EXPECT_LT (std::abs (c), 1e-6) << "harmonic " << k;
            else
                EXPECT_LT (std::abs (c / lev1 - ab[(size_t) k] / ref1), 1e-4 * std::abs (ab[(size_t) k] / ref1) + 1e-6)
                    << "harmonic " << k;
        }
    }

    // The full-band level is the cycle itself without DC: the Nyquist term keeps its true size.
    double mean = 0.0;
    for (float v : x)
        mean += v;
    // mean is the DC term the builder removes, and the peak is then taken after that removal,
    // matching level 0's normalisation.
    mean /= cycleLength;
    double peak = 0.0;
    for (float v : x)
        peak = std::max (peak, std::abs (v - mean));
    for (int n = 0; n < cycleLength; ++n)
        ASSERT_NEAR (frame.levels[0][(size_t) n], (x[(size_t) n] - mean) / peak, 2e-6) << n;
}

TEST (WavetableMipMap, NyquistContentKeepsItsWeight)
{
    // sin + 0.5 (-1)^n: doubling the Nyquist term would change the ratio of the two.
    std::vector<float> x (cycleLength);
    // Over an even-length cycle (-1)^n has zero mean, so there is no DC and level 0 must equal x
    // over its peak.
    for (int n = 0; n < cycleLength; ++n)
        x[(size_t) n] = (float) (std::sin (2.0 * M_PI * n / cycleLength) + ((n & 1) ? -0.5 : 0.5));
    WavetableFrame frame;
    buildMipMapFromFrame (frame, x.data(), cycleLength);
    const double peak = peakOf (x.data());
    for (int n = 0; n < cycleLength; ++n)
        ASSERT_NEAR (frame.levels[0][(size_t) n], x[(size_t) n] / peak, 1e-6) << n;
}

TEST (WavetableMipMap, UnusableOrSilentCyclesGiveSilentLevels)
{
    const std::vector<float> zeros (cycleLength, 0.0f);
    // A constant carries only DC, which the builder drops, so even a nonzero constant leaves
    // nothing.
    const std::vector<float> tiny (cycleLength, 1e-12f);
    const auto noise = randomCycle (7);
    auto withNaN = noise, withInfinity = noise;
    withNaN[100] = notANumber;
    withInfinity[2047] = -inf;
    struct Case { const char* name; const float* cycle; int count; };
    const Case cases[] = {
        { "null", nullptr, cycleLength },
        { "short", noise.data(), cycleLength - 1 },
        { "zeros", zeros.data(), cycleLength },
        { "constant (DC only)", tiny.data(), cycleLength },
        { "one NaN sample", withNaN.data(), cycleLength },
        { "one infinite sample", withInfinity.data(), cycleLength },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        WavetableFrame frame;
        // Building noise first fills every level, so any level that the second call leaves
        // untouched would still hold noise and fail the check.
        buildMipMapFromFrame (frame, noise.data(), cycleLength); // something to overwrite
        buildMipMapFromFrame (frame, c.cycle, c.count);
        for (const auto& level : frame.levels)
        {
            ASSERT_EQ (level.size(), (size_t) levelLength);
            EXPECT_LE (peakOf (level.data(), levelLength), 1e-9);
        }
    }
}

// A level whose band holds only a trace of the cycle stays that quiet instead of being
// normalised up; content just above the -80 dB line is normalised as usual.
TEST (WavetableMipMap, NegligibleLevelsAreNotAmplified)
{
    // lowAmplitude is the size of harmonic 1 added under a full-scale harmonic 1000, and the
    // expected peak applies to every level above 0, where harmonic 1000 is treated as cut.
    struct Case { double lowAmplitude; double expectedLevel1Peak; };
    // With the -80 dB line at a ratio of 1e-4, amplitudes 1e-5 and 5e-5 keep their size relative
    // to the full cycle, while 2e-4 and 1e-2 are normalised to 1.
    const Case cases[] = { { 1e-5, 1e-5 }, { 5e-5, 5e-5 }, { 2e-4, 1.0 }, { 1e-2, 1.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.lowAmplitude);
        std::vector<float> x (cycleLength);
        for (int n = 0; n < cycleLength; ++n)
            x[(size_t) n] = (float) (std::sin (2.0 * M_PI * 1000.0 * n / cycleLength)
                                     + c.lowAmplitude * std::sin (2.0 * M_PI * n / cycleLength));
        WavetableFrame frame;
        buildMipMapFromFrame (frame, x.data(), cycleLength);
        const double full = peakOf (x.data());
        // Example: for 5e-5 the full cycle peaks near 1 + 5e-5, so the expected peak is about
        // 5e-5, and the 2% tolerance is relative to that.
        const double expected = c.expectedLevel1Peak < 1.0 ? c.expectedLevel1Peak / full : 1.0;
        for (int level = 1; level < numMipLevels; ++level)
            EXPECT_NEAR (peakOf (frame.levels[(size_t) level].data()), expected, 0.02 * expected) << level;
    }
}

// The additive basic shapes equal the transform of their full-band cycles, level by level.
TEST (WavetableMipMap, BasicShapesMatchTransformedFullBandShapes)
{
    const auto& t = SineTable::get();
    for (int type = 0; type < 4; ++type)
    {
        SCOPED_TRACE ("type " + std::to_string (type));
        std::vector<float> x (cycleLength, 0.0f);
        for (int k = 1; k <= 1024; ++k)
        {
            const float c = basicShapeHarmonicAmplitude (type, k);
            for (int n = 0; c != 0.0f && n < cycleLength; ++n)
                x[(size_t) n] += (float) (c * t.s[(size_t) ((k * n) % cycleLength)]);
        }
        WavetableFrame additive, transformed;
        buildBasicShape (additive, type);
        buildMipMapFromFrame (transformed, x.data(), cycleLength);
        for (int level = 0; level < numMipLevels; ++level)
        {
            const auto& a = additive.levels[(size_t) level];
            const auto& b = transformed.levels[(size_t) level];
            ASSERT_EQ (a.size(), (size_t) levelLength);
            // Types 0 to 2 reach peak 1, while type 3 must be silent at every level.
            EXPECT_NEAR (peakOf (a.data()), type < 3 ? 1.0 : 0.0, 1e-6) << level;
            for (int n = 0; n < levelLength; ++n)
                ASSERT_NEAR (a[(size_t) n], b[(size_t) n], 1e-5) << "level " << level << " n " << n;
        }
    }
    // Spot values of the law itself.
    EXPECT_FLOAT_EQ (basicShapeHarmonicAmplitude (1, 2), -0.5f);
    EXPECT_FLOAT_EQ (basicShapeHarmonicAmplitude (1, 3), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ (basicShapeHarmonicAmplitude (2, 4), 0.0f);
    EXPECT_FLOAT_EQ (basicShapeHarmonicAmplitude (2, 5), 0.2f);
    EXPECT_FLOAT_EQ (basicShapeHarmonicAmplitude (0, 2), 0.0f);
}

TEST (WavetableMipMap, ChooseMipLevel)
{
    struct Case { float hz; double rate; int level; };
    // A level is accepted only when its harmonic count times the frequency lies strictly below
    // Nyquist. At 96 kHz, 64 × 440 = 28160 fits under 48000 but 128 × 440 does not, giving level
    // 4. Non-positive or NaN input gives 0, and infinite frequency gives 10.
    const Case cases[] = {
        { 440.0f, 44100.0, 5 },       // 32 * 440 < 22050 <= 64 * 440
        { 1.0f, 44100.0, 0 },
        { 30000.0f, 44100.0, 10 },
        { 689.0625f, 44100.0, 6 },    // 32 * f == Nyquist exactly: not below it
        { 21.533203125f, 44100.0, 1 },// 1024 * f == Nyquist exactly
        { 21.5f, 44100.0, 0 },
        { 440.0f, 48000.0, 5 },
        { 440.0f, 96000.0, 4 },
        { 0.0f, 44100.0, 0 },
        { -100.0f, 44100.0, 0 },
        { 440.0f, 0.0, 0 },
        { 440.0f, -1.0, 0 },
        { notANumber, 44100.0, 0 },
        { inf, 44100.0, 10 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (chooseMipLevel (c.hz, c.rate), c.level) << c.hz << " Hz at " << c.rate;
}

TEST (WavetableMipMap, ReadMipLevelInterpolatesAndClamps)
{
    // Level L holds n + 1000 L at sample n, its guard sample repeats sample 0.
    WavetableFrame frame;
    // n + 1000 L puts both level and position in one number, so 3100.5 is level 3 at position
    // 100.5.
    for (int level = 0; level < numMipLevels; ++level)
    {
        auto& s = frame.levels[(size_t) level];
        for (int n = 0; n < cycleLength; ++n)
            s[(size_t) n] = (float) (n + 1000 * level);
        s[cycleLength] = s[0];
    }
    struct Case { int level; float position; float expected; };
    // Out-of-range or non-finite positions read sample 0 of the level, 1000 at level 1, and levels
    // clamp to 0 or 10.
    const Case cases[] = {
        { 0, 0.0f, 0.0f },
        { 0, 10.25f, 10.25f },
        { 3, 100.5f, 3100.5f },
        { 0, 2047.0f, 2047.0f },
        { 0, 2047.5f, 1023.5f },        // halfway to the guard sample (sample 0)
        { 2, 2047.5f, 2000.0f + 1023.5f },
        { -4, 5.0f, 5.0f },             // level clamped to 0
        { 40, 5.0f, 10005.0f },         // level clamped to 10
        { 0, -3.0f, 0.0f },
        { 0, 2048.0f, 0.0f },
        { 0, 1.0e9f, 0.0f },
        { 1, notANumber, 1000.0f },
        { 1, -inf, 1000.0f },
        { 1, inf, 1000.0f },            // the guard sample
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (readMipLevel (frame, c.level, c.position), c.expected)
            << "level " << c.level << " position " << c.position;
}

TEST (WavetableMipMap, ReadWavetableMorphCrossfadesAndClamps)
{
    // Frame f holds the constant f + 1 in every level.
    Wavetable table;
    table.frameCount = 16;
    table.frames.resize (16);
    for (int f = 0; f < 16; ++f)
        for (auto& level : table.frames[(size_t) f].levels)
            std::fill (level.begin(), level.end(), (float) (f + 1));

    struct Case { int frameCount; size_t framesStored; float morph; float expected; };
    // Morph m reads position m × (frameCount - 1). With 16 frames, 0.5 gives 7.5, halfway between
    // values 8 and 9, so 8.5; with 2 frames it gives 1.5. A count of zero or less, or no stored
    // frames, gives 0.
    const Case cases[] = {
        { 16, 16, 0.0f, 1.0f },
        { 16, 16, 1.0f, 16.0f },        // frame 15 exactly
        { 16, 16, 0.5f, 8.5f },
        { 16, 16, 1.0f / 15.0f, 2.0f },
        { 16, 16, 0.9999999f, 16.0f },
        { 16, 16, -1.0f, 1.0f },
        { 16, 16, 3.0f, 16.0f },
        { 16, 16, notANumber, 1.0f },
        { 16, 16, -inf, 1.0f },
        { 16, 16, inf, 16.0f },
        { 2, 16, 0.5f, 1.5f },
        { 1, 16, 0.7f, 1.0f },
        { 0, 16, 0.5f, 0.0f },
        { -3, 16, 0.5f, 0.0f },
        { 16, 3, 1.0f, 3.0f },          // a count beyond the stored frames reads only those
        { 16, 0, 0.5f, 0.0f },
    };
    for (const auto& c : cases)
    {
        // The full table is used when all 16 frames are stored; otherwise a copy keeps only the
        // first framesStored, with the same frameCount.
        table.frameCount = c.frameCount;
        Wavetable shorter;
        shorter.frameCount = c.frameCount;
        shorter.frames.assign (table.frames.begin(), table.frames.begin() + (long) c.framesStored);
        const auto& t = c.framesStored == table.frames.size() ? table : shorter;
        EXPECT_NEAR (readWavetableMorph (t, c.morph, 3, 100.0f), c.expected, 1e-5)
            << "count " << c.frameCount << " stored " << c.framesStored << " morph " << c.morph;
    }
}

TEST (WavetableMipMap, BuildWavetableGeneratesFramesAtTheirMorphPositions)
{
    // A generator whose amplitude is its t: frame i must be a sine of amplitude i / (n - 1)
    // before normalisation, so at any level its peak is 1 except for t = 0 (silence).
    static std::vector<float> seenT;
    seenT.clear();
    // The lambda captures nothing and reaches seenT only because it is static, recording each
    // morph position it is called with.
    const WavetableGenerator gen = [] (int32_t, float t, float* s)
    {
        seenT.push_back (t);
        for (int n = 0; n < cycleLength; ++n)
            s[n] += (float) (t * std::sin (2.0 * M_PI * 3 * n / cycleLength));
    };
    struct Case { int count; std::vector<float> ts; };
    const Case cases[] = { { 4, { 0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f } }, { 1, { 0.0f } }, { 0, {} } };
    for (const auto& c : cases)
    {
        seenT.clear();
        Wavetable table;
        buildWavetable (table, c.count, "Test", gen);
        EXPECT_EQ (table.name, "Test");
        EXPECT_EQ (table.frameCount, c.count);
        ASSERT_EQ (table.frames.size(), (size_t) c.count);
        ASSERT_EQ (seenT.size(), c.ts.size());
        for (size_t i = 0; i < c.ts.size(); ++i)
        {
            EXPECT_FLOAT_EQ (seenT[i], c.ts[i]);
            EXPECT_NEAR (peakOf (table.frames[i].levels[0].data()), c.ts[i] > 0 ? 1.0 : 0.0, 1e-6);
            // Level 10's band lies below harmonic 3, so what remains there is rounding residue
            // that must not be normalised up.
            EXPECT_LE (peakOf (table.frames[i].levels[10].data()), 1e-6); // harmonic 3 only: residue stays residue
        }
    }
}
