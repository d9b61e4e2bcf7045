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
