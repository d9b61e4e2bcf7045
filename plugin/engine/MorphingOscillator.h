#pragma once

#include "OscillatorPhase.h"
#include "WavetableReader.h"

#include <cmath>

namespace fenro
{
/**
    Reads a whole wavetable at a morph position, with an optional phase warp that changes
    where in the cycle it reads while the phase itself advances linearly. Audio thread;
    allocation-free.
*/
struct MorphingOscillator : OscillatorPhase
{
    /** Warp modes, in the order of the warp choice parameter. */
    enum WarpMode : int32_t { off = 0, bend, pwm, sync, mirror, fold };

    /** The table read; null is silent. Not owned; must outlive the reads. */
    const Wavetable* table = nullptr;

    /** Morph position 0..1 through the table's frames. */
    float morph = 0.0f;

    /** One of WarpMode (0..5); other values read unwarped. */
    int32_t warpMode = off;

    /** Warp amount 0..1; at or below 1e-4 the cycle is read unwarped. */
    float warpAmount = 0.0f;

    /** Where in the cycle (0..1) a warp reads at linear position p (0..1) with amount g:
        Bend p^(3g+1); PWM first half squeezed into w = 0.5 - 0.45g; Sync frac ((3g+1) p);
        Mirror p + (m - p) g with m the triangle 2p / 2(1 - p); Fold the triangle folded
        (2g+1) times. Amounts above 1 count as 1. */
    static float warpPosition (int mode, float amount, float p) noexcept;

    /** The sample at the (warped) phase shifted by phaseOffset cycles, then the phase advances
        by one increment. 0 (and no advance) without a table. */
    float nextSample (float phaseOffset) noexcept
    {
        if (table == nullptr)
            return 0.0f;

        float p = phase / static_cast<float> (cycleLength);
        if (warpMode != off)
            p = warpPosition (warpMode, warpAmount, p);

        const float q = p + phaseOffset;
        const float position = (q - std::floor (q)) * static_cast<float> (cycleLength);
        const float s = readWavetableMorph (*table, morph, mipLevel, position);
        advance();
        return s;
    }
};
} // namespace fenro
