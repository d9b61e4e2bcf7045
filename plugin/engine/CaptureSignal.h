#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace fenro
{
/**
    Signal helpers of the capture analysis: the mono mix, DC removal, peak normalisation, the
    detection filters, and the cutting, resampling and fading of one cycle. All of them run on
    the message thread and may allocate.
*/

/** Second-order section coefficients, normalised so that a0 = 1. */
struct BiquadCoefficients
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
};

/** Samples in the resampled cycle handed to the mip-map builder. */
constexpr int captureCycleLength = 2048;

/** Per sample, the mean of all channels; a non-finite sample counts as 0. The channel sum is
    taken in double, so the mean of finite samples is always finite. */
std::vector<float> mixToMono (const juce::AudioBuffer<float>& input);

/** Subtracts the mean (accumulated in double); nothing for an empty vector. */
void removeDc (std::vector<float>& samples);

/** Scales to peak 1 when the largest magnitude exceeds threshold. */
void normaliseBufferPeak (std::vector<float>& samples, float threshold = 1.0e-9f);

/** The pass-through section {1, 0, 0, 0, 0}. */
BiquadCoefficients identityBiquad() noexcept;

/** RBJ cookbook high-pass with Q = 1/sqrt 2 at cornerHz. A corner that is not inside
    0 < cornerHz < 0.45 x sampleRate gives the identity section, so the filter can never
    become unstable near or above the Nyquist frequency. */
BiquadCoefficients makeAnalysisHighPass (float cornerHz, double sampleRate) noexcept;

/** RBJ cookbook low-pass with Q = 1/sqrt 2 at cornerHz; the same validity rule as the high-pass. */
BiquadCoefficients makeAnalysisLowPass (float cornerHz, double sampleRate) noexcept;

/** One forward pass of a biquad in transposed direct form II, from zero state. */
void biquadProcessInPlace (std::vector<float>& samples, const BiquadCoefficients& c) noexcept;

/** The detection copy: DC removal, 70 Hz high-pass, 1000 Hz low-pass, peak normalisation.
    Nothing when samples is empty or sampleRate is not above 0. */
void prepareAnalysisSignal (std::vector<float>& samples, double sampleRate);

/** Root mean square of x[0..n), accumulated in double; 0 for n <= 0. */
float rmsOf (const float* x, int n) noexcept;

/** Median (mean of the two middle values for an even count); 0 for no values. */
float medianOf (std::vector<float> values);

/** First i >= max (start, 1) with x[i-1] <= 0 < x[i]; x.size() when there is none. */
int nextUpwardZeroCrossing (const std::vector<float>& x, int start) noexcept;

/** Linear-interpolation resampling of cycle[0..length) to captureCycleLength samples. */
std::vector<float> resampleCycleTo2048 (const float* cycle, int length);

/** Raised-cosine fade of the first and last 32 samples towards the mean of the two end
    samples, so the cycle loops without a step. cycle holds captureCycleLength samples. */
void fadeCycleEdges (float* cycle) noexcept;
} // namespace fenro
