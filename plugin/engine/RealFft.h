#pragma once

#include <vector>

namespace fenro
{
/**
    Double-precision FFT of a real sequence of 2^order samples, computed as an iterative
    radix-2 decimation-in-time complex FFT of half the size (even samples as the real part,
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
    std::vector<int> bitReversed;                 // half entries
    std::vector<double> stageCos, stageSin;       // per-stage twiddles, stage after stage
    std::vector<double> splitCos, splitSin;       // e^(-2 pi i k / N) for k = 0..N/2

    void complexForward (double* re, double* im) const noexcept;
};
} // namespace fenro
