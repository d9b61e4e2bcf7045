#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace fenro
{
/**
    A table of Size words that one side publishes and readers on the audio thread copy when its
    version changed.

    The publisher fills the table and then increments the version, so a reader compares the
    version with the one it saw last (-1 at start) and copies when they differ. The copy is
    guarded by a sequence lock: the publisher makes the sequence odd while it writes and even
    again afterwards, and a reader that finds the sequence odd or changed across its copy keeps
    its previous table (and its version seen) and simply tries again on its next call. Every
    word is an atomic, so no read ever races with a write; readers never wait and never block
    the publisher.

    Word must be a lock-free atomic type (float, uint32_t, uint64_t).
*/
template <typename Word, std::size_t Size>
class VersionedTable
{
public:
    using Words = std::array<Word, Size>;

    /** Writes the table and then increments the version. Any thread except the audio thread
        (publishers take a lock among themselves; readers never do). */
    void publish (const Words& newWords) noexcept
    {
        const std::lock_guard<std::mutex> lock (publisherLock);

        const auto s = sequence.load (std::memory_order_relaxed);
        sequence.store (s + 1, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);

        for (std::size_t i = 0; i < Size; ++i)
            words[i].store (newWords[i], std::memory_order_relaxed);

        sequence.store (s + 2, std::memory_order_release);
        version.fetch_add (1, std::memory_order_acq_rel);
    }

    /** Number of publishes so far (0 at construction). Any thread. */
    int32_t getVersion() const noexcept { return version.load (std::memory_order_acquire); }

    /** When the version differs from versionSeen, copies the table into `out` and sets
        versionSeen to that version. Returns true when it copied; false when nothing changed or
        a publish overlapped the copy, leaving `out` and versionSeen untouched. Audio thread;
        wait-free. */
    bool copyIfChanged (int32_t& versionSeen, Words& out) const noexcept
    {
        const auto v = version.load (std::memory_order_acquire);
        if (v == versionSeen)
            return false;

        const auto before = sequence.load (std::memory_order_acquire);
        if ((before & 1u) != 0)
            return false;

        Words copy;
        for (std::size_t i = 0; i < Size; ++i)
            copy[i] = words[i].load (std::memory_order_relaxed);

        std::atomic_thread_fence (std::memory_order_acquire);
        if (sequence.load (std::memory_order_relaxed) != before)
            return false;

        out = copy;
        versionSeen = v;
        return true;
    }

private:
    std::array<std::atomic<Word>, Size> words {};
    std::atomic<uint32_t> sequence { 0 };
    std::atomic<int32_t> version { 0 };
    std::mutex publisherLock;

    static_assert (std::atomic<Word>::is_always_lock_free, "table words must be lock-free atomics");
};
} // namespace fenro
