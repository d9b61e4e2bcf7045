/*
 * Holds the drawn shape's nodes and cleans each one as it comes in. It keeps two forms derived
 * lazily from them: a copy sorted by x, used by valueAt and sampleCurve, and the table the
 * processor renders, used by playedValueAt. Each edit that actually changes the list calls
 * markChanged, which marks both forms stale and bumps the revision that the display caches key on.
 * Edits that are ignored (out of range, not finite) leave the revision untouched.
 */
#include "LfoNodeList.h"

#include "CustomLfoShape.h"
#include "LFO.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
bool LfoNodeList::isUsable (LfoPoint point) noexcept
{
    return std::isfinite (point.x) && std::isfinite (point.y);
}

LfoPoint LfoNodeList::clamped (LfoPoint point) noexcept
{
    return { std::clamp (point.x, 0.0f, 1.0f), std::clamp (point.y, -1.0f, 1.0f) };
}

void LfoNodeList::assign (const std::vector<LfoPoint>& newPoints)
{
    points.clear();
    points.reserve (newPoints.size());
    // Non-finite nodes are dropped rather than clamped, since clamping a NaN leaves it NaN.
    for (const auto& point : newPoints)
        if (isUsable (point))
            points.push_back (clamped (point));
    markChanged();
}

void LfoNodeList::append (LfoPoint point)
{
    if (! isUsable (point))
        return;
    points.push_back (clamped (point));
    markChanged();
}

void LfoNodeList::set (std::size_t index, LfoPoint point)
{
    if (index >= points.size() || ! isUsable (point))
        return;
    points[index] = clamped (point);
    markChanged();
}

void LfoNodeList::erase (std::size_t index)
{
    if (index >= points.size())
        return;
    points.erase (points.begin() + (std::ptrdiff_t) index);
    markChanged();
}

void LfoNodeList::clear()
{
    points.clear();
    markChanged();
}

const std::vector<LfoPoint>& LfoNodeList::getSorted() const
{
    if (! sortedIsCurrent)
    {
        sorted = points;
        // The stable sort keeps creation order among nodes with equal x, so ties come out the same
        // way on every rebuild.
        std::stable_sort (sorted.begin(), sorted.end(), [] (const LfoPoint& a, const LfoPoint& b) { return a.x < b.x; });
        sortedIsCurrent = true;
    }
    return sorted;
}

void LfoNodeList::markChanged() noexcept
{
    sortedIsCurrent = false;
    tableIsCurrent = false;
    // The revision changes even when set moves a node to its current place.
    ++revision;
}

float LfoNodeList::interpolate (const LfoPoint& a, const LfoPoint& b, float p) noexcept
{
    // The floor of 1e-6 on the span keeps two nodes at the same x from dividing by zero. The clamp
    // keeps the result between a.y and b.y. For a = (0.2, 0), b = (0.6, 1) and p = 0.3, the result
    // is 0.25.
    return a.y + (b.y - a.y) * std::clamp ((p - a.x) / std::max (b.x - a.x, 0.000001f), 0.0f, 1.0f);
}

float LfoNodeList::valueAt (float p) const
{
    const auto& s = getSorted();
    if (s.empty())
        return 0.0f;
    if (s.size() == 1 || p <= s.front().x)
        return s.front().y;
    if (p >= s.back().x)
        return s.back().y;

    // The first segment k whose end x(k + 1) is at or past p.
    const auto end = std::lower_bound (s.begin() + 1, s.end(), p, [] (const LfoPoint& a, float x) { return a.x < x; });
    return interpolate (*(end - 1), *end, p);
}

void LfoNodeList::sampleCurve (float* values, int count, float offset) const
{
    for (int j = 0; j < count; ++j)
    {
        // With offset 0.5 and count 3, p takes the values 0.5, 1.0 and 1.5, and 1.5 becomes 0.5. p
        // exactly 1 is kept.
        auto p = offset + (count > 1 ? (float) j / (float) (count - 1) : 0.0f);
        if (p > 1.0f)
            p -= 1.0f;
        values[j] = valueAt (p);
    }
}

float LfoNodeList::playedValueAt (float p) const
{
    if (! tableIsCurrent)
    {
        // The table is rendered from the nodes in creation order, as held.
        table = CustomLfoShape::renderTable (points);
        tableIsCurrent = true;
    }
    return LFO::readCustomTable (table, p);
}

std::vector<LfoPoint> makeSeedLfoNodes (int shape)
{
    LFO lfo;
    lfo.setShape (std::clamp (shape, 0, 5));

    std::vector<LfoPoint> nodes;
    // Nine nodes at the eighths include both endpoints, x = 0 and x = 1.
    for (int k = 0; k <= 8; ++k)
    {
        const auto x = (float) k / 8.0f;
        nodes.push_back ({ x, std::clamp (lfoShapeValue (lfo, x), -1.0f, 1.0f) });
    }
    return nodes;
}
} // namespace fenro
