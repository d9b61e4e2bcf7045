// The replaced allocation functions of the test executable (see AllocationCounter.h).
//
// Every replacement forwards to glibc's own entry points (__libc_malloc and friends), so memory
// from any allocation function can be released by any matching free, wherever it was taken. The
// counters are plain thread-local words of the executable: reading them allocates nothing and
// needs no initialisation, so the replacements are safe from the first allocation of the process.

#include "AllocationCounter.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 // GCC marks sanitizer builds with these macros. The replacements below are then not compiled, so
 // the sanitizer's allocator stays in place and allocationCountingAvailable returns false.
 #define FENRO_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  // This is Clang's form of the same sanitizer check.
  #define FENRO_COUNT_ALLOCATIONS 0
 #endif
#endif

#ifndef FENRO_COUNT_ALLOCATIONS
 #if defined(__GLIBC__) || defined(__linux__)
  // The replacements call glibc's __libc_* entry points, so they are built only where those are
  // expected. Elsewhere nothing is replaced and nothing is counted.
  #define FENRO_COUNT_ALLOCATIONS 1
 #else
  #define FENRO_COUNT_ALLOCATIONS 0
 #endif
#endif

namespace
{
// All three are per thread, so allocations made by other threads, such as a detached writer
// thread, never reach an open scope.
thread_local bool countingOn = false;
thread_local long allocationCount = 0;
thread_local long freeCount = 0;

// Null results are skipped, so a failed allocation is not counted.
inline void countAllocation (const void* p) noexcept
{
    if (countingOn && p != nullptr)
        ++allocationCount;
}

inline void countFree (const void* p) noexcept
{
    if (countingOn && p != nullptr)
        ++freeCount;
}
} // namespace

#if FENRO_COUNT_ALLOCATIONS

#include <cerrno>

extern "C"
{
void* __libc_malloc (std::size_t) noexcept;
void* __libc_calloc (std::size_t, std::size_t) noexcept;
void* __libc_realloc (void*, std::size_t) noexcept;
void* __libc_memalign (std::size_t, std::size_t) noexcept;
void __libc_free (void*) noexcept;

void* malloc (std::size_t size) noexcept
{
    auto* p = __libc_malloc (size);
    countAllocation (p);
    return p;
}

void* calloc (std::size_t count, std::size_t size) noexcept
{
    auto* p = __libc_calloc (count, size);
    countAllocation (p);
    return p;
}

// A realloc from null counts as an allocation only, and one to size 0 as a free only. A successful
// move or resize counts one of each, even when the block stays in place. A failed resize counts
// nothing, because the old block is still owned.
void* realloc (void* old, std::size_t size) noexcept
{
    auto* p = __libc_realloc (old, size);
    if (old == nullptr)
    {
        countAllocation (p);
    }
    else if (size == 0)
    {
        countFree (old);
    }
    else if (p != nullptr)
    {
        countAllocation (p);
        countFree (old);
    }
    return p;
}

void free (void* p) noexcept
{
    countFree (p);
    __libc_free (p);
}

void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    auto* p = __libc_memalign (alignment, size);
    countAllocation (p);
    return p;
}

// Routing through memalign counts the block once.
void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    return memalign (alignment, size);
}

// The alignment must be a power of two and at least sizeof(void*). On a 64-bit target, 4 is
// rejected for being too small, and 24 fails because 24 & 23 is 16. On any failure `*result` is
// left as it was.
int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    auto* p = memalign (alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *result = p;
    return 0;
}
} // extern "C"

namespace
{
/** operator new's loop: allocate, else call the new-handler and try again, else throw. */
template <typename Allocate>
void* allocateOrThrow (Allocate&& allocate)
{
    // A new-handler may free memory, install another handler or throw. The loop keeps retrying
    // until the allocation succeeds or no handler is left.
    for (;;)
    {
        if (auto* p = allocate())
        {
            countAllocation (p);
            return p;
        }
        if (auto handler = std::get_new_handler())
            handler();
        else
            throw std::bad_alloc();
    }
}

void* allocateOrThrow (std::size_t size)
{
    // A request for zero bytes is raised to one, so operator new still returns a distinct non-null
    // block.
    return allocateOrThrow ([size] { return __libc_malloc (size == 0 ? 1 : size); });
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow ([size, alignment] { return __libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size); });
}

void release (void* p) noexcept
{
    countFree (p);
    __libc_free (p);
}
} // namespace

void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms reuse the throwing path. They turn bad_alloc, or anything a new-handler
    // throws, into null.
    try { return allocateOrThrow (size); } catch (...) { return nullptr; }
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocateOrThrow (size); } catch (...) { return nullptr; }
}

void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAlignedOrThrow (size, a); } catch (...) { return nullptr; }
}

void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAlignedOrThrow (size, a); } catch (...) { return nullptr; }
}

// Every form ignores the size and alignment arguments, since each block came from a __libc_*
// function that __libc_free accepts.
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }

#endif // FENRO_COUNT_ALLOCATIONS

namespace fenro::testing
{
bool allocationCountingAvailable() noexcept { return FENRO_COUNT_ALLOCATIONS != 0; }

// The counters are zeroed before counting starts, so nothing this thread allocated earlier is
// included. Because the counters are one set per thread, a second scope would reset the first's,
// which is why scopes cannot nest.
ScopedAllocationCount::ScopedAllocationCount() noexcept
{
    allocationCount = 0;
    freeCount = 0;
    countingOn = true;
}

ScopedAllocationCount::~ScopedAllocationCount() { stop(); }

// Only the first call turns counting off and takes the snapshot. Later calls, including the one
// from the destructor, return that same snapshot, so destroying a stopped scope does not overwrite
// it.
AllocationCounts ScopedAllocationCount::stop() noexcept
{
    if (running)
    {
        countingOn = false;
        running = false;
        counts = { allocationCount, freeCount };
    }
    return counts;
}
} // namespace fenro::testing
