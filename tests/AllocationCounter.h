#pragma once

// Counts the heap allocations and frees that the calling thread makes while a counting scope is
// open. The test executable replaces the global operator new and delete (every form) and the C
// allocation functions with versions that forward to the C library and, on a thread whose
// counter is switched on, count. Builds with AddressSanitizer or ThreadSanitizer keep the
// sanitizer's own allocator, and nothing is counted there.

#include <cstddef>

namespace fenro::testing
{
/** Allocations (malloc, calloc, aligned forms, operator new) and frees (free, operator delete)
    that one counting scope saw; a realloc counts as one of each, or as an allocation alone when
    it starts from null and as a free alone when it shrinks to 0. Freeing null is not counted. */
struct AllocationCounts
{
    long allocations = 0;
    long frees = 0;
};

/** True when this executable counts (no sanitizer replaced the allocator). */
bool allocationCountingAvailable() noexcept;

/** Counts what the constructing thread allocates and frees until it is destroyed (or `stop`).
    Scopes do not nest. Construct, stop and destroy on the same thread. */
class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount();

    /** Stops counting and returns what was counted (also after an earlier stop). */
    AllocationCounts stop() noexcept;

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

private:
    AllocationCounts counts;
    bool running = true;
};
} // namespace fenro::testing
