#include "Benchmarks.h"

#include "SlotRotation.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace fenro::bench
{
/** The slot hand-over's price: the audio thread's two clock ticks per block, and one choice
    and publication of a slot on the message thread, idle and while another thread runs blocks
    back to back (each block reading for about 10 us). */
void benchSlotHandOver()
{
    using Clock = std::chrono::steady_clock;
    AudioBlockClock clock;

    constexpr int ticks = 5000000;
    auto start = Clock::now();
    for (int i = 0; i < ticks; ++i)
    {
        clock.beginBlock();
        clock.endBlock();
    }
    const std::chrono::duration<double, std::nano> tickTime = Clock::now() - start;
    std::printf ("slot hand-over: audio thread ticks %.1f ns per block\n", tickTime.count() / ticks);

    const auto publishNanoseconds = [&clock] (int publications)
    {
        SlotRotation rotation (&clock);
        const auto begin = Clock::now();
        for (int i = 0; i < publications; ++i)
            rotation.published (rotation.nextSlot());
        const std::chrono::duration<double, std::nano> elapsed = Clock::now() - begin;
        return elapsed.count() / publications;
    };
    std::printf ("slot hand-over: publication with no block running %.1f ns\n", publishNanoseconds (1000000));

    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        while (! stop.load (std::memory_order_relaxed))
        {
            clock.beginBlock();
            const auto until = Clock::now() + std::chrono::microseconds (10);
            while (Clock::now() < until)
            {
            }
            clock.endBlock();
        }
    });
    for (const auto first = clock.getCount(); clock.getCount() < first + 4;)
        std::this_thread::yield(); // the block thread is up and running
    const double busy = publishNanoseconds (20000);
    stop.store (true);
    audio.join();
    std::printf ("slot hand-over: publication while 10 us blocks run back to back %.0f ns\n", busy);
}
} // namespace fenro::bench
