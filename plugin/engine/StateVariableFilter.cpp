#include "StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace fenro
{
namespace
{
    constexpr float minimumCutoff = 20.0f;
    constexpr float maximumResonance = 0.99f;

    float clampCutoff (float hz, double sampleRate) noexcept
    {
        if (hz < minimumCutoff)
            return minimumCutoff;
        return std::min (static_cast<float> (0.45 * sampleRate), hz);
    }
} // namespace

StateVariableFilter::StateVariableFilter() noexcept
{
    cutoffRamp.setCurrentAndTargetValue (1000.0f);
    resonanceRamp.setCurrentAndTargetValue (0.0f);
}

void StateVariableFilter::svfPrepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    const auto rampSteps = static_cast<int> (std::floor (0.02 * sampleRate));
    cutoffRamp.reset (rampSteps);
    resonanceRamp.reset (rampSteps);
    svfResetState();
    lastCutoff = lastResonance = -1.0f;
}

void StateVariableFilter::svfSetCutoff (float hz) noexcept
{
    if (! std::isnan (hz))
        cutoffRamp.setTargetValue (clampCutoff (hz, sampleRate));
}

void StateVariableFilter::svfSetResonance (float r) noexcept
{
    if (! std::isnan (r))
        resonanceRamp.setTargetValue (std::clamp (r, 0.0f, maximumResonance));
}

void StateVariableFilter::svfSnapSmoothing() noexcept
{
    cutoffRamp.setCurrentAndTargetValue (cutoffRamp.getTargetValue());
    resonanceRamp.setCurrentAndTargetValue (resonanceRamp.getTargetValue());
    lastCutoff = lastResonance = -1.0f;
}

void StateVariableFilter::svfResetState() noexcept
{
    ic1eq = ic2eq = 0.0f;
}

