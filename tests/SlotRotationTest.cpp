// The writer's side of the three-slot publication: which slot is filled next, and when a slot
// that a block may still be reading is handed out again.
#include "SlotRotation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace fenro;

namespace
{
double millisecondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

TEST (SlotRotation, FillsTheSlotNeitherCurrentNorPreviousUses)
{
    AudioBlockClock clock;
    const AudioBlockClock* readerClocks[] = { nullptr, &clock };
    for (const auto* readerClock : readerClocks)
    {
        SlotRotation rotation (readerClock);
        const int expected[] = { 1, 2, 0, 1, 2, 0, 1 };
        for (const int slot : expected)
        {
            const int previousCurrent = rotation.current();
            clock.beginBlock(); // blocks run between publications, none while a slot is chosen
            clock.endBlock();
            const auto start = std::chrono::steady_clock::now();
            ASSERT_EQ (rotation.nextSlot(), slot);
            EXPECT_LT (millisecondsSince (start), 50.0);
            rotation.published (slot);
            EXPECT_EQ (rotation.current(), slot);
            EXPECT_EQ (rotation.previous(), previousCurrent);
        }
    }
}

TEST (SlotRotation, ReusesASlotOnlyOnceNoBlockCanStillReadIt)
{
    struct Case
    {
        const char* name;
        bool blockRunningWhenRetired; // a block had started before slot 0 stopped being current
        bool blockStartsAfterwards;   // a block starts after that and is still running at reuse
        int endsAfterMs;              // the running block ends this long after the reuse request; < 0: never
        double minWaitMs, maxWaitMs;
    };
    const Case cases[] = {
        { "no audio thread at all", false, false, -1, 0.0, 50.0 },
        { "block started after the slot was retired", false, true, -1, 0.0, 50.0 },
        { "block that may hold the slot ends", true, false, 40, 35.0, 150.0 },
        { "block that never ends (stalled host)", true, false, -1, 195.0, 2000.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AudioBlockClock clock;
        SlotRotation rotation (&clock);

        if (c.blockRunningWhenRetired)
            clock.beginBlock();
        rotation.published (rotation.nextSlot()); // slot 0 stops being current here
        if (c.blockStartsAfterwards)
            clock.beginBlock();
        rotation.published (rotation.nextSlot()); // slot 0 is now neither current nor previous

        // Timed from before the audio thread starts: its block then ends at least endsAfterMs
        // later, however late this thread gets to run on a loaded machine.
        const auto start = std::chrono::steady_clock::now();
        std::atomic<bool> ended { false };
        std::thread audio;
        if (c.endsAfterMs >= 0)
            audio = std::thread ([&]
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (c.endsAfterMs));
                ended.store (true, std::memory_order_relaxed);
                clock.endBlock();
            });

        const int slot = rotation.nextSlot();
        const auto waited = millisecondsSince (start);
        const bool endedBeforeReuse = ended.load (std::memory_order_relaxed);
        if (audio.joinable())
            audio.join();

        EXPECT_EQ (slot, 0);
        EXPECT_GE (waited, c.minWaitMs);
        EXPECT_LT (waited, c.maxWaitMs);
        if (c.endsAfterMs >= 0)
        {
            EXPECT_TRUE (endedBeforeReuse);
        }
    }
}
