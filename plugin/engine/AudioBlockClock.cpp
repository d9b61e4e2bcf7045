#include "AudioBlockClock.h"

#include <chrono>
#include <thread>

namespace fenro
{
void AudioBlockClock::beginBlock() noexcept
{
    count.fetch_add (1, std::memory_order_relaxed);
    // Orders the odd count before every pointer load of this block: a writer whose stamp saw
    // an even count is then certain this block reads the pointer it published before stamping.
    std::atomic_thread_fence (std::memory_order_seq_cst);
}

std::uint64_t AudioBlockClock::stamp() const noexcept
{
    std::atomic_thread_fence (std::memory_order_seq_cst);
    return count.load (std::memory_order_acquire);
}

bool AudioBlockClock::waitUntilPast (std::uint64_t retiredAt) const noexcept
{
    if (isPast (retiredAt))
        return true;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (maxWaitMilliseconds);
    while (std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
        if (isPast (retiredAt))
            return true;
    }
    return false;
}
} // namespace fenro
