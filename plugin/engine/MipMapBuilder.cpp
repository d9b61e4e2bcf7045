/*
 * Turns a 2048-sample cycle into the band-limited levels of a wavetable frame, one per mip level.
 * buildMipMapFromFrame transforms the cycle once with RealFft, keeps the mean-free cycle as level
 * 0 and rebuilds each later level from the lowest harmonicsForLevel bins through synthesiseBand,
 * then scales it and adds the guard sample in storeLevel. buildBasicShape skips the analysis and
 * writes sine coefficients straight into the spectrum. buildWavetable runs a generator per frame
 * into a zeroed buffer and passes each one to buildMipMapFromFrame. Every builder call makes its
 * own Scratch buffers.
 */
#include "MipMapBuilder.h"

#include "RealFft.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace fenro
{
namespace
{
    // Bins of a real FFT of one cycle: 1025 for 2048 samples, bin 0 the DC term and bin 1024 the
    // Nyquist term.
    constexpr int numBins = cycleLength / 2 + 1;

    /** Scratch for one frame: the spectrum, a band-limited copy and a time-domain buffer. */
    struct Scratch
    {
        // re/im hold the whole spectrum and are never written by synthesiseBand; bandRe/bandIm
        // receive a copy cut to one level's harmonics, so later levels still see every bin.
        std::vector<double> re = std::vector<double> (numBins), im = std::vector<double> (numBins);
        std::vector<double> bandRe = std::vector<double> (numBins), bandIm = std::vector<double> (numBins);
        std::vector<double> time = std::vector<double> (cycleLength);
        RealFft::Workspace work;
    };

    // Largest absolute sample of the first cycleLength samples; 0 for an all-zero cycle.
    double peakOf (const std::vector<double>& y)
    {
        double peak = 0.0;
        for (int n = 0; n < cycleLength; ++n)
            peak = std::max (peak, std::abs (y[static_cast<size_t> (n)]));
        return peak;
    }

    /** cos and sin of 2 pi n / 2048, n = 0..2047. */
    struct UnitCircle
    {
        std::array<double, cycleLength> c {}, s {};
        UnitCircle()
        {
            for (int n = 0; n < cycleLength; ++n)
            {
                c[static_cast<size_t> (n)] = std::cos (2.0 * 3.141592653589793238462643 * n / cycleLength);
                s[static_cast<size_t> (n)] = std::sin (2.0 * 3.141592653589793238462643 * n / cycleLength);
            }
        }
        // The table is built on the first call, as a function-local static, and reused by every
        // later call.
        static const UnitCircle& get()
        {
            static const UnitCircle circle;
            return circle;
        }
    };

    /** Inverse transform of bins 1..highest of (re, im) into scratch.time. The two top levels
        (one or two harmonics) are summed directly, which is cheaper than a transform. */
    void synthesiseBand (Scratch& s, const std::vector<double>& re, const std::vector<double>& im, int highest)
    {
        // Direct sum with a = 2 Re X[k] / N and b = -2 Im X[k] / N as the cosine and sine
        // amplitudes. (k * n) % cycleLength folds harmonic k's phase into the table: for k = 2 and
        // n = 1500, 3000 % 2048 gives entry 952. With highest 0 the loop does nothing and the
        // cycle stays silent.
        if (highest <= 2)
        {
            const auto& circle = UnitCircle::get();
            std::fill (s.time.begin(), s.time.end(), 0.0);
            for (int k = 1; k <= highest; ++k)
            {
                const double a = re[static_cast<size_t> (k)] * (2.0 / cycleLength);
                const double b = -im[static_cast<size_t> (k)] * (2.0 / cycleLength);
                for (int n = 0; n < cycleLength; ++n)
                {
                    const auto i = static_cast<size_t> ((k * n) % cycleLength);
                    s.time[static_cast<size_t> (n)] += a * circle.c[i] + b * circle.s[i];
                }
            }
            return;
        }
        // Bin 0 and every bin above highest stay zero, so the inverse yields only harmonics
        // 1..highest and no DC.
        std::fill (s.bandRe.begin(), s.bandRe.end(), 0.0);
        std::fill (s.bandIm.begin(), s.bandIm.end(), 0.0);
        std::copy (re.begin() + 1, re.begin() + highest + 1, s.bandRe.begin() + 1);
        std::copy (im.begin() + 1, im.begin() + highest + 1, s.bandIm.begin() + 1);
        RealFft::forCycle().inverse (s.bandRe.data(), s.bandIm.data(), s.time.data(), s.work);
    }

    // The entry at index cycleLength repeats sample 0, so a reader interpolating past the last
    // sample lands on the start of the cycle.
    void storeLevel (std::vector<float>& level, const std::vector<double>& y, double gain)
    {
        level.resize (levelLength);
        for (int n = 0; n < cycleLength; ++n)
            level[static_cast<size_t> (n)] = static_cast<float> (y[static_cast<size_t> (n)] * gain);
        level[cycleLength] = level[0];
    }

    // Every level, guard entry included, becomes levelLength zeros.
    void clearFrame (WavetableFrame& frame)
    {
        for (auto& level : frame.levels)
            level.assign (levelLength, 0.0f);
    }
} // namespace

void buildMipMapFromFrame (WavetableFrame& frame, const float* cycle, int count)
{
    // A cycle that is missing, too short or holds NaN or infinity is refused as silence.
    const bool usable = cycle != nullptr && count >= cycleLength
                        && std::all_of (cycle, cycle + cycleLength, [] (float v) { return std::isfinite (v); });
    if (! usable)
    {
        clearFrame (frame);
        return;
    }

    // s.time is filled from the input before the forward transform; the spectrum then drives every
    // later level.
    Scratch s;
    for (int n = 0; n < cycleLength; ++n)
        s.time[static_cast<size_t> (n)] = static_cast<double> (cycle[n]);

    RealFft::forCycle().forward (s.time.data(), s.re.data(), s.im.data(), s.work);

    // Level 0 keeps every harmonic, the Nyquist term at its own weight: it is the cycle
    // without its mean, so it needs no inverse transform.
    const double mean = s.re[0] / cycleLength;
    // The mean-free copy is taken before the level loop, because synthesiseBand overwrites s.time
    // for levels 1 and up.
    std::vector<double> fullBand (s.time);
    for (auto& v : fullBand)
        v -= mean;

    // Set at level 0 and used as the reference by every later level, so the loop must start at
    // level 0.
    double fullBandPeak = 0.0;
    for (int level = 0; level < numMipLevels; ++level)
    {
        if (level == 0)
            s.time = fullBand;
        else
            synthesiseBand (s, s.re, s.im, harmonicsForLevel (level));
        const double peak = peakOf (s.time);
        if (level == 0)
            fullBandPeak = peak;

        double gain = 1.0;
        // Example with fullBandPeak 0.8: a peak of 0.5 is at least 8e-5, so the gain is 2 and the
        // level peaks at 1; a peak of 1e-6 is below 8e-5, so the gain is 1.25 and it stays near
        // 1.25e-6; a peak of 1e-9 or less keeps gain 1. The second branch divides by a
        // fullBandPeak above peak, so it is never zero.
        if (peak > silentPeak)
            gain = peak >= negligibleLevelRatio * fullBandPeak ? 1.0 / peak : 1.0 / fullBandPeak;

        storeLevel (frame.levels[static_cast<size_t> (level)], s.time, gain);
    }
}

// Examples: type 1 with k = 2 gives -0.5; type 2 gives 1/3 for k = 3 and 0 for k = 4; type 0 gives
// 1 only for k = 1.
float basicShapeHarmonicAmplitude (int type, int k) noexcept
{
    if (k < 1)
        return 0.0f;
    const bool odd = (k % 2) == 1;
    const float inverse = 1.0f / static_cast<float> (k);
    switch (type)
    {
        case 0: return k == 1 ? 1.0f : 0.0f;
        case 1: return odd ? inverse : -inverse;
        case 2: return odd ? inverse : 0.0f;
        default: return 0.0f;
    }
}

void buildBasicShape (WavetableFrame& frame, int type)
{
    // re stays all zeros, so only sine terms are built.
    Scratch s;
    // Sine amplitude c_k maps to bin k as X[k] = -i c_k N / 2.
    for (int k = 1; k < numBins; ++k)
        s.im[static_cast<size_t> (k)] = -static_cast<double> (basicShapeHarmonicAmplitude (type, k)) * (cycleLength / 2);
    s.im[numBins - 1] = 0.0; // sin (pi n) is zero on every sample

    // Unlike buildMipMapFromFrame there is no negligible-level rule; a level with peak at or below
    // silentPeak, as for a type other than 0..2, keeps gain 1 and stays silent.
    for (int level = 0; level < numMipLevels; ++level)
    {
        synthesiseBand (s, s.re, s.im, harmonicsForLevel (level));
        const double peak = peakOf (s.time);
        storeLevel (frame.levels[static_cast<size_t> (level)], s.time, peak > silentPeak ? 1.0 / peak : 1.0);
    }
}

// frames must point at three or more frames.
void buildBasicShapes (WavetableFrame* frames)
{
    for (int type = 0; type < 3; ++type)
        buildBasicShape (frames[type], type);
}

void buildWavetable (Wavetable& table, int frameCount, const std::string& name, WavetableGenerator generator)
{
    // Frames are cleared before the resize, so each one starts default-constructed. For count 5,
    // frame 2 gets t = 2 / 4 = 0.5.
    const int count = std::max (0, frameCount);
    table.frameCount = count;
    table.name = name;
    table.frames.clear();
    table.frames.resize (static_cast<size_t> (count));

    // Exactly cycleLength samples, so each buffer passes buildMipMapFromFrame's length check.
    alignas (32) std::array<float, cycleLength> buffer {};
    for (int i = 0; i < count; ++i)
    {
        // Zeroed for every frame, so samples a generator leaves unwritten are 0, and a null
        // generator yields silent frames.
        buffer.fill (0.0f);
        const float t = count < 2 ? 0.0f : static_cast<float> (i) / static_cast<float> (count - 1);
        if (generator != nullptr)
            generator (i, t, buffer.data());
        buildMipMapFromFrame (table.frames[static_cast<size_t> (i)], buffer.data(), cycleLength);
    }
}

void addHarmonicSines (const double* amplitudes, int highestHarmonic, float* cycle)
{
    // Clamped to 0..1024, then capped at 1023 because a Nyquist sine is zero on every sample: 2000
    // becomes 1023, -5 becomes 0 and returns with cycle untouched. amplitudes must hold indices up
    // to highest.
    const int highest = std::min (std::clamp (highestHarmonic, 0, numBins - 1), numBins - 2);
    if (highest < 1)
        return;

    std::vector<double> re (numBins, 0.0), im (numBins, 0.0), y (cycleLength);
    for (int k = 1; k <= highest; ++k)
        im[static_cast<size_t> (k)] = -amplitudes[k] * (cycleLength / 2);

    // With re all zero the inverse is a pure sine sum, which is added to cycle rather than written
    // over it.
    RealFft::Workspace work;
    RealFft::forCycle().inverse (re.data(), im.data(), y.data(), work);
    for (int n = 0; n < cycleLength; ++n)
        cycle[n] += static_cast<float> (y[static_cast<size_t> (n)]);
}
} // namespace fenro
