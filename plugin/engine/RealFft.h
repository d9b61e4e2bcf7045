#pragma once

#include <vector>

namespace fenro
{
/**
    Double-precision FFT of a real sequence of 2^order samples (order odd and at least 3),
    computed as an iterative radix-4 decimation-in-time complex FFT of half the size (even samples as the real part,
    odd samples as the imaginary part) followed by the usual split into the real spectrum.

    Spectra hold bins 0..N/2 as separate real and imaginary arrays of N/2 + 1 values.
    forward: X[k] = sum_n x[n] e^(-2 pi i k n / N).
    inverse: x[n] = (1/N) sum over all N bins of X[k] e^(+2 pi i k n / N), the missing bins
    taken as the conjugates of the given ones, so inverse (forward (x)) == x. The imaginary
    parts of bins 0 and N/2 are ignored by inverse.

    Immutable after construction: one instance may be shared by any number of threads, each
    passing its own Workspace. Not for the audio thread (the workspace allocates).
*/
class RealFft
{
public:
    /** order: odd, 3 or more (half the size must be a power of four). */
    explicit RealFft (int order);

    int getSize() const noexcept { return size; }

    /** Scratch memory for one transform at a time. */
    struct Workspace
    {
        std::vector<double> re, im;
    };

    void forward (const double* input, double* outRe, double* outIm, Workspace& work) const;
    void inverse (const double* inRe, const double* inIm, double* output, Workspace& work) const;

    /** The shared transform of one 2048-sample wavetable cycle. */
    static const RealFft& forCycle();

private:
    int size = 0, half = 0;
    std::vector<int> digitReversed;               // half entries
    std::vector<double> twiddles;                 // per radix-4 stage: (cos, sin) of W^j, W^2j, W^3j
    std::vector<double> splitCos, splitSin;       // e^(-2 pi i k / N) for k = 0..N/2

    void complexForward (double* re, double* im) const noexcept;

    /** In-place four-point DFT: (x0..x3) -> (X0..X3), X_p = sum_r x_r (-i)^(r p). */
    static void butterfly4 (double& r0, double& i0, double& r1, double& i1,
                            double& r2, double& i2, double& r3, double& i3) noexcept
    {
        const double sr = r0 + r2, si = i0 + i2;   // x0 + x2
        const double dr = r0 - r2, di = i0 - i2;   // x0 - x2
        const double tr = r1 + r3, ti = i1 + i3;   // x1 + x3
        const double ur = r1 - r3, ui = i1 - i3;   // x1 - x3
        r0 = sr + tr;  i0 = si + ti;
        r2 = sr - tr;  i2 = si - ti;
        r1 = dr + ui;  i1 = di - ur;               // x0 - x2 - i (x1 - x3)
        r3 = dr - ui;  i3 = di + ur;               // x0 - x2 + i (x1 - x3)
    }
};
} // namespace fenro
