/*
 * Linear ADSR generator. `setParameters` and `setSampleRate` store cleaned-up times and rate, then
 * `adsrRecalculate` turns them into one fixed step per segment. `adsrNextSample` moves `value` by
 * the current segment's step and changes segment at each boundary. `adsrRender` and `adsrAdvance`
 * run whole blocks on top of it: they fill or skip the rest of a block once sustain is reached and
 * stop at idle. `noteOn`, `noteOff` and `reset` only switch the state, so the next sample picks up
 * from the current value.
 */
#include "AdsrEnvelope.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
namespace
{
    /** 1 / (seconds x rate), with the product formed in double precision and converted to float
        before the reciprocal; 1 (a one-sample segment) when either factor is not above 0. */
    float reciprocalSteps (float seconds, double rate) noexcept
    {
        // For example, an attack of 0.005 s at 44100 Hz gives 1 / 220.5 ≈ 0.004535 per sample.
        if (seconds <= 0.0f || rate <= 0.0)
            return 1.0f;
        return 1.0f / static_cast<float> (static_cast<double> (seconds) * rate);
    }

    float finiteOr (float candidate, float fallback) noexcept
    {
        return std::isfinite (candidate) ? candidate : fallback;
    }
} // namespace

AdsrEnvelope::AdsrEnvelope() noexcept
{
    adsrRecalculate();
}

void AdsrEnvelope::setParameters (const EnvelopeSettings& settings) noexcept
{
    const EnvelopeSettings defaults;
    attackTime = finiteOr (settings.attack, defaults.attack);
    decayTime = finiteOr (settings.decay, defaults.decay);
    sustainLevel = std::clamp (finiteOr (settings.sustain, defaults.sustain), 0.0f, 1.0f);
    releaseTime = finiteOr (settings.release, defaults.release);
    adsrRecalculate();
}

void AdsrEnvelope::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    adsrRecalculate();
}

void AdsrEnvelope::adsrRecalculate() noexcept
{
    attackStep = reciprocalSteps (attackTime, sampleRate);
    // Decay covers only the distance 1 - sustain. With sustain 0.8 and 0.15 s at 44100 Hz the step
    // is 0.2 / 6615 ≈ 3.0e-5, so decay still takes exactly the decay time. A sustain of 1 gives a
    // step of 0, and decay ends on its first sample.
    decayStep = std::max (1.0f - sustainLevel, 0.0f) * reciprocalSteps (decayTime, sampleRate);
    releaseStep = reciprocalSteps (releaseTime, sampleRate);
}

float AdsrEnvelope::adsrNextSample() noexcept
{
    switch (state)
    {
        case idle:
            return 0.0f;

        case attack:
            value += attackStep;
            if (value >= 1.0f)
            {
                value = 1.0f;
                state = decay;
            }
            return value;

        case decay:
            value -= decayStep;
            if (value <= sustainLevel)
            {
                value = sustainLevel;
                // A zero sustain ends the note at the end of decay instead of holding silence
                // until a note-off.
                state = sustainLevel <= 0.0f ? idle : sustain;
            }
            return value;

        case sustain:
            value = sustainLevel;
            return value;

        case release:
            value -= releaseStep;
            if (value <= 0.0f)
            {
                value = 0.0f;
                state = idle;
            }
            return value;

        default:
            return value;
    }
}

// Returns how many samples were written: 0 when idle, and k + 1 when the envelope reaches idle
// partway through. Slots of `out` after that count are left untouched.
int AdsrEnvelope::adsrRender (float* out, int numSamples) noexcept
{
    if (state == idle)
        return 0;

    for (int k = 0; k < numSamples; ++k)
    {
        // Sustain holds its level until a note-off: the rest of the block is that level.
        if (state == sustain)
        {
            value = sustainLevel;
            std::fill (out + k, out + numSamples, value);
            return numSamples;
        }
        out[k] = adsrNextSample();
        if (state == idle)
            return k + 1;
    }
    return numSamples;
}

void AdsrEnvelope::adsrAdvance (int numSamples) noexcept
{
    for (int k = 0; k < numSamples && state != idle; ++k)
    {
        // Sustain holds its level until a note-off: the remaining steps change nothing.
        if (state == sustain)
        {
            value = sustainLevel;
            return;
        }
        adsrNextSample();
    }
}

void AdsrEnvelope::noteOn() noexcept
{
    // Also restarts from release or decay without resetting `value`, so a retrigger rises from
    // wherever it was.
    state = attack;
}

void AdsrEnvelope::noteOff() noexcept
{
    if (state != idle)
        state = release;
}

void AdsrEnvelope::reset() noexcept
{
    state = idle;
    value = 0.0f;
}
} // namespace fenro
