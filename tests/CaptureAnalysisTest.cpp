// Capture analysis measured on synthetic sounds: found roots in cents, published frames against
// the input's own period, the window layout, fallbacks, failed captures and slot rotation.
#include "CaptureAnalysis.h"
#include "CaptureSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace
{
using fenro::CaptureAnalysis;

// The three test waveforms; harmonicAmplitude gives the sine-series coefficients that makeTone and
// the reference period in PublishedFrameOfASawIsOnePeriodOfTheInput both build from.
enum class Shape
{
    sine,
    saw,
    square
};

const char* nameOf (Shape shape)
{
    return shape == Shape::sine ? "sine" : (shape == Shape::saw ? "saw" : "square");
}

// Coefficient of sin(k·phase) for harmonic k ≥ 1. The saw alternates sign and falls as 1/k (k = 2
// gives −0.5, k = 3 gives 1/3). The square keeps only odd harmonics at 1/k. The sine has only k =
// 1.
double harmonicAmplitude (Shape shape, int k)
{
    switch (shape)
    {
        case Shape::sine: return k == 1 ? 1.0 : 0.0;
        case Shape::saw: return (k % 2 == 1 ? 1.0 : -1.0) / k;
        case Shape::square: return k % 2 == 1 ? 1.0 / k : 0.0;
    }
    // Reached only for a value outside the enum; it keeps every path returning.
    return 0.0;
}

/** Additive, band-limited to harmonics below the Nyquist frequency; each harmonic is advanced
    by a complex rotation in double precision. */
std::vector<float> makeTone (Shape shape, double frequency, double sampleRate, int numSamples, double amplitude = 0.5)
{
    // The harmonics are accumulated in double, and only the normalised result is converted to
    // float.
    std::vector<double> sum (static_cast<size_t> (numSamples), 0.0);
    // Stops at the first harmonic at or above Nyquist. For example, 440 Hz at 44.1 kHz keeps k =
    // 1..50, because 50·440 = 22000 < 22050 and 51·440 = 22440 is not.
    for (int k = 1; k * frequency < 0.5 * sampleRate; ++k)
    {
        const double a = harmonicAmplitude (shape, k);
        // Skips harmonics with no amplitude (every harmonic but the first of a sine, the even ones
        // of a square), so they cost no rotation loop.
        if (a == 0.0)
            continue;
        // Phase step per sample of harmonic k, in radians.
        const double w = 2.0 * juce::MathConstants<double>::pi * k * frequency / sampleRate;
        const double c = std::cos (w), s = std::sin (w);
        // (re, im) starts at angle 0 on the unit circle, so im is sin(n·w) at sample n. Every
        // harmonic therefore starts at phase 0, and the sum is 0 at sample 0.
        double re = 1.0, im = 0.0;
        for (auto& v : sum)
        {
            v += a * im;
            // nextRe keeps the rotated real part aside so that im is computed from the old,
            // unrotated pair.
            const double nextRe = re * c - im * s;
            im = re * s + im * c;
            re = nextRe;
        }
    }

    // The sum is normalised to its absolute peak, so every tone peaks at exactly `amplitude`,
    // whatever its shape or harmonic count.
    double peak = 0.0;
    for (double v : sum)
        peak = std::max (peak, std::abs (v));
    std::vector<float> out (sum.size());
    for (size_t i = 0; i < sum.size(); ++i)
        out[i] = static_cast<float> (amplitude * sum[i] / peak);
    return out;
}

juce::AudioBuffer<float> toBuffer (const std::vector<float>& samples, int channels = 1)
{
    // The same samples go into every channel, so a stereo buffer has identical channels.
    juce::AudioBuffer<float> buffer (channels, static_cast<int> (samples.size()));
    for (int ch = 0; ch < channels; ++ch)
        std::copy (samples.begin(), samples.end(), buffer.getWritePointer (ch));
    return buffer;
}

double centsBetween (double found, double expected)
{
    // Positive when `found` is sharp. For example, 441 Hz against 440 Hz gives about +3.93 cents.
    return 1200.0 * std::log2 (found / expected);
}

std::vector<float> levelZero (const fenro::WavetableFrame& frame)
{
    // Returned by value, so a test can keep a frame's content and compare it after later captures
    // have been published.
    return frame.levels[0];
}

// What a failed capture must leave: no wavetable, no audio, the default root, zero confidence and
// an empty method.
void expectReset (const CaptureAnalysis& analysis, const char* label)
{
    EXPECT_FALSE (analysis.hasWavetable()) << label;
    EXPECT_EQ (analysis.getCurrentAudio(), nullptr) << label;
    EXPECT_EQ (analysis.getRootHz(), fenro::defaultCaptureRootHz) << label;
    EXPECT_EQ (analysis.getConfidence(), 0.0f) << label;
    EXPECT_TRUE (analysis.getReport().method.empty()) << label;
}
} // namespace

