#pragma once

#include "Wavetable.h"

namespace fenro
{
/** Number of built-in wavetables; their names are the wavetable choice items, in order. */
constexpr int numBuiltInWavetables = 20;

/**
    Computes the 20 built-in wavetables into bank[0..19] in index order (4 single-frame
    basic tables, then 16 tables of 16 frames). Message thread (processor construction);
    allocates. About 260 FFT-built frames.
*/
void buildWavetableBank (Wavetable* bank);
} // namespace fenro
