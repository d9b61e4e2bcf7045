#pragma once

#include "Wavetable.h"

#include <algorithm>

namespace fenro
{
/**
    Read operations on mip-mapped frames and tables. Allocation-free and lock-free; any thread.
    Reads interpolate linearly between neighbouring samples.
*/

/** The richest mip level whose top harmonic stays below Nyquist: the first L in 0..10 with
    H(L) * frequency < sampleRate / 2, else 10. 0 when frequency or sampleRate is not above 0
    (or not a number). */
int chooseMipLevel (float frequency, double sampleRate) noexcept;

/** Sample of frame at mip level (clamped 0..10) and position in samples of the cycle.
    The position is clamped to 0..2048 (NaN reads position 0), so no input reads outside the
    level; 2047.x interpolates towards the guard sample. */
inline float readMipLevel (const WavetableFrame& frame, int level, float position) noexcept
{
    const int l = level < 0 ? 0 : (level > numMipLevels - 1 ? numMipLevels - 1 : level);
    const float* s = frame.levels[static_cast<size_t> (l)].data();

    if (! (position >= 0.0f))
        position = 0.0f;
    else if (position > static_cast<float> (cycleLength))
        position = static_cast<float> (cycleLength);

    int i = static_cast<int> (position);
    if (i > cycleLength - 1)
        i = cycleLength - 1;
    return s[i] + (s[i + 1] - s[i]) * (position - static_cast<float> (i));
}

/** Sample of table at morph 0..1 (clamped; NaN reads the first frame), crossfading linearly
    between the two frames around (frameCount - 1) * morph. 0 for a table without frames. */
inline float readWavetableMorph (const Wavetable& table, float morph, int level, float position) noexcept
{
    const int frames = std::min (table.frameCount, static_cast<int> (table.frames.size()));
    if (frames <= 0)
        return 0.0f;
    if (frames == 1)
        return readMipLevel (table.frames[0], level, position);

    if (! (morph >= 0.0f))
        morph = 0.0f;
    else if (morph > 1.0f)
        morph = 1.0f;

    const float d = static_cast<float> (frames - 1) * morph;
    const int f = std::min (static_cast<int> (d), frames - 2);
    const float r0 = readMipLevel (table.frames[static_cast<size_t> (f)], level, position);
    const float r1 = readMipLevel (table.frames[static_cast<size_t> (f + 1)], level, position);
    return r0 + (r1 - r0) * (d - static_cast<float> (f));
}
} // namespace fenro