void StateVariableFilter::svfUpdateCoefficients (float fc, float r) noexcept
{
    g = std::tan (juce::MathConstants<float>::pi * fc / static_cast<float> (sampleRate));
    k = 2.0f - 2.0f * r;
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

float StateVariableFilter::svfProcessSample (float x) noexcept
{
    const auto c = cutoffRamp.getNextValue();
    const auto r = resonanceRamp.getNextValue();
    if (! (c == lastCutoff && r == lastResonance))
    {
        svfUpdateCoefficients (c, r);
        lastCutoff = c;
        lastResonance = r;
    }

    const auto v3 = x - ic2eq;
    const auto band = a1 * ic1eq + a2 * v3;
    const auto low = ic2eq + a2 * ic1eq + a3 * v3;
    ic1eq = 2.0f * band - ic1eq;
    ic2eq = 2.0f * low - ic2eq;

    // A non-finite input must not leave the integrators poisoned for the rest of the note.
    if (! std::isfinite (ic1eq + ic2eq))
        svfResetState();

    switch (mode)
    {
        case highPass: return x - k * band - low;
        case bandPass: return band;
        case notch:    return x - k * band;
        default:       return low;
    }
}

void StateVariableFilter::svfProcessBlock (float* samples, int numSamples) noexcept
{
    int n = 0;

    // While a glide moves, the coefficients change per sample.
    while (n < numSamples && (cutoffRamp.isSmoothing() || resonanceRamp.isSmoothing()))
    {
        samples[n] = svfProcessSample (samples[n]);
        ++n;
    }
    if (n == numSamples)
        return;

    const auto c = cutoffRamp.getTargetValue();
    const auto r = resonanceRamp.getTargetValue();
    if (! (c == lastCutoff && r == lastResonance))
    {
        svfUpdateCoefficients (c, r);
        lastCutoff = c;
        lastResonance = r;
    }

    switch (mode)
    {
        case highPass: steadyBlock<highPass> (samples + n, numSamples - n); break;
        case bandPass: steadyBlock<bandPass> (samples + n, numSamples - n); break;
        case notch:    steadyBlock<notch> (samples + n, numSamples - n); break;
        default:       steadyBlock<lowPass> (samples + n, numSamples - n); break;
    }
}

template <int outputMode>
void StateVariableFilter::steadyBlock (float* samples, int numSamples) noexcept
{
    // The same two-integrator update written as a 2 x 2 state-space step s' = A s + b x:
    //   band = a1 s1 - a2 s2 + a2 x,  low = a2 s1 + (1 - a3) s2 + a3 x,
    //   s1' = 2 band - s1,            s2' = 2 low - s2,
    // with the outputs taken from the old states. The loop runs two samples per pass: the
    // state two samples on comes straight from s, s'' = A^2 s + A b x0 + b x1 (block
    // state-space form), so the chain of dependent operations per sample is half as long;
    // the state in between, needed for the second output, is computed beside it.
    // The mode is a template argument, so each loop computes only the output it returns.
    // Locals throughout: the sample stores cannot alias the coefficients then.
    auto s1 = ic1eq, s2 = ic2eq;
    const auto c1 = a1, c2 = a2, c3 = a3, damping = k;
    const auto b11 = 2.0f * c1 - 1.0f, b12 = -2.0f * c2, b1x = 2.0f * c2;
    const auto b21 = 2.0f * c2, b22 = 1.0f - 2.0f * c3, b2x = 2.0f * c3;
    const auto l2 = 1.0f - c3;

    // A^2 and A b, formed in double and rounded once.
    const double d11 = b11, d12 = b12, d21 = b21, d22 = b22, d1x = b1x, d2x = b2x;
    const auto q11 = static_cast<float> (d11 * d11 + d12 * d21), q12 = static_cast<float> (d11 * d12 + d12 * d22);
    const auto q21 = static_cast<float> (d21 * d11 + d22 * d21), q22 = static_cast<float> (d21 * d12 + d22 * d22);
    const auto p1 = static_cast<float> (d11 * d1x + d12 * d2x), p2 = static_cast<float> (d21 * d1x + d22 * d2x);

    const auto output = [&] (float x, float t1, float t2) noexcept
    {
        if constexpr (outputMode == lowPass)
            return c2 * t1 + l2 * t2 + c3 * x;
        const auto band = c1 * t1 - c2 * t2 + c2 * x;
        if constexpr (outputMode == highPass)
            return x - damping * band - (c2 * t1 + l2 * t2 + c3 * x);
        else if constexpr (outputMode == bandPass)
            return band;
        else
            return x - damping * band;
    };

    // One sample: a state that stops being finite restarts from silence.
    const auto step = [&] (float x) noexcept
    {
        const auto next1 = b11 * s1 + (b12 * s2 + b1x * x);
        const auto next2 = b22 * s2 + (b21 * s1 + b2x * x);
        s1 = next1;
        s2 = next2;
        if (! std::isfinite (s1 + s2))
            s1 = s2 = 0.0f;
    };

    int n = 0;
    for (; n + 1 < numSamples; n += 2)
    {
        const auto x0 = samples[n], x1 = samples[n + 1];
        const auto m1 = b11 * s1 + (b12 * s2 + b1x * x0);
        const auto m2 = b22 * s2 + (b21 * s1 + b2x * x0);
        const auto t1 = (q11 * s1 + q12 * s2) + (p1 * x0 + b1x * x1);
        const auto t2 = (q21 * s1 + q22 * s2) + (p2 * x0 + b2x * x1);
        if (std::isfinite (m1 + m2 + t1 + t2))
        {
            samples[n] = output (x0, s1, s2);
            samples[n + 1] = output (x1, m1, m2);
            s1 = t1;
            s2 = t2;
        }
        else
        {
            // Non-finite input or state: sample by sample, so the restart lands where it belongs.
            samples[n] = output (x0, s1, s2);
            step (x0);
            samples[n + 1] = output (x1, s1, s2);
            step (x1);
        }
    }
    if (n < numSamples)
    {
        const auto x = samples[n];
        samples[n] = output (x, s1, s2);
        step (x);
    }
    ic1eq = s1;
    ic2eq = s2;
}

float svfMagnitudeAt (int mode, float cutoffHz, float resonance, float frequencyHz, double sampleRate) noexcept
{
    using Complex = std::complex<float>;

    if (sampleRate <= 0.0 || ! (frequencyHz > 0.0f) || ! std::isfinite (frequencyHz))
        return 0.0f;

    const auto fc = clampCutoff (cutoffHz, sampleRate);
    const auto r = std::clamp (resonance, 0.0f, maximumResonance);
    const auto k = 2.0f - 2.0f * r;
    const auto g = std::tan (juce::MathConstants<float>::pi * fc / static_cast<float> (sampleRate));

    // The angle is taken in double so that the Nyquist frequency lands exactly on z^-1 = -1.
    const auto omega = 2.0 * juce::MathConstants<double>::pi * static_cast<double> (frequencyHz) / sampleRate;
    const Complex zInv (static_cast<float> (std::cos (omega)), static_cast<float> (-std::sin (omega)));
    const auto onePlus = 1.0f + zInv;

    if (std::abs (onePlus) < 1e-9f)
        return (mode == StateVariableFilter::highPass || mode == StateVariableFilter::notch) ? 1.0f : 0.0f;

    const auto s = (1.0f - zInv) / (onePlus * g);
    const auto d = s * s + k * s + 1.0f;
    if (std::abs (d) < 1e-12f)
        return 1.0f;

    Complex numerator (1.0f, 0.0f);
    switch (mode)
    {
        case StateVariableFilter::highPass: numerator = s * s; break;
        case StateVariableFilter::bandPass: numerator = s; break;
        case StateVariableFilter::notch:    numerator = s * s + 1.0f; break;
        default: break;
    }

    const auto magnitude = std::abs (numerator / d);
    return std::isfinite (magnitude) ? magnitude : 0.0f;
}
} // namespace fenro
