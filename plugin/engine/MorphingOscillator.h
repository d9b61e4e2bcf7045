#pragma once

#include "OscillatorPhase.h"
#include "WavetableReader.h"

#include <algorithm>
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

    /** numSamples samples of nextSample, each times gainLeft added to left[k] and times
        gainRight to right[k]; phaseOffsets (cycles, one per sample) may be null for 0. The
        same values as calling nextSample per sample, with the table, morph and mip level
        looked up once. */
    void renderAdd (float* left, float* right, float gainLeft, float gainRight, const float* phaseOffsets,
                    int numSamples) noexcept
    {
        if (table == nullptr)
            return;

        const int frames = std::min (table->frameCount, static_cast<int> (table->frames.size()));
        if (frames <= 0)
        {
            for (int k = 0; k < numSamples; ++k)
                advance();
            return;
        }

        // The two frames around the morph position and the crossfade between them, as
        // readWavetableMorph computes them; a single frame crossfades with itself by 0.
        const int level = mipLevel < 0 ? 0 : (mipLevel > numMipLevels - 1 ? numMipLevels - 1 : mipLevel);
        int f = 0;
        float fraction = 0.0f;
        if (frames > 1)
        {
            const float m = morph >= 0.0f ? (morph > 1.0f ? 1.0f : morph) : 0.0f;
            const float d = static_cast<float> (frames - 1) * m;
            f = std::min (static_cast<int> (d), frames - 2);
            fraction = d - static_cast<float> (f);
        }
        const float* s0 = table->frames[static_cast<size_t> (f)].levels[static_cast<size_t> (level)].data();
        const float* s1 = frames > 1 ? table->frames[static_cast<size_t> (f + 1)].levels[static_cast<size_t> (level)].data() : s0;

        const bool warped = warpMode >= bend && warpMode <= fold && warpAmount > 1.0e-4f;
        const int kind = warped ? warpMode : off;
        if (frames == 1)
            renderWith<false> (kind, s0, s1, fraction, left, right, gainLeft, gainRight, phaseOffsets, numSamples);
        else
            renderWith<true> (kind, s0, s1, fraction, left, right, gainLeft, gainRight, phaseOffsets, numSamples);
    }

