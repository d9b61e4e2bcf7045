#pragma once

#include <cstdint>

namespace fenro
{
/** A compiled route as the audio thread reads it: source index (below 26), destination index
    (below 49), depth and on/off flag. */
struct ModMatrixRoute
{
    uint8_t source = 0;
    uint8_t destination = 2;
    float depth = 0.0f;
    bool enabled = true;
};
} // namespace fenro
