#pragma once

#include <atomic>
#include <cstdint>

namespace fenro
{
/**
    Counts the audio thread's blocks so the message thread can tell when memory that a block
    may have read is free again.

    The count is odd while a block runs and even between blocks: beginBlock and endBlock each
    add one. The message thread takes a stamp when it stops publishing a piece of shared data
    (after the store that points readers elsewhere); the data may be rewritten once the count
    has moved past an odd stamp (the block that was running then has ended) or at once for an
    even stamp (no block was running, and every later block sees the new pointer).

    Why that holds: the stamp and the start of a block are both read-modify-writes of the count,
    so one of them reads the other. If the stamp came first, the block's start synchronises with
    it and the block loads the new pointer; if the block's start came first, the stamp is odd and
    the writer waits for that block's end, whose release the waiting acquire load reads. Either
    way every block that may have read the old data happens before its rewrite.

    When no block arrives at all (not prepared, not playing, a standalone app without a device)
    the count stays even and nothing waits. A block that never ends (a stalled host) is waited
    for at most maxWait, after which the writer goes ahead.
*/
class AudioBlockClock
{
public:
    /** Longest the message thread waits for a running block to end, in milliseconds. */
    static constexpr int maxWaitMilliseconds = 200;

    /** Marks the start of a block. Audio thread, first thing in the block; no lock, no allocation. */
    void beginBlock() noexcept { count.fetch_add (1, std::memory_order_acq_rel); }

    /** Marks the end of a block. Audio thread, last thing in the block. */
    void endBlock() noexcept { count.fetch_add (1, std::memory_order_release); }

    /** The count now, taken after the caller stopped pointing readers at some data. Any thread
        (the writer: the message thread). */
    std::uint64_t stamp() const noexcept { return count.fetch_add (0, std::memory_order_acq_rel); }

    /** True when data retired at `retiredAt` can no longer be read by any block. Any thread. */
    bool isPast (std::uint64_t retiredAt) const noexcept
    {
        return (retiredAt & 1u) == 0 || count.load (std::memory_order_acquire) > retiredAt;
    }

    /** Waits (yielding for the first millisecond, then sleeping 1 ms at a time, at most
        maxWaitMilliseconds in all) until isPast (retiredAt).
        Returns false when it gave up. Message thread; never from the audio thread. */
    bool waitUntilPast (std::uint64_t retiredAt) const noexcept;

    /** The raw count: odd while a block runs. Any thread. */
    std::uint64_t getCount() const noexcept { return count.load (std::memory_order_acquire); }

private:
    // Mutable: a stamp is a read-modify-write that leaves the value as it is (see above).
    mutable std::atomic<std::uint64_t> count { 0 };
};
} // namespace fenro
