#pragma once

#include <cstddef>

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

/**
    Most points one drawn LFO shape may hold. The panel adds no node beyond it, the processor
    stores no longer list and the state reader refuses a state that holds one.

    It keeps everything the synthesiser writes readable: a point takes at most 17 bytes of state
    text ("0.12345,-0.12345,"), so ten full shapes are 1.7 MB, which with every parameter and 24
    routes stays well inside the state reader's 2 MiB and, Base64-encoded in a preset, inside the
    preset reader's 4 MiB.
*/
constexpr std::size_t maxDrawnLfoPoints = 10000;
} // namespace fenro
