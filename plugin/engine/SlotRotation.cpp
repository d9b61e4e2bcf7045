/*
 * Hands out the one slot of three that is neither current nor previous, waiting on the reader
 * clock before reuse; published() shifts current to previous and stamps the retired slot.
 */
#include "SlotRotation.h"

namespace fenro
{
int SlotRotation::nextSlot() const noexcept
{
    // With current 2 and previous 0 this gives 3 - 2 - 0 = 1; before any publication (0, 0) it
    // gives 1.
    const int slot = currentSlot == previousSlot ? (currentSlot + 1) % 3 : 3 - currentSlot - previousSlot;
    if (clock != nullptr)
        clock->waitUntilPast (retiredAt[static_cast<std::size_t> (slot)]);
    return slot;
}

void SlotRotation::published (int slot) noexcept
{
    if (slot < 0 || slot > 2 || slot == currentSlot)
        return;

    retiredAt[static_cast<std::size_t> (currentSlot)] = clock != nullptr ? clock->stamp() : 0;
    previousSlot = currentSlot;
    currentSlot = slot;
}
} // namespace fenro
