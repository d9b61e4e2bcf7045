/*
 * Generates one raw 2048-sample cycle per frame from a morph position t, either as a sum of sine
 * harmonics or by shaping sines directly. Harmonic sums collect one amplitude per harmonic in
 * harmonicSum and pass them to addHarmonicSines. Direct waveforms read sin (k theta) from a shared
 * lookup table, or from a rotating phasor when the ratio is not a whole number. Each generator
 * writes over or adds into the zeroed buffer it receives and ends with normalisePeak; t only sets
 * the shape parameters, and the frame index is ignored.
 */
#include "WavetableGenerators.h"

#include "MipMapBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace fenro
{
// Five rows of three formant centres in Hz; generateVowelTalker blends row r into row r + 1.
const float vowelFormantTable[5][3] = {
    { 700.0f, 1150.0f, 2600.0f },
    { 500.0f, 1700.0f, 2400.0f },
    { 300.0f, 2300.0f, 3000.0f },
    { 450.0f, 800.0f, 2830.0f },
    { 325.0f, 700.0f, 2530.0f },
};

// Frequency ratios of the ten partials of generateMetalClang; most are not whole numbers, so they
// go through sineOfMultiple rather than the integer lookup.
const float metalPartialRatios[10] = { 1.0f, 2.76f, 5.4f, 8.93f, 13.34f, 18.6f, 24.8f, 31.9f, 40.1f, 49.4f };

namespace
{
    constexpr double pi = 3.141592653589793238462643383279;
    // 1024, the highest harmonic a 2048-sample cycle can hold.
    constexpr int maxHarmonic = cycleLength / 2;

    /** theta = 2 pi n / 2048 for sample n. */
    double theta (int n) { return 2.0 * pi * n / cycleLength; }

    /** sin (k theta) for whole harmonics k, looked up: sin (2 pi ((k n) mod 2048) / 2048). */
    struct SineTable
    {
        std::array<double, cycleLength> values {};
        SineTable()
        {
            for (int n = 0; n < cycleLength; ++n)
                values[static_cast<size_t> (n)] = std::sin (theta (n));
        }
        static double sinOf (int k, int n)
        {
            // Built once, on the first call.
            static const SineTable table;
            // Masking with 2047 is mod 2048 because 2048 is a power of two, e.g. k = 3, n = 1000
            // gives 3000 & 2047 = 952.
            return table.values[static_cast<size_t> ((k * n) & (cycleLength - 1))];
        }
    };

    /** Fills out[n] = sin (ratio theta) for n = 0..2047 by rotating a unit phasor (double
        precision; the drift over one cycle stays near 1e-13). */
    void sineOfMultiple (double ratio, std::array<double, cycleLength>& out)
    {
        // Each sample rotates (c, s) by ratio times 2 pi / 2048, so s stays sin (ratio theta(n)).
        const double stepCos = std::cos (ratio * theta (1));
        const double stepSin = std::sin (ratio * theta (1));
        double c = 1.0, s = 0.0;
        for (int n = 0; n < cycleLength; ++n)
        {
            out[static_cast<size_t> (n)] = s;
            // nc keeps the old c until s has been updated with it.
            const double nc = c * stepCos - s * stepSin;
            s = s * stepCos + c * stepSin;
            c = nc;
        }
    }

    /** cycle += sum_{k=1..highest} amplitude (k) sin (k theta), then normalised. */
    void harmonicSum (float* cycle, int highest, const std::function<double (int)>& amplitude)
    {
        // a[0] stays 0, so no DC is added, and harmonics above highest stay 0.
        std::array<double, maxHarmonic + 1> a {};
        for (int k = 1; k <= highest; ++k)
            a[static_cast<size_t> (k)] = amplitude (k);
        addHarmonicSines (a.data(), highest, cycle);
    }

    // +1 for odd k and -1 for even k.
    double alternatingSign (int k) { return (k % 2) == 1 ? 1.0 : -1.0; }

    double gaussian (double x) { return std::exp (-0.5 * x * x); }
} // namespace

void normalisePeak (float* cycle) noexcept
{
    float peak = 0.0f;
    for (int n = 0; n < cycleLength; ++n)
        peak = std::max (peak, std::abs (cycle[n]));
    // A silent or near-silent cycle is left as it is instead of being divided by a tiny peak.
    if (peak > 1.0e-9f)
        for (int n = 0; n < cycleLength; ++n)
            cycle[n] /= peak;
}

void generateBasicSaw (int32_t, float, float* cycle)
{
    // Saw: amplitude plus or minus 1/k on every harmonic.
    harmonicSum (cycle, maxHarmonic, [] (int k) { return alternatingSign (k) / k; });
    normalisePeak (cycle);
}

void generateBasicSquare (int32_t, float, float* cycle)
{
    // Square: odd harmonics only, at 1/k.
    harmonicSum (cycle, maxHarmonic, [] (int k) { return (k % 2) == 1 ? 1.0 / k : 0.0; });
    normalisePeak (cycle);
}

void generateBasicSine (int32_t, float, float* cycle)
{
    // A pure sine already peaks at 1, so it is not normalised.
    for (int n = 0; n < cycleLength; ++n)
        cycle[n] = static_cast<float> (SineTable::sinOf (1, n));
}

void generateBasicTriangle (int32_t, float, float* cycle)
{
    harmonicSum (cycle, maxHarmonic, [] (int k)
    {
        if ((k % 2) == 0)
            return 0.0;
        // Odd harmonics alternate in sign (k = 1 positive, 3 negative, 5 positive) at 1/k squared.
        const double sign = (((k - 1) / 2) % 2) == 0 ? 1.0 : -1.0;
        return sign / (static_cast<double> (k) * k);
    });
    normalisePeak (cycle);
}

void generateHarmonicSweep (int32_t, float t, float* cycle)
{
    // A saw whose bandwidth opens from 1 to 1024 harmonics; harmonic floor (h) + 1 fades in.
    const double h = 1023.0 * t + 1.0;
    harmonicSum (cycle, maxHarmonic, [h] (int k)
    {
        // t = 0.5 gives h = 512.5: harmonics 1..512 at full weight, 513 at 0.5 and none above; t =
        // 0 leaves only harmonic 1, a sine.
        const double w = k <= h ? 1.0 : (k < h + 1.0 ? 1.0 - (k - h) : 0.0);
        return w * alternatingSign (k) / k;
    });
    normalisePeak (cycle);
}

void generateOddEven (int32_t, float t, float* cycle)
{
    const double even = t;
    // Even harmonics get -t/k, so t = 0 is a square and t = 1 has every harmonic at 1/k with the
    // even ones inverted.
    harmonicSum (cycle, maxHarmonic, [even] (int k) { return (k % 2) == 1 ? 1.0 / k : -even / k; });
    normalisePeak (cycle);
}

void generateFormantVowel (int32_t, float t, float* cycle)
{
    const double centre = 37.0 * t + 3.0;
    // The peak moves from harmonic 3 (t = 0) to harmonic 40 (t = 1), six harmonics wide; the 0.25
    // floor keeps all 64 harmonics present.
    harmonicSum (cycle, 64, [centre] (int k) { return (gaussian ((k - centre) / 6.0) + 0.25) / k; });
    normalisePeak (cycle);
}

void generateFoldedSine (int32_t, float t, float* cycle)
{
    // Depth runs from pi/2 (t = 0, an unfolded sine) to 7 pi/2; larger depths fold the sine back
    // on itself more times.
    const double depth = (6.0 * t + 1.0) * pi / 2.0;
    for (int n = 0; n < cycleLength; ++n)
        cycle[n] = std::sin (static_cast<float> (depth * SineTable::sinOf (1, n)));
    normalisePeak (cycle);
}

void generateReeseEngine (int32_t, float t, float* cycle)
{
    const double spread = 6.5 * t + 0.5;
    // Spread runs from 0.5 to 7; the absolute cosine puts a comb of notches into the 1/k spectrum.
    harmonicSum (cycle, maxHarmonic, [spread] (int k) { return std::abs (std::cos (0.15 * k * spread)) / k; });
    normalisePeak (cycle);
}

void generateGrowlBass (int32_t, float t, float* cycle)
{
    // Phase modulation at twice the fundamental, with an index from 0 (a plain sine) to 5.
    const double index = 5.0 * t;
    for (int n = 0; n < cycleLength; ++n)
        cycle[n] = static_cast<float> (std::sin (theta (n) + index * SineTable::sinOf (2, n)));
    normalisePeak (cycle);
}

void generateDirtyDubstep (int32_t, float t, float* cycle)
{
    harmonicSum (cycle, 96, [] (int k) { return ((k % 2) == 1 ? 1.0 : 0.35) / k; });
    normalisePeak (cycle);

    // Cubic soft clip of the driven cycle.
    const float drive = 5.0f * t + 1.5f;
    for (int n = 0; n < cycleLength; ++n)
    {
        const float v = std::clamp (drive * cycle[n], -1.5f, 1.5f);
        cycle[n] = v - v * v * v / 6.75f;
    }
    normalisePeak (cycle);
}

void generateSubRound (int32_t, float t, float* cycle)
{
    // The second harmonic runs from 0.05 to 0.17 and the third from 0.02 to 0.08 over t.
    const double second = 0.12 * t + 0.05;
    const double third = 0.06 * t + 0.02;
    for (int n = 0; n < cycleLength; ++n)
        cycle[n] = static_cast<float> (SineTable::sinOf (1, n) + second * SineTable::sinOf (2, n)
                                       + third * SineTable::sinOf (3, n));
    normalisePeak (cycle);
}

void generateFmMetal (int32_t, float t, float* cycle)
{
    const double index = 24.0 * t;
    std::array<double, cycleLength> modulator;
    // The modulator ratio runs from 1 to 3.5 and is mostly not a whole number, hence the phasor;
    // the index goes up to 24.
    sineOfMultiple (2.5 * t + 1.0, modulator);
    for (int n = 0; n < cycleLength; ++n)
        cycle[n] = static_cast<float> (std::sin (theta (n) + index * modulator[static_cast<size_t> (n)]));
    normalisePeak (cycle);
}

void generateVowelTalker (int32_t, float t, float* cycle)
{
    // Three formants gliding through the five vowels over a fundamental falling two octaves.
    const int row = std::min (static_cast<int> (std::floor (4.0 * t)), 3);
    const double fraction = 4.0 * t - row;
    double formants[3];
    for (int j = 0; j < 3; ++j)
    {
        const double a = vowelFormantTable[row][j];
        const double b = vowelFormantTable[row + 1][j];
        formants[j] = a + (b - a) * fraction;
    }
    // The fundamental falls from 330 Hz at t = 0 to 82.5 Hz at t = 1.
    const double f0 = 330.0 * std::pow (2.0, -2.0 * t);

    harmonicSum (cycle, 128, [&] (int k)
    {
        double strongest = 0.0;
        for (double formant : formants)
            strongest = std::max (strongest, gaussian (std::log2 (f0 * k / formant) / 0.16));
        return strongest / std::sqrt (static_cast<double> (k));
    });
    normalisePeak (cycle);
}

void generateFoldScreamer (int32_t, float t, float* cycle)
{
    // Three passes of a triangle wavefolder on a driven sine.
    const double gain = 7.0 * t + 1.0;
    for (int n = 0; n < cycleLength; ++n)
    {
        double y = SineTable::sinOf (1, n);
        for (int pass = 0; pass < 3; ++pass)
        {
            const double d = (gain * y + 1.0) / 4.0;
            // A triangle of period 4 in gain y: at gain 1, y = 0 gives 0 and y = 1 gives 1, so
            // values within plus or minus 1 pass unchanged and larger ones fold back.
            y = 4.0 * std::abs (d - std::floor (d + 0.5)) - 1.0;
        }
        cycle[n] = static_cast<float> (y);
    }
    normalisePeak (cycle);
}

void generateSyncSaw (int32_t, float t, float* cycle)
{
    // Periods run 1 to 4; at t = 0.5 the cycle holds 2.5 ramps, so the last one is cut off at its
    // midpoint.
    const double periods = 3.0 * t + 1.0;
    for (int n = 0; n < cycleLength; ++n)
    {
        const double phase = static_cast<double> (n) / cycleLength * periods;
        cycle[n] = static_cast<float> (2.0 * (phase - std::floor (phase)) - 1.0);
    }
    normalisePeak (cycle);
}

void generateMetalClang (int32_t, float t, float* cycle)
{
    // Partial by partial into the float buffer: the same float sum, partial order kept.
    std::array<double, cycleLength> partial;
    // Each partial's weight is a Gaussian in j/9 centred on t (width 0.3), divided by the square
    // root of its ratio, so t moves the emphasis from the low partials to the high ones.
    for (int j = 0; j < 10; ++j)
    {
        const auto weight = static_cast<float> (gaussian ((j / 9.0 - t) / 0.3)
                                                / std::sqrt (static_cast<double> (metalPartialRatios[j])));
        sineOfMultiple (metalPartialRatios[j], partial);
        for (int n = 0; n < cycleLength; ++n)
            cycle[n] += weight * static_cast<float> (partial[static_cast<size_t> (n)]);
    }
    normalisePeak (cycle);
}

void generateReeseWide (int32_t, float t, float* cycle)
{
    // A band of beating harmonics of width 200 t + 6 around harmonic 1023 t + 1.
    const double beat = 3.0 * t;
    const double centre = 1023.0 * t + 1.0;
    const double width = 200.0 * t + 6.0;
    harmonicSum (cycle, maxHarmonic, [=] (int k)
    {
        const double band = gaussian ((k - centre) / width);
        if (band == 0.0) // underflowed: the whole term is zero
            return 0.0;
        return std::abs (std::cos (beat * k * 0.7)) * std::abs (std::cos (beat * k * 0.31))
               / std::sqrt (static_cast<double> (k)) * band;
    });
    normalisePeak (cycle);
}

void generateBitDirt (int32_t, float t, float* cycle)
{
    // 1 to 62 harmonics as t rises.
    const int highest = 1 + static_cast<int> (std::floor (61.0 * t));
    const double corner = 24.0 * t + 1.0;
    const double tilt = 1.0 - 0.5 * t;
    harmonicSum (cycle, highest, [=] (int k)
    {
        const double kd = k;
        // k over sqrt (k squared + corner squared) rises about as k/corner below the corner and
        // levels off near 1 above it; the tilt sets the remaining 1/k^tilt slope.
        return kd / std::sqrt (kd * kd + corner * corner) * alternatingSign (k) / std::pow (kd, tilt);
    });
    normalisePeak (cycle);

    // Sample-and-hold every `hold` samples, then quantise to `levels` steps over -1..1.
    const int hold = 1 + static_cast<int> (std::floor (48.0 * t));
    // From 96 levels at t = 0 down to 2 at t = 1, rounded; levels 3 gives step 1, so the outputs
    // are -1, 0 and 1.
    const int levels = std::max (2, static_cast<int> (96.0 - 94.0 * t + 0.5));
    const double step = 2.0 / (levels - 1);
    double held = cycle[0];
    for (int n = 0; n < cycleLength; ++n)
    {
        // n = 0 always refreshes the held value, so the initial value is only a placeholder.
        if (n % hold == 0)
            held = cycle[n];
        const double q = std::floor ((held + 1.0) / step + 0.5) * step - 1.0;
        cycle[n] = static_cast<float> (std::clamp (q, -1.0, 1.0));
    }
    // Normalised again because quantising can move the peak.
    normalisePeak (cycle);
}

void generateSubPunch (int32_t, float t, float* cycle)
{
    // Drive runs from 1 to 2.5 into tanh, with the second and third harmonics growing from 0 as t
    // rises.
    const double drive = 1.5 * t + 1.0;
    const double second = 0.3 * t;
    const double third = 0.18 * t;
    for (int n = 0; n < cycleLength; ++n)
        cycle[n] = static_cast<float> (std::tanh (drive * (SineTable::sinOf (1, n) + second * SineTable::sinOf (2, n)
                                                           + third * SineTable::sinOf (3, n))));
    normalisePeak (cycle);
}
} // namespace fenro
