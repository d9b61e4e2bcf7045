#include "AudioBlockClock.h"

#include <chrono>
#include <thread>

namespace fenro
{
bool AudioBlockClock::waitUntilPast (std::uint64_t retiredAt) const noexcept
{
    if (isPast (retiredAt))
        return true;

    // A block usually ends within a millisecond or two: yield through the first millisecond,
    // then sleep a millisecond at a time.
    const auto now = std::chrono::steady_clock::now();
    const auto yieldUntil = now + std::chrono::milliseconds (1);
    const auto deadline = now + std::chrono::milliseconds (maxWaitMilliseconds);
    for (auto t = now; t < deadline; t = std::chrono::steady_clock::now())
    {
        if (t < yieldUntil)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        if (isPast (retiredAt))
            return true;
    }
    return false;
}
} // namespace fenro
