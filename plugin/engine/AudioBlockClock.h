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
    even stamp (no block was running, and every later block sees the new pointer). A full fence
    after the start of a block and before each stamp makes "the block started after the
    stamp" imply "the block saw the new pointer", and the release end / acquire wait give the
    rewrite a happens-before edge with every block that may have read the old data.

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
    void beginBlock() noexcept;

    /** Marks the end of a block. Audio thread, last thing in the block. */
    void endBlock() noexcept { count.fetch_add (1, std::memory_order_release); }

    /** The count now, taken after the caller stopped pointing readers at some data. Any thread
        (the writer: the message thread). */
    std::uint64_t stamp() const noexcept;

    /** True when data retired at `retiredAt` can no longer be read by any block. Any thread. */
    bool isPast (std::uint64_t retiredAt) const noexcept
    {
        return (retiredAt & 1u) == 0 || count.load (std::memory_order_acquire) > retiredAt;
    }

    /** Waits (sleeping 1 ms at a time, at most maxWaitMilliseconds) until isPast (retiredAt).
        Returns false when it gave up. Message thread; never from the audio thread. */
    bool waitUntilPast (std::uint64_t retiredAt) const noexcept;

    /** The raw count: odd while a block runs. Any thread. */
    std::uint64_t getCount() const noexcept { return count.load (std::memory_order_acquire); }

private:
    std::atomic<std::uint64_t> count { 0 };
};
} // namespace fenro
