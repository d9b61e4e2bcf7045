/*
 * Compares the new values with the held ones one by one and stores them in the same pass.
 */
#include "ShownValues.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
namespace
{
    bool same (double a, double b) noexcept
    {
        // NaN never compares equal to itself, so two NaNs are matched explicitly.
        return a == b || (std::isnan (a) && std::isnan (b));
    }
} // namespace

bool ShownValues::update (std::initializer_list<double> values) noexcept
{
    const auto newCount = std::min (values.size(), capacity);
    auto changed = ! known || newCount != count;

    std::size_t i = 0;
    for (const auto value : values)
    {
        // Values beyond capacity are ignored, in line with newCount.
        if (i == newCount)
            break;
        changed = changed || ! same (held[i], value);
        held[i++] = value;
    }

    count = newCount;
    known = true;
    return changed;
}
} // namespace fenro
