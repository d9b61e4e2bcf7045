#pragma once

#include "LFO.h"
#include "LfoPoint.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fenro
{
/**
    The nodes of a drawn LFO shape as the panel edits them: kept in the order they were created,
    with a copy sorted by x that is rebuilt once after each change (not per paint or per lookup),
    so painting and dragging stay cheap with many thousands of nodes.

    Every node held is finite with x in 0..1 and y in -1..1: lists from outside (a restored state,
    a preset) are cleaned when they come in. Message thread.
*/
class LfoNodeList
{
public:
    /** The nodes in creation order. */
    const std::vector<LfoPoint>& get() const noexcept { return points; }

    std::size_t size() const noexcept { return points.size(); }
    bool empty() const noexcept { return points.empty(); }
    const LfoPoint& operator[] (std::size_t index) const noexcept { return points[index]; }

    /** Replaces every node. Nodes with a non-finite coordinate are dropped; the others are
        clamped to x 0..1, y -1..1. */
    void assign (const std::vector<LfoPoint>& newPoints);

    /** Appends a node (cleaned as by assign; a non-finite node is not added). */
    void append (LfoPoint point);

    /** Moves node `index` (ignored when out of range or non-finite); the list keeps its order. */
    void set (std::size_t index, LfoPoint point);

    /** Removes node `index`; out-of-range indices are ignored. */
    void erase (std::size_t index);

    void clear();

    /** The shape's value at phase p: one node gives its y everywhere; before the first x (in x
        order) the first y, after the last x the last y, else linear between the neighbours
        around p. 0 for an empty list. O(log n). */
    float valueAt (float p) const;

    /** Fills values[j] with valueAt (t) for j = 0 .. count - 1, where t = offset + j / (count - 1)
        less 1 once it passes 1: the shape as the LFO runs through it from phase offset `offset`
        (0..1) on. O(count log n). */
    void sampleCurve (float* values, int count, float offset = 0.0f) const;

    /** The value the LFO plays at position p (0..1) of this shape: the table of
        LFO::customTableSize entries that the processor renders from these nodes, read as the LFO
        reads it. The table is rendered at the first call after an edit. */
    float playedValueAt (float p) const;

    /** The nodes sorted by x (ties in creation order). */
    const std::vector<LfoPoint>& getSorted() const;

    /** A number that changes with every edit (for caches of what the nodes look like). */
    std::uint64_t getRevision() const noexcept { return revision; }

private:
    std::vector<LfoPoint> points;
    mutable std::vector<LfoPoint> sorted;
    mutable bool sortedIsCurrent = true;
    mutable std::array<float, LFO::customTableSize> table {};
    mutable bool tableIsCurrent = true;
    std::uint64_t revision = 0;

    void markChanged() noexcept;

    static bool isUsable (LfoPoint point) noexcept;
    static LfoPoint clamped (LfoPoint point) noexcept;
    static float interpolate (const LfoPoint& a, const LfoPoint& b, float p) noexcept;
};

/** The nine nodes (x = k / 8, k = 0..8) that turn built-in shape `shape` (clamped to 0..5) into a
    drawn shape: the built-in shape's value at each x, clamped to -1..1. */
std::vector<LfoPoint> makeSeedLfoNodes (int shape);
} // namespace fenro
