#pragma once

namespace fenro
{
/** One point of a drawn LFO shape: x is the position in the cycle (0..1), y the value (-1..1). */
struct LfoPoint
{
    float x = 0.0f;
    float y = 0.0f;

    bool operator== (const LfoPoint& other) const noexcept { return x == other.x && y == other.y; }
    bool operator!= (const LfoPoint& other) const noexcept { return ! (*this == other); }
};
} // namespace fenro