private:
    /** floor for the read positions; exact, without a library call for |x| below 2^22. */
    static float floorOf (float x) noexcept
    {
        if (! (std::abs (x) < 4194304.0f))
            return std::floor (x);
        const float t = static_cast<float> (static_cast<int> (x));
        return t > x ? t - 1.0f : t;
    }

    /** warpPosition for one mode with its constants worked out once: the same arithmetic. */
    template <int mode>
    static float warpWith (float p, float g, float e, float w) noexcept
    {
        if constexpr (mode == bend)
            return std::pow (p, e);
        else if constexpr (mode == pwm)
            return p < w ? 0.5f * p / w : 0.5f + 0.5f * (p - w) / (1.0f - w);
        else if constexpr (mode == sync)
        {
            const float u = e * p;
            return u - floorOf (u);
        }
        else if constexpr (mode == mirror)
        {
            const float m = p <= 0.5f ? 2.0f * p : 2.0f * (1.0f - p);
            return p + (m - p) * g;
        }
        else if constexpr (mode == fold)
        {
            const float u = e * p;
            return 2.0f * std::abs (u - floorOf (u + 0.5f));
        }
        else
            return p;
    }

    template <bool crossfade>
    void renderWith (int kind, const float* s0, const float* s1, float fraction, float* left, float* right,
                     float gainLeft, float gainRight, const float* phaseOffsets, int numSamples) noexcept
    {
        if (phaseOffsets == nullptr)
            renderWith<crossfade, false> (kind, s0, s1, fraction, left, right, gainLeft, gainRight, nullptr, numSamples);
        else
            renderWith<crossfade, true> (kind, s0, s1, fraction, left, right, gainLeft, gainRight, phaseOffsets, numSamples);
    }

    template <bool crossfade, bool offsets>
    void renderWith (int kind, const float* s0, const float* s1, float fraction, float* left, float* right,
                     float gainLeft, float gainRight, const float* phaseOffsets, int numSamples) noexcept
    {
        switch (kind)
        {
            case bend:   renderLoop<bend, crossfade, offsets> (s0, s1, fraction, left, right, gainLeft, gainRight, phaseOffsets, numSamples); break;
            case pwm:    renderLoop<pwm, crossfade, offsets> (s0, s1, fraction, left, right, gainLeft, gainRight, phaseOffsets, numSamples); break;
            case sync:   renderLoop<sync, crossfade, offsets> (s0, s1, fraction, left, right, gainLeft, gainRight, phaseOffsets, numSamples); break;
            case mirror: renderLoop<mirror, crossfade, offsets> (s0, s1, fraction, left, right, gainLeft, gainRight, phaseOffsets, numSamples); break;
            case fold:   renderLoop<fold, crossfade, offsets> (s0, s1, fraction, left, right, gainLeft, gainRight, phaseOffsets, numSamples); break;
            default:     renderLoop<off, crossfade, offsets> (s0, s1, fraction, left, right, gainLeft, gainRight, phaseOffsets, numSamples); break;
        }
    }

    /** Linear interpolation at cycle index i, fraction t, in one frame or crossfaded between two. */
    template <bool crossfade>
    static float readAt (const float* s0, const float* s1, float fraction, int i, float t) noexcept
    {
        const float r0 = s0[i] + (s0[i + 1] - s0[i]) * t;
        if (! crossfade)
            return r0;
        const float r1 = s1[i] + (s1[i + 1] - s1[i]) * t;
        return r0 + (r1 - r0) * fraction;
    }

    template <int mode, bool crossfade, bool offsets>
    void renderLoop (const float* s0, const float* s1, float fraction, float* left, float* right, float gainLeft,
                     float gainRight, const float* phaseOffsets, int numSamples) noexcept
    {
        constexpr float cycle = static_cast<float> (cycleLength);

        // The warp's constants, as warpPosition computes them.
        const float g = warpAmount < 1.0f ? warpAmount : 1.0f;
        const float e = mode == fold ? 2.0f * g + 1.0f : 3.0f * g + 1.0f;
        const float w = 0.5f - 0.45f * g;

        // Phase and increment live in locals: the output stores cannot alias them.
        float ph = phase;
        const float inc = increment;
        for (int k = 0; k < numSamples;)
        {
            if constexpr (mode == off && ! offsets)
            {
                // Unwarped and unmodulated: the read position is the phase itself, and for as
                // many samples as cannot reach a wrap the phase just adds its increment, with no
                // wrap test and no index clamp (the phase stays below 2048).
                // The reads go to a small buffer first and are panned into the outputs by a
                // second loop the compiler can vectorise (the same products and sums).
                const int run = k + advancesWithoutWrap (ph, inc, numSamples - k);
                while (k < run)
                {
                    constexpr int stretch = 64;
                    const int m = run - k < stretch ? run - k : stretch;
                    float read[stretch];
                    for (int j = 0; j < m; ++j)
                    {
                        const int i = static_cast<int> (ph);
                        read[j] = readAt<crossfade> (s0, s1, fraction, i, ph - static_cast<float> (i));
                        ph += inc;
                    }
                    float* const l = left + k;
                    float* const r = right + k;
                    for (int j = 0; j < m; ++j)
                    {
                        l[j] += gainLeft * read[j];
                        r[j] += gainRight * read[j];
                    }
                    k += m;
                }
                if (k == numSamples)
                    break;
            }

            float position = ph;
            if (mode != off || offsets)
            {
                const float p = warpWith<mode> (ph / cycle, g, e, w);
                const float q = offsets ? p + phaseOffsets[k] : p;
                position = (q - floorOf (q)) * cycle;
                if (! (position >= 0.0f))
                    position = 0.0f;
                else if (position > cycle)
                    position = cycle;
            }

            int i = static_cast<int> (position);
            if (i > cycleLength - 1)
                i = cycleLength - 1;
            const float s = readAt<crossfade> (s0, s1, fraction, i, position - static_cast<float> (i));
            left[k] += gainLeft * s;
            right[k] += gainRight * s;

            const float next = ph + inc;
            if (next >= 0.0f && next < cycle)
            {
                ph = next;
            }
            else
            {
                phase = ph;
                advance();
                ph = phase;
            }
            ++k;
        }
        phase = ph;
    }
};
} // namespace fenro
