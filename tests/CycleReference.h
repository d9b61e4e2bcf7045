#pragma once
// Slow, direct reference maths for wavetable tests: the textbook DFT of a 2048-sample cycle,
// with no FFT anywhere, so the engine's fast paths can be checked against it.

#include <cmath>
#include <complex>
#include <vector>

namespace fenro::testing
{
constexpr int refLength = 2048;

/** cos and sin of 2 pi i / 2048 in double, looked up with (k n) mod 2048. */
struct SineTable
{
    std::vector<double> c, s;
    SineTable() : c (refLength), s (refLength)
    {
        for (int i = 0; i < refLength; ++i)
        {
            c[(size_t) i] = std::cos (2.0 * M_PI * i / refLength);
            s[(size_t) i] = std::sin (2.0 * M_PI * i / refLength);
        }
    }
    static const SineTable& get() { static const SineTable t; return t; }
};

/** Cosine and sine amplitudes of harmonic k of x[0..2047]: x = sum a_k cos + b_k sin.
    k = 1024 gets the half weight that the Nyquist term needs. */
inline std::complex<double> harmonic (const float* x, int k)
{
    const auto& t = SineTable::get();
    double a = 0.0, b = 0.0;
    for (int n = 0; n < refLength; ++n)
    {
        const int i = (int) (((long long) k * n) % refLength);
        a += x[n] * t.c[(size_t) i];
        b += x[n] * t.s[(size_t) i];
    }
    const double w = (k == refLength / 2) ? 1.0 / refLength : 2.0 / refLength;
    return { a * w, b * w };
}

/** sum_{k=1..highest} (a_k cos + b_k sin), evaluated sample by sample. */
inline std::vector<double> resynthesise (const std::vector<std::complex<double>>& ab, int highest)
{
    const auto& t = SineTable::get();
    std::vector<double> y (refLength, 0.0);
    for (int k = 1; k <= highest; ++k)
        for (int n = 0; n < refLength; ++n)
        {
            const int i = (int) (((long long) k * n) % refLength);
            y[(size_t) n] += ab[(size_t) k].real() * t.c[(size_t) i] + ab[(size_t) k].imag() * t.s[(size_t) i];
        }
    return y;
}

inline double peakOf (const float* x, int count = refLength)
{
    double p = 0.0;
    for (int n = 0; n < count; ++n)
        p = std::max (p, (double) std::abs (x[n]));
    return p;
}
} // namespace fenro::testing
