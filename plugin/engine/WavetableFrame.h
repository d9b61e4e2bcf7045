#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace fenro
{
/** Samples in one stored cycle; wavetable phases run 0 <= phase < cycleLength. */
constexpr int cycleLength = 2048;

/** Samples stored per mip level: the cycle plus one guard sample equal to sample 0. */
constexpr int levelLength = cycleLength + 1;

/** Band-limited versions kept per frame: level 0 is the full-band cycle, level 10 a pure sine. */
constexpr int numMipLevels = 11;

/** Highest harmonic that mip level L keeps: max (1, 1024 >> L). Levels outside 0..10 are clamped. */
constexpr int harmonicsForLevel (int level) noexcept
{
    const int l = level < 0 ? 0 : (level > numMipLevels - 1 ? numMipLevels - 1 : level);
    const int h = (cycleLength / 2) >> l;
    return h > 1 ? h : 1;
}

/**
    One cycle of 2048 samples stored as eleven band-limited mip levels, each 2049 floats
    (the guard sample at index 2048 repeats sample 0 so interpolation never wraps).

    A new frame holds eleven silent levels, so reading an unbuilt frame is safe.
    Built on the message thread, then only read (any thread).
*/
struct WavetableFrame
{
    WavetableFrame()
    {
        for (auto& level : levels)
            level.assign (levelLength, 0.0f);
    }

    /** Level L (0..10) keeps harmonics 1..harmonicsForLevel (L); each holds levelLength samples. */
    std::array<std::vector<float>, numMipLevels> levels;
};
} // namespace fenro
