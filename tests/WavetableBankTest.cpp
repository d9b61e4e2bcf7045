/*
 * Checks the built-in wavetable bank and the generators behind it. A fixture builds the whole bank
 * once per suite into a shared static array, and the fixture tests only read frames from it. Those
 * tests check the names and level shapes, the level-0 harmonic ratios against values worked out
 * independently, exact identities between frames and basic shapes, and the quiet high levels of
 * table 17. The plain tests call single generators into zeroed cycle buffers and compare the
 * output with a float sum of sines from the sine table, or with std::sin of each formula.
 */
#include "CycleReference.h"
#include "MipMapBuilder.h"
#include "ParameterLayout.h"
#include "WavetableBank.h"
#include "WavetableGenerators.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace fenro;
using namespace fenro::testing;

namespace
{
class WavetableBankTest : public ::testing::Test
{
protected:
    // Runs once before the first fixture test, so all of them share one bank; a test that changed
    // it would change what every later test sees.
    static void SetUpTestSuite()
    {
        bank = std::make_unique<Wavetable[]> (numBuiltInWavetables);
        buildWavetableBank (bank.get());
    }
    static void TearDownTestSuite() { bank.reset(); }

    // Unchecked lookup: table must lie within the bank and index within that table's stored
    // frames.
    static const WavetableFrame& frame (int table, int index) { return bank[(size_t) table].frames[(size_t) index]; }

    static std::unique_ptr<Wavetable[]> bank;
};

std::unique_ptr<Wavetable[]> WavetableBankTest::bank;
} // namespace

TEST_F (WavetableBankTest, NamesFollowTheChoiceItemsAndFramesAreWellFormed)
{
    const auto names = ChoiceItems::wavetableNames();
    // ASSERT stops here on a length mismatch, since the loop below indexes both the bank and the
    // names with the same i.
    ASSERT_EQ (names.size(), numBuiltInWavetables);
    for (int i = 0; i < numBuiltInWavetables; ++i)
    {
        SCOPED_TRACE (names[i].toStdString());
        EXPECT_EQ (bank[(size_t) i].name, names[i].toStdString());
        // The first four tables are single-frame basic shapes, and every later table stores 16
        // frames.
        EXPECT_EQ (bank[(size_t) i].frameCount, i < 4 ? 1 : 16);
        ASSERT_EQ ((int) bank[(size_t) i].frames.size(), bank[(size_t) i].frameCount);
        for (const auto& f : bank[(size_t) i].frames)
            for (const auto& level : f.levels)
            {
                // Each level holds the cycle plus a guard sample at index cycleLength, which must
                // repeat sample 0 so that interpolation past the last sample wraps to the start.
                ASSERT_EQ (level.size(), (size_t) levelLength);
                ASSERT_EQ (level[cycleLength], level[0]);
                const double peak = peakOf (level.data(), levelLength);
                ASSERT_TRUE (std::isfinite (peak));
                // Either normalised, or a negligible band kept below -80 dB.
                ASSERT_TRUE (std::abs (peak - 1.0) < 1e-6 || peak <= negligibleLevelRatio) << peak;
            }
    }
}