// 3 rates × 5 roots × 3 shapes give 45 captures of 0.3 s each. Each must be found within one cent,
// with full confidence and without fallback.
TEST (CaptureAnalysis, FindsTheRootOfSinesSawsAndSquaresWithinOneCent)
{
    const double rates[] = { 44100.0, 48000.0, 96000.0 };
    const double roots[] = { 82.41, 130.81, 261.63, 440.0, 600.0 };
    const Shape shapes[] = { Shape::sine, Shape::saw, Shape::square };

    for (const double rate : rates)
        for (const double root : roots)
            for (const Shape shape : shapes)
            {
                CaptureAnalysis analysis;
                const auto tone = makeTone (shape, root, rate, static_cast<int> (0.3 * rate));
                ASSERT_TRUE (analysis.analyseCapture (toBuffer (tone), rate));

                const auto report = analysis.getReport();
                EXPECT_NEAR (centsBetween (analysis.getRootHz(), root), 0.0, 1.0)
                    << nameOf (shape) << " " << root << " Hz at " << rate << " Hz";
                EXPECT_EQ (analysis.getConfidence(), 1.0f) << nameOf (shape) << " " << root << " Hz at " << rate << " Hz";
                EXPECT_EQ (report.method, "yin_multiwindow");
                EXPECT_FALSE (report.usedFallback);
                // The report carries one frequency per window that windowStarts lays out for this
                // length.
                ASSERT_EQ (report.windowFrequencies.size(), CaptureAnalysis::windowStarts (static_cast<int> (tone.size())).size());
                // A flag of 1 means the window was kept as an inlier, so no window may be rejected
                // for these steady tones.
                for (const int inlier : report.inlierFlags)
                    EXPECT_EQ (inlier, 1);
            }
}

// Poisons up to 1% of the samples with NaN and ±infinity at seeded random positions. Neither the
// root nor the published frame or audio may be affected.
TEST (CaptureAnalysis, IgnoresOnePercentOfNonFiniteSamples)
{
    struct Case
    {
        Shape shape;
        double root, rate;
        int channels;
    };
    const Case cases[] = {
        { Shape::saw, 220.0, 44100.0, 1 },  { Shape::sine, 440.0, 48000.0, 1 },
        { Shape::square, 110.0, 96000.0, 2 }, { Shape::saw, 587.33, 48000.0, 2 },
    };

    for (const auto& c : cases)
    {
        const auto tone = makeTone (c.shape, c.root, c.rate, static_cast<int> (0.5 * c.rate));
        auto buffer = toBuffer (tone, c.channels);
        // The fixed seed makes the poisoned positions the same on every run.
        juce::Random random (1234);
        // n % 3 cycles through NaN, +inf and −inf.
        const float poison[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity() };
        // numSamples / 100 writes; 0.5 s at 48 kHz gives 240. Positions and channels are drawn at
        // random and may repeat, so at most 1% of one channel's samples is hit.
        for (int n = 0; n < buffer.getNumSamples() / 100; ++n)
            buffer.setSample (random.nextInt (c.channels), random.nextInt (buffer.getNumSamples()), poison[n % 3]);

        CaptureAnalysis analysis;
        ASSERT_TRUE (analysis.analyseCapture (buffer, c.rate));
        EXPECT_NEAR (centsBetween (analysis.getRootHz(), c.root), 0.0, 1.0) << nameOf (c.shape) << " " << c.root << " Hz";
        // Both the wavetable frame and the stored audio must be finite, so no poisoned sample may
        // pass through to either.
        for (const float s : levelZero (*analysis.getCurrentFrame()))
            ASSERT_TRUE (std::isfinite (s));
        for (const float s : analysis.getCurrentAudio()->samples)
            ASSERT_TRUE (std::isfinite (s));
    }
}

