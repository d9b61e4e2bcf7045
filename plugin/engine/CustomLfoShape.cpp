/*
 * Renders an LFO breakpoint list into a fixed table and hands it to the audio thread together with
 * an active flag. rebuild and setActive each store their part and call publish. publish copies the
 * table, plus a last word that holds the flag as 1 or 0, in one VersionedTable publish.
 * copyIfChanged splits them apart again and reads the flag as set for values of 0.5 or more.
 */
#include "CustomLfoShape.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
namespace
{
    float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }
}

CustomLfoShape::Table CustomLfoShape::renderTable (const std::vector<LfoPoint>& points)
{
    std::vector<LfoPoint> sorted;
    sorted.reserve (points.size());
    for (const auto& point : points)
        sorted.push_back ({ finiteOrZero (point.x), finiteOrZero (point.y) });
    // Points with equal x keep their input order, so they make a step from the earlier point's y
    // to the later one's.
    std::stable_sort (sorted.begin(), sorted.end(), [] (const LfoPoint& a, const LfoPoint& b) { return a.x < b.x; });

    Table result {};
    // No points give an all-zero table, and a single point gives a constant table.
    if (sorted.empty())
        return result;

    if (sorted.size() == 1)
    {
        result.fill (std::clamp (sorted.front().y, -1.0f, 1.0f));
        return result;
    }

    const auto last = sorted.size() - 1;
    size_t d = 0;
    for (size_t k = 0; k < result.size(); ++k)
    {
        // x runs from 0 at the first entry to 1 at the last.
        const auto x = static_cast<float> (k) / static_cast<float> (result.size() - 1);
        float y;
        // Outside the first and last points, the shape stays flat at their y values.
        if (x <= sorted.front().x)
        {
            y = sorted.front().y;
        }
        else if (x >= sorted[last].x)
        {
            y = sorted[last].y;
        }
        else
        {
            // x rises with k, so the segment search continues from the previous entry's segment.
            while (d + 1 < last && x > sorted[d + 1].x)
                ++d;
            const auto& a = sorted[d];
            const auto& b = sorted[d + 1];
            // The max keeps the division finite for points that are almost at the same x.
            const auto t = std::clamp ((x - a.x) / std::max (b.x - a.x, 1.0e-6f), 0.0f, 1.0f);
            y = a.y + (b.y - a.y) * t;
        }
        // Point y values are not limited on input, so each entry is clamped here.
        result[k] = std::clamp (y, -1.0f, 1.0f);
    }
    return result;
}

void CustomLfoShape::rebuild (const std::vector<LfoPoint>& points)
{
    table = renderTable (points);
    publish();
}

void CustomLfoShape::setActive (bool shouldBeActive) noexcept
{
    active = shouldBeActive;
    publish();
}

void CustomLfoShape::publish() noexcept
{
    decltype (handOver)::Words words;
    std::copy (table.begin(), table.end(), words.begin());
    // The flag travels in the same word array as the table, so a reader never pairs a table from
    // one publish with the flag from another.
    words.back() = active ? 1.0f : 0.0f;
    handOver.publish (words);
}

bool CustomLfoShape::copyIfChanged (int& versionSeen, Table& tableOut, bool& activeOut) const noexcept
{
    decltype (handOver)::Words words;
    if (! handOver.copyIfChanged (versionSeen, words))
        return false;

    std::copy (words.begin(), words.begin() + LFO::customTableSize, tableOut.begin());
    activeOut = words.back() >= 0.5f;
    return true;
}
} // namespace fenro
