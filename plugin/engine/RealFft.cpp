#include "RealFft.h"

#include <cmath>
#include <utility>

namespace fenro
{
namespace
{
    constexpr double twoPi = 6.283185307179586476925286766559;
}

RealFft::RealFft (int order)
    : size (1 << order), half (1 << (order - 1))
{
    // Base-4 digit reversal of the half-size index (half is a power of four).
    const int digits = (order - 1) / 2;
    digitReversed.resize (static_cast<size_t> (half));
    for (int i = 0; i < half; ++i)
    {
        int r = 0, v = i;
        for (int d = 0; d < digits; ++d)
        {
            r = (r << 2) | (v & 3);
            v >>= 2;
        }
        digitReversed[static_cast<size_t> (i)] = r;
    }

    // Twiddles of each radix-4 stage, stage after stage: for span len and j = 0..len/4-1,
    // W^j, W^2j, W^3j with W = e^(-2 pi i / len).
    for (int len = 16; len <= half; len <<= 2)
        for (int j = 0; j < len / 4; ++j)
            for (int m = 1; m <= 3; ++m)
            {
                const double angle = -twoPi * m * j / len;
                twiddles.push_back (std::cos (angle));
                twiddles.push_back (std::sin (angle));
            }

    splitCos.resize (static_cast<size_t> (half + 1));
    splitSin.resize (static_cast<size_t> (half + 1));
    for (int k = 0; k <= half; ++k)
    {
        const double angle = -twoPi * k / size;
        splitCos[static_cast<size_t> (k)] = std::cos (angle);
        splitSin[static_cast<size_t> (k)] = std::sin (angle);
    }
}

const RealFft& RealFft::forCycle()
{
    static const RealFft fft (11);
    return fft;
}

void RealFft::complexForward (double* re, double* im) const noexcept
{
    for (int i = 0; i < half; ++i)
    {
        const int j = digitReversed[static_cast<size_t> (i)];
        if (j > i)
        {
            std::swap (re[i], re[j]);
            std::swap (im[i], im[j]);
        }
    }

    // Span 4: four-point DFTs, all twiddles 1.
    for (int start = 0; start < half; start += 4)
    {
        double* r = re + start;
        double* m = im + start;
        butterfly4 (r[0], m[0], r[1], m[1], r[2], m[2], r[3], m[3]);
    }

    // Radix-4 decimation in time: the four quarter-size spectra F0..F3 at offsets 0, q, 2q, 3q
    // become X[j + p q] = sum_r W^(r j) F_r[j] (-i)^(r p).
    const double* w = twiddles.data();
    for (int len = 16; len <= half; len <<= 2)
    {
        const int q = len / 4;
        for (int start = 0; start < half; start += len)
        {
            double* __restrict r = re + start;
            double* __restrict m = im + start;
            for (int j = 0; j < q; ++j)
            {
                const double* t = w + 6 * j;
                const double r1 = r[j + q] * t[0] - m[j + q] * t[1];
                const double i1 = r[j + q] * t[1] + m[j + q] * t[0];
                const double r2 = r[j + 2 * q] * t[2] - m[j + 2 * q] * t[3];
                const double i2 = r[j + 2 * q] * t[3] + m[j + 2 * q] * t[2];
                const double r3 = r[j + 3 * q] * t[4] - m[j + 3 * q] * t[5];
                const double i3 = r[j + 3 * q] * t[5] + m[j + 3 * q] * t[4];
                double r0 = r[j], i0 = m[j];
                double a1 = r1, b1 = i1, a2 = r2, b2 = i2, a3 = r3, b3 = i3;
                butterfly4 (r0, i0, a1, b1, a2, b2, a3, b3);
                r[j] = r0;            m[j] = i0;
                r[j + q] = a1;        m[j + q] = b1;
                r[j + 2 * q] = a2;    m[j + 2 * q] = b2;
                r[j + 3 * q] = a3;    m[j + 3 * q] = b3;
            }
        }
        w += 6 * q;
    }
}

void RealFft::forward (const double* input, double* outRe, double* outIm, Workspace& work) const
{
    work.re.resize (static_cast<size_t> (half));
    work.im.resize (static_cast<size_t> (half));
    double* zr = work.re.data();
    double* zi = work.im.data();
    for (int m = 0; m < half; ++m)
    {
        zr[m] = input[2 * m];
        zi[m] = input[2 * m + 1];
    }

    complexForward (zr, zi);

    // Split Z into the spectra E (even samples) and O (odd samples), then X = E + W^k O.
    for (int k = 0; k <= half; ++k)
    {
        const int a = k % half;
        const int b = (half - k) % half;
        const double er = 0.5 * (zr[a] + zr[b]);
        const double ei = 0.5 * (zi[a] - zi[b]);
        const double orr = 0.5 * (zi[a] + zi[b]);
        const double oi = -0.5 * (zr[a] - zr[b]);
        const double c = splitCos[static_cast<size_t> (k)];
        const double s = splitSin[static_cast<size_t> (k)];
        outRe[k] = er + orr * c - oi * s;
        outIm[k] = ei + orr * s + oi * c;
    }
}

void RealFft::inverse (const double* inRe, const double* inIm, double* output, Workspace& work) const
{
    work.re.resize (static_cast<size_t> (half));
    work.im.resize (static_cast<size_t> (half));
    double* zr = work.re.data();
    double* zi = work.im.data();

    // E = (X[k] + conj X[M-k]) / 2, O = (X[k] - conj X[M-k]) W^-k / 2, Z = E + i O.
    // The transform below is forward, so Z is conjugated going in and coming out.
    for (int k = 0; k < half; ++k)
    {
        const int m = half - k;
        const double xr = inRe[k], xi = (k == 0 ? 0.0 : inIm[k]);
        const double yr = inRe[m], yi = (m == half ? 0.0 : inIm[m]);
        const double er = 0.5 * (xr + yr);
        const double ei = 0.5 * (xi - yi);
        const double dr = 0.5 * (xr - yr);
        const double di = 0.5 * (xi + yi);
        const double c = splitCos[static_cast<size_t> (k)];
        const double s = -splitSin[static_cast<size_t> (k)];
        const double orr = dr * c - di * s;
        const double oi = dr * s + di * c;
        zr[k] = er - oi;
        zi[k] = -(ei + orr);
    }

    complexForward (zr, zi);

    const double scale = 1.0 / half;
    for (int m = 0; m < half; ++m)
    {
        output[2 * m] = zr[m] * scale;
        output[2 * m + 1] = -zi[m] * scale;
    }
}
} // namespace fenro
