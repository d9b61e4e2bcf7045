#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

namespace fenro
{
/**
    The values a picture was drawn from, as its owner last saw them on a timer tick. A display
    whose values can change from anywhere (its own controls, host automation from any thread, a
    restored state, a preset) polls them each tick and repaints only when one of them moved, so an
    idle window repaints nothing. A NaN equals a NaN here, so a value that is not a number does
    not repaint on every tick.

    Holds up to `capacity` values; further values are ignored. Message thread.
*/
class ShownValues
{
public:
    static constexpr std::size_t capacity = 8;

    /** Takes `values` as the ones now shown and says whether they differ from those taken last
        time: a value changed, or their count did. True on the first call. */
    bool update (std::initializer_list<double> values) noexcept;

private:
    std::array<double, capacity> held {};
    std::size_t count = 0;
    bool known = false;
};
} // namespace fenro
