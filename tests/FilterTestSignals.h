#pragma once

// Reference maths and signals shared by the filter tests.

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace filtertest
{
constexpr double pi = 3.14159265358979323846;

/** Magnitude of the bilinear-transformed state-variable prototype, written straight from
    H(s) = N(s) / (s^2 + k s + 1) with s = j tan(w / 2) / tan(pi fc / sr), in double precision.
    The cutoff and resonance are taken as given (no holding). */
inline double referenceMagnitude (int mode, double cutoffHz, double resonance, double frequencyHz, double sampleRate)
{
    const auto k = 2.0 - 2.0 * resonance;
    const auto g = std::tan (pi * cutoffHz / sampleRate);
    const std::complex<double> s (0.0, std::tan (pi * frequencyHz / sampleRate) / g);
    const auto denominator = s * s + k * s + 1.0;
    std::complex<double> numerator = 1.0;
    if (mode == 1)
        numerator = s * s;
    else if (mode == 2)
        numerator = s;
    else if (mode == 3)
        numerator = s * s + 1.0;
    return std::abs (numerator / denominator);
}

/** |sum h[n] e^(-j w n)|: a slow, direct DFT of a response at one frequency. */
inline double dftMagnitude (const std::vector<float>& h, double frequencyHz, double sampleRate)
{
    const auto w = 2.0 * pi * frequencyHz / sampleRate;
    double re = 0.0, im = 0.0;
    for (size_t n = 0; n < h.size(); ++n)
    {
        re += h[n] * std::cos (w * static_cast<double> (n));
        im -= h[n] * std::sin (w * static_cast<double> (n));
    }
    return std::hypot (re, im);
}

/** `count` frequencies spaced evenly on a log scale from `low` to `high` Hz. */
inline std::vector<double> logFrequencies (double low, double high, int count)
{
    std::vector<double> result;
    for (int i = 0; i < count; ++i)
        result.push_back (low * std::pow (high / low, i / static_cast<double> (count - 1)));
    return result;
}

/** Deterministic white noise in -amplitude..amplitude (a 32-bit linear congruential generator). */
inline std::vector<float> whiteNoise (int numSamples, float amplitude, uint32_t seed = 12345u)
{
    std::vector<float> result (static_cast<size_t> (numSamples));
    for (auto& x : result)
    {
        seed = seed * 1664525u + 1013904223u;
        x = amplitude * (static_cast<float> (seed >> 8) / 8388608.0f - 1.0f);
    }
    return result;
}
} // namespace filtertest
