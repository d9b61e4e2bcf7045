#pragma once

#include "EnvelopeSettings.h"

#include <cstdint>

namespace fenro
{
/**
    Linear attack-decay-sustain-release envelope generator.

    The envelope moves by fixed per-sample steps computed from the times: attack rises from 0 to 1
    in exactly the attack time, decay falls from 1 to the sustain level in exactly the decay time,
    and release falls at 1 / release per second from wherever it starts (so from a sustain level S
    it takes S x release seconds). A time of 0 or less makes its segment last one sample.

    Everything here is meant for the audio thread; nothing allocates, locks or throws.
*/
class AdsrEnvelope
{
public:
    /** The segment the envelope is in. */
    enum State : int32_t
    {
        idle = 0,
        attack = 1,
        decay = 2,
        sustain = 3,
        release = 4
    };

    AdsrEnvelope() noexcept;

    /** Copies the settings (sustain clamped to 0..1; a non-finite field takes its default) and
        recomputes the steps. State and value are kept, so a running envelope continues from
        its current value with the new settings. */
    void setParameters (const EnvelopeSettings& settings) noexcept;

    /** Sets the sample rate in Hz (44100 when not above 0) and recomputes the steps. */
    void setSampleRate (double newSampleRate) noexcept;

    /** Recomputes the per-sample steps from the times and the sample rate. */
    void adsrRecalculate() noexcept;

    /** Advances one sample and returns the output, 0..1. Idle outputs 0. */
    float adsrNextSample() noexcept;

    /** Starts the attack from the current value (call `reset` first to attack from silence). */
    void noteOn() noexcept;

    /** Moves to release unless the envelope is idle. */
    void noteOff() noexcept;

    /** Goes idle with value 0 (a note start does this before `noteOn`). */
    void reset() noexcept;

    /** The current output 0..1, as the modulation matrix reads it. */
    float getValue() const noexcept { return value; }

    /** The current segment, one of `State`. */
    int32_t getState() const noexcept { return state; }

    /** True when the envelope has finished (or never started). */
    bool isIdle() const noexcept { return state == idle; }

    /** The per-sample steps, exposed for inspection. */
    float getAttackStep() const noexcept { return attackStep; }
    float getDecayStep() const noexcept { return decayStep; }
    float getReleaseStep() const noexcept { return releaseStep; }

    /** The sample rate in use, Hz. */
    double getSampleRate() const noexcept { return sampleRate; }

private:
    double sampleRate = 44100.0;
    float attackTime = 0.005f;
    float decayTime = 0.15f;
    float sustainLevel = 0.8f;
    float releaseTime = 0.3f;
    int32_t state = idle;
    float value = 0.0f;
    float attackStep = 0.0f;
    float decayStep = 0.0f;
    float releaseStep = 0.0f;
};
} // namespace fenro
