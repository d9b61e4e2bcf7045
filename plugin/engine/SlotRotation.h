#pragma once

#include "AudioBlockClock.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace fenro
{
/**
    Three-slot publication, the writer's side. The writer fills the slot that is neither the
    current nor the previous one, (current == previous) ? (current + 1) mod 3
    : 3 - current - previous, publishes it with its own atomic stores (data first, pointer
    last), then calls published(). A reader on the audio thread that still holds the current or
    the previous slot keeps intact data.

    A slot stops being read when it stops being current; published() stamps that moment on the
    readers' AudioBlockClock, and nextSlot() does not hand the slot out again before the clock
    is past the stamp, so a block that read the old data has ended before it is rewritten
    (bounded: see AudioBlockClock). Without a clock (no audio-thread reader) nothing waits.

    Every member runs on the writer's thread (the message thread).
*/
class SlotRotation
{
public:
    /** `readerClock` counts the blocks of the thread that reads the slots; null for none. */
    explicit SlotRotation (const AudioBlockClock* readerClock = nullptr) noexcept : clock (readerClock) {}

    /** The slot to fill next, 0..2, once no block can still be reading it. Waits at most
        AudioBlockClock::maxWaitMilliseconds (only while a block is running). */
    int nextSlot() const noexcept;

    /** Records that `slot` (from nextSlot) is now published: previous = current, current = slot,
        and the old current is stamped as retired. Call after the readers' pointer was stored. */
    void published (int slot) noexcept;

    /** Slot published last, and the one published before it (both 0 before any publication). */
    int current() const noexcept { return currentSlot; }
    int previous() const noexcept { return previousSlot; }

private:
    const AudioBlockClock* clock;
    int currentSlot = 0;
    int previousSlot = 0;
    std::array<std::uint64_t, 3> retiredAt {}; // clock count when each slot stopped being current
};
} // namespace fenro
