#pragma once

#include "LFO.h"
#include "LfoPoint.h"
#include "VersionedTable.h"

#include <array>
#include <vector>

namespace fenro
{
/**
    The drawn shape of one LFO: a 256-entry table rendered from the user's points, an on/off
    flag, and the version through which the audio thread picks both up.

    The message thread renders the table (rebuild) or switches the flag (setActive); each of
    them publishes table and flag together and then increments the version. The audio thread
    calls copyIfChanged once per block with the version it saw last (-1 at start); a copy never
    mixes two publishes (see VersionedTable).
*/
class CustomLfoShape
{
public:
    using Table = std::array<float, LFO::customTableSize>;

    /** Renders the table from `points` (any order) and publishes it; the flag is kept.
        Message thread. */
    void rebuild (const std::vector<LfoPoint>& points);

    /** Sets the on/off flag and publishes it with the current table. Message thread. */
    void setActive (bool shouldBeActive) noexcept;

    /** The table as last rendered, and the flag as last set. Message thread. */
    const Table& getTable() const noexcept { return table; }
    bool isActive() const noexcept { return active; }

    /** Number of publishes so far, 0 at construction. Any thread. */
    int getVersion() const noexcept { return handOver.getVersion(); }

    /** When the version differs from versionSeen: copies table and flag, sets versionSeen and
        returns true; otherwise, or when a publish overlapped the copy, returns false and leaves
        everything untouched. Audio thread; wait-free. */
    bool copyIfChanged (int& versionSeen, Table& tableOut, bool& activeOut) const noexcept;

    /**
        The table of a point list: sorted by x, entry k is the value at x = k / 255 by linear
        interpolation between neighbouring points (the first point's y before the first x, the
        last point's y after the last x), every entry clamped to -1..1. No points give zeros, one
        point its y everywhere. A non-finite coordinate counts as 0.
    */
    static Table renderTable (const std::vector<LfoPoint>& points);

private:
    Table table {};
    bool active = false;

    // The table's words followed by the flag (1 on, 0 off).
    VersionedTable<float, LFO::customTableSize + 1> handOver;

    void publish() noexcept;
};
} // namespace fenro