// Harmonic magnitudes of level 0 relative to the strongest harmonic, from an independent
// evaluation of each generator's formula (double precision, plain DFT).
TEST_F (WavetableBankTest, SpectralSignaturesOfEveryGenerator)
{
    struct Case { int table, frame, reference; std::vector<std::pair<int, float>> ratios; };
    // Worked example: Basic Saw falls as 1/k, so harmonic 2 is 0.5 and harmonic 9 is 0.111111 of
    // harmonic 1; table 3 keeps odd harmonics at 1/k², so harmonic 5 is 0.04. Table 2 lists no
    // ratios, so only its reference is computed and nothing is checked for it.
    const Case cases[] = {
        { 0, 0, 1, { { 2, 0.5f }, { 3, 0.333333f }, { 4, 0.25f }, { 9, 0.111111f } } },
        { 1, 0, 1, { { 3, 0.333333f }, { 5, 0.2f }, { 7, 0.142857f }, { 17, 0.0588235f } } },
        { 2, 0, 1, {  } },
        { 3, 0, 1, { { 3, 0.111111f }, { 5, 0.04f }, { 7, 0.0204082f }, { 17, 0.00346021f } } },
        { 4, 3, 1, { { 2, 0.5f }, { 3, 0.333333f }, { 206, 0.00291264f }, { 207, 0.0f } } },
        { 4, 10, 1, { { 2, 0.5f }, { 3, 0.333333f }, { 684, 2.97152e-08f }, { 685, 0.0f } } },
        { 5, 3, 1, { { 3, 0.333333f }, { 5, 0.2f }, { 7, 0.142857f }, { 15, 0.0666667f } } },
        { 5, 10, 1, { { 2, 0.333333f }, { 3, 0.333333f }, { 5, 0.2f }, { 11, 0.0909091f } } },
        { 6, 3, 1, { { 2, 0.575681f }, { 3, 0.440311f }, { 4, 0.375688f }, { 9, 0.250237f } } },
        { 6, 10, 1, { { 2, 0.50011f }, { 3, 0.33355f }, { 4, 0.250367f }, { 24, 0.179908f } } },
        { 7, 3, 3, { { 1, 0.409234f }, { 5, 0.200885f }, { 7, 0.0163532f } } },
        { 7, 10, 7, { { 3, 0.924485f }, { 5, 0.697267f }, { 1, 0.678402f } } },
        { 8, 3, 1, { { 2, 0.444975f }, { 3, 0.238472f }, { 4, 0.122262f }, { 13, 0.0744593f } } },
        { 8, 10, 1, { { 4, 0.324302f }, { 3, 0.252998f }, { 5, 0.236584f }, { 2, 0.0804962f } } },
        { 9, 3, 1, { { 3, 0.269776f }, { 5, 0.111568f }, { 7, 0.0141769f } } },
        { 9, 10, 5, { { 3, 0.320078f }, { 9, 0.292555f }, { 7, 0.219883f }, { 17, 0.00153158f } } },
        { 10, 3, 1, { { 3, 0.31797f }, { 5, 0.188253f }, { 7, 0.13489f }, { 17, 0.0551358f } } },
        { 10, 10, 1, { { 3, 0.333307f }, { 5, 0.199952f }, { 7, 0.142788f }, { 17, 0.0586541f } } },
        { 11, 3, 1, { { 2, 0.074f }, { 3, 0.032f } } },
        { 11, 10, 1, { { 2, 0.13f }, { 3, 0.06f } } },
        { 12, 3, 3, { { 5, 0.854633f }, { 7, 0.715917f }, { 1, 0.55373f }, { 4, 0.203867f } } },
        { 12, 10, 36, { { 41, 0.830346f }, { 38, 0.762325f }, { 39, 0.705586f }, { 10, 0.551439f } } },
        { 13, 3, 2, { { 6, 0.63947f }, { 10, 0.553774f }, { 7, 0.465536f }, { 5, 0.0768822f } } },
        { 13, 10, 3, { { 10, 0.553727f }, { 9, 0.395895f }, { 22, 0.37409f }, { 24, 0.266878f } } },
        { 14, 3, 9, { { 25, 0.728345f }, { 19, 0.689758f }, { 23, 0.661622f }, { 11, 0.245255f } } },
        { 14, 10, 233, { { 255, 0.735151f }, { 235, 0.688327f }, { 257, 0.685705f }, { 47, 0.616425f } } },
        { 15, 3, 1, { { 2, 0.815322f }, { 3, 0.692661f }, { 5, 0.415599f }, { 13, 0.159855f } } },
        { 15, 10, 3, { { 6, 0.500001f }, { 9, 0.333334f }, { 12, 0.250001f }, { 27, 0.111115f } } },
        { 16, 3, 1, { { 3, 0.617487f }, { 5, 0.43367f }, { 9, 0.40282f }, { 19, 0.123308f } } },
        { 16, 10, 25, { { 13, 0.940023f }, { 9, 0.920234f }, { 32, 0.881641f }, { 1, 0.479316f } } },
        { 17, 3, 202, { { 187, 0.944337f }, { 203, 0.911028f }, { 201, 0.882889f }, { 172, 0.703826f } } },
        { 17, 10, 689, { { 664, 0.964368f }, { 644, 0.962129f }, { 709, 0.942383f }, { 725, 0.881373f } } },
        { 18, 3, 2, { { 3, 0.980694f }, { 1, 0.980389f }, { 4, 0.936457f }, { 9, 0.659036f } } },
        { 18, 10, 10, { { 11, 0.980139f }, { 9, 0.948442f }, { 12, 0.90467f }, { 18, 0.848686f } } },
        { 19, 3, 1, { { 3, 0.124243f }, { 2, 0.0405211f }, { 5, 0.0213913f } } },
        { 19, 10, 1, { { 3, 0.215346f }, { 2, 0.0801244f }, { 5, 0.0738918f }, { 9, 0.0114386f } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (bank[(size_t) c.table].name + " frame " + std::to_string (c.frame));
        const auto& level0 = frame (c.table, c.frame).levels[0];
        // Only magnitudes are compared, so phase differences between the generator and the
        // reference evaluation don't count.
        const double reference = std::abs (harmonic (level0.data(), c.reference));
        // Tolerance is 1% of the expected ratio plus 2e-4: for 0.5 it allows 0.0052, and for an
        // expected 0.0, such as harmonic 207 of table 4 frame 3, the magnitude must stay under
        // 2e-4 of the reference.
        for (const auto& [k, expected] : c.ratios)
            EXPECT_NEAR (std::abs (harmonic (level0.data(), k)) / reference, expected, 0.01 * expected + 2e-4)
                << "harmonic " << k;
    }
}

TEST_F (WavetableBankTest, FrameIdentities)
{
    // The cases use shape 0 as the sine, 1 as the saw and 2 as the square.
    WavetableFrame shapes[3];
    buildBasicShapes (shapes);
    struct Case { const char* what; const WavetableFrame& a; const WavetableFrame& b; };
    // Each pair must match at every mip level, guard sample included, within 2e-5; morph end
    // points therefore reduce to basic shapes, and frame 0 of tables 4, 9, 12 and 14 is a pure
    // sine.
    const Case cases[] = {
        { "Basic Saw = saw shape", frame (0, 0), shapes[1] },
        { "Basic Square = square shape", frame (1, 0), shapes[2] },
        { "Basic Sine = sine shape", frame (2, 0), shapes[0] },
        { "Odd / Even 0 = Basic Square", frame (5, 0), frame (1, 0) },
        { "Odd / Even 15 = Basic Saw", frame (5, 15), frame (0, 0) },
        { "Harmonic Sweep 0 = sine", frame (4, 0), shapes[0] },
        { "Harmonic Sweep 15 = Basic Saw", frame (4, 15), frame (0, 0) },
        { "Growl Bass 0 = sine", frame (9, 0), shapes[0] },
        { "FM Metal 0 = sine", frame (12, 0), shapes[0] },
        { "Fold Screamer 0 = sine", frame (14, 0), shapes[0] },
    };
    for (const auto& c : cases)
        for (int level = 0; level < numMipLevels; ++level)
            for (int n = 0; n < levelLength; ++n)
                ASSERT_NEAR (c.a.levels[(size_t) level][(size_t) n], c.b.levels[(size_t) level][(size_t) n], 2e-5)
                    << c.what << ", level " << level << ", sample " << n;
}

TEST (WavetableGenerators, BitDirtEndsAsATwoLevelCycle)
{
    std::vector<float> x (cycleLength, 0.0f);
    generateBitDirt (15, 1.0f, x.data());
    int changes = 0;
    for (int n = 0; n < cycleLength; ++n)
    {
        // Every sample must be exactly +1 or -1, so the cycle has only two values.
        ASSERT_EQ (std::abs (x[(size_t) n]), 1.0f) << n;
        if (n > 0 && x[(size_t) n] != x[(size_t) n - 1])
        {
            ++changes;
            // Changes may fall only on multiples of 49, where a new sample is held; the check
            // after the loop demands at least three changes.
            EXPECT_EQ (n % 49, 0) << "values change only where a new sample is held";
        }
    }
    EXPECT_GT (changes, 2);
}

// The FFT-evaluated harmonic sums against the plain sum of sines, accumulated in float.
TEST (WavetableGenerators, HarmonicSumsMatchTheDirectSum)
{
    struct Case
    {
        const char* name;
        WavetableGenerator generator;
        float t;
        int highest;
        std::function<double (int)> amplitude;
    };
    // Each case gives the generator, its morph position t, the highest harmonic summed and the
    // amplitude of harmonic k. The saw law alternates sign, giving +1, -1/2, +1/3, while the
    // triangle law keeps odd k at 1/k² with alternating sign, so k = 3 gives -1/9.
    const Case cases[] = {
        { "Basic Saw", generateBasicSaw, 0.0f, 1024, [] (int k) { return (k % 2 ? 1.0 : -1.0) / k; } },
        { "Basic Triangle", generateBasicTriangle, 0.0f, 1024,
          [] (int k) { return k % 2 ? ((((k - 1) / 2) % 2) ? -1.0 : 1.0) / (double (k) * k) : 0.0; } },
        { "Reese Engine", generateReeseEngine, 0.4f, 1024,
          [] (int k) { return std::abs (std::cos (0.15 * k * (6.5 * double (0.4f) + 0.5))) / k; } },
    };
    const auto& table = SineTable::get();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<float> direct (cycleLength, 0.0f), fast (cycleLength, 0.0f);
        for (int k = 1; k <= c.highest; ++k)
        {
            const double a = c.amplitude (k);
            // Index (k * n) % cycleLength reads sin(2πkn/cycleLength) exactly from the table
            // without interpolation, and a zero amplitude skips the inner loop.
            for (int n = 0; a != 0.0 && n < cycleLength; ++n)
                direct[(size_t) n] += (float) a * (float) table.s[(size_t) ((k * n) % cycleLength)];
        }
        // The direct sum is scaled by its own peak, so the generator output is expected at peak 1
        // as well.
        const double peak = peakOf (direct.data());
        c.generator (0, c.t, fast.data());
        for (int n = 0; n < cycleLength; ++n)
            ASSERT_NEAR (fast[(size_t) n], direct[(size_t) n] / peak, 1e-5) << n;
    }
}

// Generators that evaluate their sines from tables or a rotating phasor, against std::sin of
// the formula at every sample.
TEST (WavetableGenerators, TabulatedSinesMatchTheFormula)
{
    auto th = [] (int n) { return 2.0 * M_PI * n / cycleLength; };
    // These are the partial ratios of the Metal Clang formula. Each partial is weighted by a
    // Gaussian in j/9 centred on t with width 0.3, and by one over the square root of its ratio.
    const double ratios[] = { 1.0, 2.76, 5.4, 8.93, 13.34, 18.6, 24.8, 31.9, 40.1, 49.4 };
    struct Case { const char* name; WavetableGenerator generator; float t; std::function<double (int)> formula; };
    const Case cases[] = {
        { "Basic Sine", generateBasicSine, 0.0f, [&] (int n) { return std::sin (th (n)); } },
        { "Growl Bass", generateGrowlBass, 0.6f,
          [&] (int n) { return std::sin (th (n) + 5.0 * double (0.6f) * std::sin (2.0 * th (n))); } },
        { "Sub Round", generateSubRound, 0.4f, [&] (int n)
          { const double t = double (0.4f);
            return std::sin (th (n)) + (0.12 * t + 0.05) * std::sin (2 * th (n)) + (0.06 * t + 0.02) * std::sin (3 * th (n)); } },
        { "FM Metal", generateFmMetal, 0.8f, [&] (int n)
          { const double t = double (0.8f);
            return std::sin (th (n) + 24.0 * t * std::sin ((2.5 * t + 1.0) * th (n))); } },
        { "Metal Clang", generateMetalClang, 0.3f, [&] (int n)
          { double sum = 0.0;
            for (int j = 0; j < 10; ++j)
                sum += std::exp (-0.5 * std::pow ((j / 9.0 - double (0.3f)) / 0.3, 2.0)) / std::sqrt (ratios[j])
                       * std::sin (ratios[j] * th (n));
            return sum; } },
        { "Sub Punch", generateSubPunch, 1.0f, [&] (int n)
          { return std::tanh (2.5 * (std::sin (th (n)) + 0.3 * std::sin (2 * th (n)) + 0.18 * std::sin (3 * th (n)))); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<double> direct (cycleLength);
        double peak = 0.0;
        for (int n = 0; n < cycleLength; ++n)
            peak = std::max (peak, std::abs (direct[(size_t) n] = c.formula (n)));
        std::vector<float> fast (cycleLength, 0.0f);
        c.generator (0, c.t, fast.data());
        // Basic Sine is compared exactly as the formula gives it, while every other generator is
        // expected at peak 1, so its formula is scaled by 1/peak.
        const double scale = c.generator == generateBasicSine ? 1.0 : 1.0 / peak;
        for (int n = 0; n < cycleLength; ++n)
            ASSERT_NEAR (fast[(size_t) n], direct[(size_t) n] * scale, 2e-6) << n;
    }
}

// "Reese Wide" puts its band near harmonic 1024 at high positions: what is left below a
// high level's limit is a trace of the cycle. Normalised on its own (the old behaviour) it
// became a full-scale level; now it keeps its true size against the full-band level.
TEST_F (WavetableBankTest, ReeseWideHighPositionsKeepNegligibleLevelsQuiet)
{
    // Frame is both the frame index and, divided by 15, the morph position, the same spacing
    // buildWavetable gives 16 frames.
    struct Case { int frame; int level; };
    const Case cases[] = { { 15, 10 }, { 15, 6 }, { 15, 2 }, { 13, 10 }, { 12, 5 }, { 8, 10 } };
    int negligibleSeen = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("frame " + std::to_string (c.frame) + " level " + std::to_string (c.level));
        std::vector<float> raw (cycleLength, 0.0f);
        generateReeseWide (c.frame, (float) c.frame / 15.0f, raw.data());

        // Index 0 stays unused so that ab[k] is harmonic k, from 1 to 1024.
        std::vector<std::complex<double>> ab (1025);
        for (int k = 1; k <= 1024; ++k)
            ab[(size_t) k] = harmonic (raw.data(), k);
        // bandPeak over fullPeak says how much of the cycle survives in the level's band, measured
        // against the full-band cycle.
        double fullPeak = 0.0, bandPeak = 0.0;
        for (double v : resynthesise (ab, 1024))
            fullPeak = std::max (fullPeak, std::abs (v));
        for (double v : resynthesise (ab, harmonicsForLevel (c.level)))
            bandPeak = std::max (bandPeak, std::abs (v));
        const double relative = bandPeak / fullPeak;

        const double built = peakOf (frame (17, c.frame).levels[(size_t) c.level].data());
        // Below negligibleLevelRatio the built level must keep that true size within 5%; otherwise
        // it is normalised to peak 1.
        if (relative < negligibleLevelRatio)
        {
            ++negligibleSeen;
            EXPECT_NEAR (built, relative, 0.05 * relative + 1e-9) << "before the mend this was 1.0";
        }
        else
        {
            EXPECT_NEAR (built, 1.0, 1e-6);
        }
    }
    // At least three of the six cases must land on the negligible side, so the test can't pass on
    // the normalised branch alone.
    EXPECT_GE (negligibleSeen, 3);
}
