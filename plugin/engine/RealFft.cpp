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
    const int bits = order - 1;
    bitReversed.resize (static_cast<size_t> (half));
    for (int i = 0; i < half; ++i)
    {
        int r = 0;
        for (int b = 0; b < bits; ++b)
            if (i & (1 << b))
                r |= 1 << (bits - 1 - b);
        bitReversed[static_cast<size_t> (i)] = r;
    }

    // Twiddles of each butterfly stage stored contiguously: stage with span len uses
    // e^(-2 pi i j / len) for j = 0..len/2-1.
    for (int len = 2; len <= half; len <<= 1)
        for (int j = 0; j < len / 2; ++j)
        {
            const double angle = -twoPi * j / len;
            stageCos.push_back (std::cos (angle));
            stageSin.push_back (std::sin (angle));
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
        const int j = bitReversed[static_cast<size_t> (i)];
        if (j > i)
        {
            std::swap (re[i], re[j]);
            std::swap (im[i], im[j]);
        }
    }

    const double* wc = stageCos.data();
    const double* ws = stageSin.data();
    for (int len = 2; len <= half; len <<= 1)
    {
        const int h = len / 2;
        for (int start = 0; start < half; start += len)
        {
            double* ar = re + start;
            double* ai = im + start;
            double* br = ar + h;
            double* bi = ai + h;
            for (int j = 0; j < h; ++j)
            {
                const double tr = br[j] * wc[j] - bi[j] * ws[j];
                const double ti = br[j] * ws[j] + bi[j] * wc[j];
                br[j] = ar[j] - tr;
                bi[j] = ai[j] - ti;
                ar[j] += tr;
                ai[j] += ti;
            }
        }
        wc += h;
        ws += h;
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
