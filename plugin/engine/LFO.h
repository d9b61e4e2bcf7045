#pragma once

#include "ModulationSource.h"

#include <array>
#include <cstdint>

namespace fenro
{
/**
    A low-frequency oscillator shared by all voices, evaluated once per block.

    Six shapes (0 Sine, 1 Triangle, 2 Saw, 3 Square, 4 Ramp Dn, 5 S&H), a rate of 0.01..50 Hz,
    a phase offset and an amount, and optionally a drawn 256-entry shape that replaces the
    built-in one. advance() moves the phase by a whole block and takes the shape value once at
    the new phase; getValue() returns that value times the amount for the following render.

    Everything runs on the audio thread (prepare while the audio thread is stopped); nothing
    allocates, locks or throws.
*/
class LFO final : public ModulationSource
{
public:
    /** Entries of a drawn shape. */
    static constexpr int customTableSize = 256;

    enum Shape : int32_t
    {
        sine = 0,
        triangle = 1,
        saw = 2,
        square = 3,
        rampDown = 4,
        sampleAndHold = 5
    };

    /** Takes the sample rate in Hz (44100 for a rate usableSampleRate refuses) and recomputes the
        increment; a phase, output or held value that is not finite starts again from phase 0. */
    void prepare (double newSampleRate) noexcept override;

    /** Phase and output back to 0. */
    void reset() noexcept override;

    /** One block step of numSamples samples (nothing for fewer than 1): phase moves on, wraps into
        0..1, and the output becomes the shape value at frac(phase offset + phase). */
    void advance (int numSamples) noexcept override;

    /** The block's value: output x amount, -1..1. */
    float getValue() const noexcept override { return output * amount; }

    bool isBipolar() const noexcept override { return true; }

    /** Rate in Hz, clamped to 0.01..50 (NaN leaves the rate unchanged). */
    void setRate (float hz) noexcept;

    /** Shape 0..5 (other values give 0). */
    void setShape (int newShape) noexcept { shape = newShape; }

    /** Phase offset in cycles: wrapPhaseOffset (x). */
    void setPhaseOffset (float x) noexcept { phaseOffset = wrapPhaseOffset (x); }

    /** A phase offset as the LFO takes it: the fractional part of x (cycles), 0 when that is not
        within [0, 1) (NaN, infinities). Any thread. */
    static float wrapPhaseOffset (float x) noexcept;

    /** Share of the output that getValue passes on, 0..1 (the caller clamps). */
    void setAmount (float newAmount) noexcept { amount = newAmount; }

    /** Switches the drawn shape on or off (it is used only while a table is held). */
    void setCustomEnabled (bool shouldBeEnabled) noexcept { customEnabled = shouldBeEnabled; }

    /** Copies a drawn shape of customTableSize values, each clamped to -1..1 (non-finite as 0);
        null forgets the table. */
    void setCustomTable (const float* table) noexcept;

    /** The drawn table read as one periodic cycle at phase p (linear interpolation, the last
        entry leading back to the first). */
    float lookupCustomTable (float p) const noexcept { return readCustomTable (customTable, p); }

    /** A drawn table of customTableSize entries read at phase p as the block step reads it: p's
        whole part is dropped, then linear interpolation with the last entry leading back to the
        first (entry 0 for a p that is no finite number). Any thread. */
    static float readCustomTable (const std::array<float, customTableSize>& table, float p) noexcept;

    /** The value the block step takes at frac(phase offset + x): the drawn shape when it is on,
        the held value for S&H, else the built-in shape. */
    float valueAtPhase (float x) const noexcept;

    double getSampleRate() const noexcept { return sampleRate; }
    double getPhase() const noexcept { return phase; }
    double getIncrement() const noexcept { return increment; }
    float getRate() const noexcept { return rate; }
    int getShape() const noexcept { return shape; }
    float getPhaseOffset() const noexcept { return phaseOffset; }
    float getOutput() const noexcept { return output; }
    float getAmount() const noexcept { return amount; }
    bool isCustomEnabled() const noexcept { return customEnabled; }
    bool isCustomValid() const noexcept { return customValid; }
    const std::array<float, customTableSize>& getCustomTable() const noexcept { return customTable; }

private:
    double sampleRate = 44100.0;
    double phase = 0.0;
    double increment = 1.0 / 44100.0;
    float rate = 1.0f;
    int32_t shape = sine;
    float phaseOffset = 0.0f;
    float heldValue = 0.0f;
    int64_t lastCycle = -1;
    uint32_t randomState = 2654435769u;
    float output = 0.0f;
    float amount = 1.0f;
    bool customEnabled = false;
    bool customValid = false;
    std::array<float, customTableSize> customTable {};

    // Whole cycles the phase has completed since construction; with the offset it numbers the
    // cycle that sample-and-hold holds its value for.
    int64_t completedCycles = 0;

    float nextRandom() noexcept;

    friend float lfoShapeValue (const LFO& lfo, float p) noexcept;
};

/** The shape value of `lfo` at phase p (0..1) without its phase offset: the drawn shape when it is
    on, else the built-in shape (S&H drawn as a square of four cycles at +-0.5). Used by the block
    step and to draw the shape. */
float lfoShapeValue (const LFO& lfo, float p) noexcept;

/** Beats per LFO cycle of the sync choices 1..13 ("8/1" .. "1/32"); entry 0 ("Hz") is unused. */
extern const std::array<double, 14> lfoSyncBeats;

/**
    The base rate in Hz of an LFO from the value of its sync parameter, the value of its rate
    parameter (Hz) and the tempo in bpm: a sync choice of 1..13 gives bpm / 60 / beats of that
    division, anything else the rate value. Not clamped. Any thread.
*/
double getLfoRateHz (float syncValue, float rateValue, double bpm) noexcept;
} // namespace fenro