// The expected starts follow one rule. There are no windows below 4096 samples. The last window
// starts at length − 4096. Windows are at least 2048 apart, up to eight of them, at
// floor(k·(length − 4096)/(count − 1)). For 20480, that is 16384/7 ≈ 2340.57 apart, giving 2340,
// 4681, 7021 and so on.
TEST (CaptureAnalysis, SpreadsUpToEightWindowsEvenlyOverTheSound)
{
    struct Case
    {
        int length;
        std::vector<int> starts;
    };
    const Case cases[] = {
        { 0, {} },
        { 4095, {} },
        { 4096, { 0 } },
        { 6143, { 0 } },
        { 6144, { 0, 2048 } },
        { 10240, { 0, 2048, 4096, 6144 } },
        { 20480, { 0, 2340, 4681, 7021, 9362, 11702, 14043, 16384 } },
        { 1000000, { 0, 142272, 284544, 426816, 569088, 711360, 853632, 995904 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (CaptureAnalysis::windowStarts (c.length), c.starts) << c.length << " samples";

    // A steady 440 Hz sine of 2 s at 44.1 kHz: eight windows, each sure of its estimate.
    CaptureAnalysis analysis;
    // 88200 samples leave 84104 samples past the first window, far more than seven hops of 2048,
    // so all eight windows are used.
    ASSERT_TRUE (analysis.analyseCapture (toBuffer (makeTone (Shape::sine, 440.0, 44100.0, 88200)), 44100.0));
    const auto report = analysis.getReport();
    ASSERT_EQ (report.windowConfidences.size(), 8u);
    for (size_t w = 0; w < 8; ++w)
    {
        EXPECT_EQ (report.windowConfidences[w], 1.0f);
        EXPECT_NEAR (centsBetween (report.windowFrequencies[w], 440.0), 0.0, 1.0);
    }
    EXPECT_NEAR (centsBetween (report.medianHz, 440.0), 0.0, 1.0);
    EXPECT_NEAR (centsBetween (report.weightedRootHz, 440.0), 0.0, 1.0);
    EXPECT_EQ (report.meanConfidence, 1.0f);
}

// Each case starts from a published saw. A case either publishes through a fallback or fails and
// must reset the report, without republishing or rotating.
TEST (CaptureAnalysis, FallsBackOrFailsOnSoundsItCannotPitch)
{
    const double rate = 44100.0;
    // A line rising from 0 to 0.999 over 1000 samples; it never repeats, so no period can be cut
    // from it.
    const auto ramp = [] {
        std::vector<float> v (1000);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = static_cast<float> (i) / 1000.0f;
        return v;
    }();

    struct Case
    {
        const char* label;
        juce::AudioBuffer<float> input;
        double rate;
        bool published;
        const char* method; // for published cases
        bool sineCycle;     // the published cycle is one period of a sine
    };
    std::vector<Case> cases;
    // 3000 samples are shorter than the 4096-sample window; 441 Hz is exactly 100 samples per
    // cycle at 44.1 kHz.
    cases.push_back ({ "shorter than one window", toBuffer (makeTone (Shape::sine, 441.0, rate, 3000)), rate, true, "zero_crossing_fallback", true });
    // 21 Hz has a period of 2100 samples at 44.1 kHz.
    cases.push_back ({ "below the search range", toBuffer (makeTone (Shape::sine, 21.0, rate, 44100)), rate, true, "zero_crossing_fallback", true });
    cases.push_back ({ "a single upward crossing", toBuffer (ramp), rate, true, "whole_buffer_fallback", false });
    // Amplitude 0.001 still publishes, while the 1e-4 case below fails, so the level gate lies
    // between the two.
    cases.push_back ({ "quiet but above the level gate", toBuffer (makeTone (Shape::sine, 441.0, rate, 3000, 0.001)), rate, true, "zero_crossing_fallback", true });
    // 1422.6 Hz is about 44100/31, so the 31 samples hold roughly one cycle.
    cases.push_back ({ "31 samples", toBuffer (makeTone (Shape::sine, 1422.6, rate, 31)), rate, false, "", false });
    // 2205 Hz is exactly 20 samples per cycle at 44.1 kHz.
    cases.push_back ({ "a cycle of under 32 samples", toBuffer (makeTone (Shape::sine, 2205.0, rate, 3000)), rate, false, "", false });
    // 400 Hz at 8 kHz is also 20 samples per period.
    cases.push_back ({ "a period of under 32 samples", toBuffer (makeTone (Shape::sine, 400.0, 8000.0, 8000)), 8000.0, false, "", false });
    cases.push_back ({ "silence", toBuffer (std::vector<float> (44100, 0.0f)), rate, false, "", false });
    cases.push_back ({ "DC only", toBuffer (std::vector<float> (44100, 0.5f)), rate, false, "", false });
    cases.push_back ({ "below the level gate", toBuffer (makeTone (Shape::sine, 441.0, rate, 44100, 1.0e-4)), rate, false, "", false });
    cases.push_back ({ "only non-finite samples", toBuffer (std::vector<float> (8192, std::numeric_limits<float>::quiet_NaN())), rate, false, "", false });
    cases.push_back ({ "no channels", juce::AudioBuffer<float> (0, 4096), rate, false, "", false });
    cases.push_back ({ "no samples", juce::AudioBuffer<float> (2, 0), rate, false, "", false });
    cases.push_back ({ "rate 0", toBuffer (makeTone (Shape::sine, 441.0, rate, 8192)), 0.0, false, "", false });
    cases.push_back ({ "negative rate", toBuffer (makeTone (Shape::sine, 441.0, rate, 8192)), -44100.0, false, "", false });
    cases.push_back ({ "rate not a number", toBuffer (makeTone (Shape::sine, 441.0, rate, 8192)), std::nan (""), false, "", false });

    for (const auto& c : cases)
    {
        // Start from a published sound, so that a failure visibly resets it.
        CaptureAnalysis analysis;
        // The first successful capture moves the current slot from 0 to 1; a failure must leave
        // slot 1 and its frame in place.
        ASSERT_TRUE (analysis.analyseCapture (toBuffer (makeTone (Shape::saw, 220.0, rate, 8192)), rate));
        const auto* frameBefore = analysis.getCurrentFrame();

        EXPECT_EQ (analysis.analyseCapture (c.input, c.rate), c.published) << c.label;
        if (! c.published)
        {
            expectReset (analysis, c.label);
            EXPECT_EQ (analysis.getCurrentFrame(), frameBefore) << c.label;
            EXPECT_EQ (analysis.getCurrentSlot(), 1) << c.label;
            continue;
        }

        ASSERT_TRUE (analysis.hasWavetable()) << c.label;
        // A fallback publishes a wavetable but reports the default root and zero confidence.
        EXPECT_EQ (analysis.getRootHz(), fenro::defaultCaptureRootHz) << c.label;
        EXPECT_EQ (analysis.getConfidence(), 0.0f) << c.label;
        const auto report = analysis.getReport();
        EXPECT_EQ (report.method, c.method) << c.label;
        EXPECT_TRUE (report.usedFallback) << c.label;

        // The frame is one cycle of the input: its level 0 has its energy in harmonic 1.
        if (c.sineCycle)
        {
            const auto cycle = levelZero (*analysis.getCurrentFrame());
            // A single DFT bin at harmonic 1 over the first 2048 points of level 0, compared with
            // the total energy.
            double fundamental = 0.0, total = 0.0;
            std::complex<double> bin;
            for (int n = 0; n < 2048; ++n)
            {
                bin += static_cast<double> (cycle[static_cast<size_t> (n)]) * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * n / 2048.0);
                total += static_cast<double> (cycle[static_cast<size_t> (n)]) * cycle[static_cast<size_t> (n)];
            }
            // By Parseval, the energy equals (1/N)·Σ|X_k|². Harmonic 1 of a real signal fills bins
            // 1 and 2047 with equal magnitude, which gives 2|X_1|²/2048.
            fundamental = 2.0 * std::norm (bin) / 2048.0;
            EXPECT_GT (fundamental / total, 0.98) << c.label;
        }
        // Even a fallback keeps every input sample in the stored audio.
        EXPECT_EQ (analysis.getCurrentAudio()->samples.size(), static_cast<size_t> (c.input.getNumSamples())) << c.label;
    }
}

TEST (CaptureAnalysis, DetectionFiltersStayFiniteAtEveryRate)
{
    // Below 2 kHz the 1000 Hz low-pass lies above the Nyquist frequency.
    const double rates[] = { 1.0, 100.0, 1000.0, 1500.0, 2000.0, 2222.0, 8000.0, 44100.0, 768000.0, 1.0e7, 1.0e12 };
    for (const double rate : rates)
    {
        std::vector<float> noise (20000);
        juce::Random random (7);
        for (auto& s : noise)
            s = random.nextFloat() * 2.0f - 1.0f;
        // Filters the noise in place; every sample must stay finite and within ±1, allowing a tiny
        // rounding margin.
        fenro::prepareAnalysisSignal (noise, rate);
        for (const float s : noise)
            ASSERT_TRUE (std::isfinite (s) && std::abs (s) <= 1.000001f) << rate << " Hz";

        CaptureAnalysis analysis;
        // A saw at 3% of the rate has about 33.3 samples per period at any rate. For example, at
        // 44.1 kHz it is 1323 Hz.
        const auto tone = makeTone (Shape::saw, 0.03 * rate, rate, 20000);
        // Publishing is optional at these extreme rates; only finiteness is required.
        if (analysis.analyseCapture (toBuffer (tone), rate))
        {
            EXPECT_TRUE (std::isfinite (analysis.getRootHz())) << rate << " Hz";
            for (const float s : levelZero (*analysis.getCurrentFrame()))
                ASSERT_TRUE (std::isfinite (s)) << rate << " Hz";
        }
        // The window frequencies must be finite even when the analysis fails.
        for (const float f : analysis.getReport().windowFrequencies)
            ASSERT_TRUE (std::isfinite (f)) << rate << " Hz";
    }
}

TEST (CaptureAnalysis, RotatesThroughThreeSlotsKeepingThePreviousIntact)
{
    const double rate = 48000.0;
    const double roots[] = { 110.0, 220.0, 330.0, 165.0, 247.0 };
    // Slot 0 is current before any capture, and each success advances the slot by one, modulo 3.
    // The failed capture before n = 3 must not advance it.
    const int expectedSlots[] = { 1, 2, 0, 1, 2 };

    CaptureAnalysis analysis;
    // Before any capture, the current frame points at slot 0, but there is no audio.
    EXPECT_EQ (analysis.getCurrentFrame(), &analysis.getSlotFrame (0));
    EXPECT_EQ (analysis.getCurrentAudio(), nullptr);

    std::vector<float> lastFrame, lastAudio;
    const fenro::WavetableFrame* lastFramePointer = nullptr;
    for (size_t n = 0; n < std::size (roots); ++n)
    {
        if (n == 3)
        {
            // A failed capture in between neither publishes nor advances the rotation.
            EXPECT_FALSE (analysis.analyseCapture (toBuffer (std::vector<float> (9000, 0.0f)), rate));
        }

        ASSERT_TRUE (analysis.analyseCapture (toBuffer (makeTone (Shape::saw, roots[n], rate, 12000)), rate));
        const int slot = analysis.getCurrentSlot();
        EXPECT_EQ (slot, expectedSlots[n]);
        EXPECT_EQ (analysis.getCurrentFrame(), &analysis.getSlotFrame (slot));
        EXPECT_EQ (analysis.getCurrentAudio(), &analysis.getSlotAudio (slot));
        EXPECT_NEAR (centsBetween (analysis.getRootHz(), roots[n]), 0.0, 1.0);

        // The frame pointer recorded after the last capture must now be the previous slot, with
        // its frame and audio unchanged. The new frame must differ, because each root is
        // different.
        if (n > 0)
        {
            // What a voice still holds from the previous capture is untouched.
            EXPECT_EQ (&analysis.getSlotFrame (analysis.getPreviousSlot()), lastFramePointer);
            EXPECT_EQ (levelZero (*lastFramePointer), lastFrame);
            EXPECT_EQ (analysis.getSlotAudio (analysis.getPreviousSlot()).samples, lastAudio);
            EXPECT_NE (levelZero (*analysis.getCurrentFrame()), lastFrame);
        }
        // Kept by value so the next round can detect any overwrite.
        lastFramePointer = analysis.getCurrentFrame();
        lastFrame = levelZero (*lastFramePointer);
        lastAudio = analysis.getCurrentAudio()->samples;
    }
}

TEST (CaptureAnalysis, PublishedFrameOfASawIsOnePeriodOfTheInput)
{
    struct Case
    {
        Shape shape;
        double root, rate;
    };
    const Case cases[] = { { Shape::saw, 220.0, 44100.0 }, { Shape::saw, 220.0, 96000.0 }, { Shape::square, 150.0, 48000.0 } };

    for (const auto& c : cases)
    {
        CaptureAnalysis analysis;
        ASSERT_TRUE (analysis.analyseCapture (toBuffer (makeTone (c.shape, c.root, c.rate, static_cast<int> (0.5 * c.rate))), c.rate));

        // One period of the same band-limited wave, sampled at 2048 points.
        const int harmonics = static_cast<int> (std::ceil (0.5 * c.rate / c.root)) - 1;
        // Left unnormalised; the correlation below ignores positive scale, so makeTone's amplitude
        // does not matter.
        std::vector<double> period (2048, 0.0);
        for (int k = 1; k <= harmonics; ++k)
            for (int n = 0; n < 2048; ++n)
                period[static_cast<size_t> (n)] += harmonicAmplitude (c.shape, k) * std::sin (2.0 * juce::MathConstants<double>::pi * k * n / 2048.0);

        const auto frame = levelZero (*analysis.getCurrentFrame());
        // Normalised circular cross-correlation; 1 means the frame has the same shape as the
        // reference, up to scale.
        const auto correlationAt = [&] (int shift) {
            double xy = 0.0, xx = 0.0, yy = 0.0;
            for (int n = 0; n < 2048; ++n)
            {
                const double x = frame[static_cast<size_t> (n)];
                const double y = period[static_cast<size_t> ((n + shift) % 2048)];
                xy += x * y;
                xx += x * x;
                yy += y * y;
            }
            return xy / std::sqrt (xx * yy);
        };

        double best = -1.0;
        int bestShift = 0;
        // Tries every one of the 2048 circular shifts.
        for (int shift = 0; shift < 2048; ++shift)
            if (const double r = correlationAt (shift); r > best)
            {
                best = r;
                bestShift = shift;
            }

        EXPECT_GT (best, 0.99) << nameOf (c.shape) << " at " << c.rate << " Hz";
        // The cycle starts at an upward zero crossing, where the reference starts too.
        EXPECT_LT (std::min (bestShift, 2048 - bestShift), 32) << nameOf (c.shape) << " at " << c.rate << " Hz";
        // Index 2048 lies one past the cycle and must repeat sample 0.
        EXPECT_EQ (frame[2048], frame[0]);
    }
}

TEST (CaptureAnalysis, DifferenceFunctionMatchesTheDirectSum)
{
    // With lags up to 2048 and j up to 2047, the sum reads x[4095], so yinReadLength must be at
    // least 4096.
    std::vector<float> x (fenro::yinReadLength);
    juce::Random random (99);
    for (auto& s : x)
        s = random.nextFloat() - 0.5f;

    // d(τ) = Σ_{j<2048} (x_j − x_{j+τ})² for τ = 0..2048, so d has 2049 entries and d[0] is 0.
    const auto d = fenro::differenceFunction (x.data());
    ASSERT_EQ (d.size(), 2049u);
    EXPECT_EQ (d[0], 0.0f);
    // Lags 1, 38, 75 … 2036 sample the whole range.
    for (int tau = 1; tau <= 2048; tau += 37)
    {
        double direct = 0.0;
        for (int j = 0; j < 2048; ++j)
        {
            const double diff = static_cast<double> (x[static_cast<size_t> (j)]) - x[static_cast<size_t> (j + tau)];
            direct += diff * diff;
        }
        // Exact equality with the double sum rounded to float, so the function must match this
        // double accumulation bit for bit after rounding.
        EXPECT_EQ (d[static_cast<size_t> (tau)], static_cast<float> (direct)) << "lag " << tau;
    }
}
