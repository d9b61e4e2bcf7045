#pragma once

#include "WavetableFrame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fenro
{
/**
    Writes one raw cycle of 2048 samples for frame frameIndex at morph position t (0..1)
    into samples, which it finds zeroed.
*/
using WavetableGenerator = void (*) (int32_t frameIndex, float t, float* samples);

/** A named sequence of mip-mapped frames that readers morph through. Built once, then read-only. */
struct Wavetable
{
    /** The frames in morph order. */
    std::vector<WavetableFrame> frames;

    /** Number of frames; readers trust it only as far as frames.size() reaches. */
    int32_t frameCount = 0;

    /** Display name, as listed by the wavetable choice parameters. */
    std::string name;
};
} // namespace fenro
