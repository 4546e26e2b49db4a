/*
 * Replaces the C allocation functions with versions that forward to glibc's internal entry points
 * and keep two process-wide totals. New blocks pass through counted(), free() takes their size off
 * again, and realloc() adds the difference. Sizes come from malloc_usable_size on both sides, so
 * what a block added is what its release subtracts.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <malloc.h>
#include <unistd.h>

// The C library's allocator under its own names (glibc).
extern "C" {
// Calling these names keeps the replacements below from calling themselves.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
// Constant initialisation makes both counters usable by allocations that happen before main.
std::atomic<std::size_t> gAllocations{0};
std::atomic<long long> gLiveBytes{0};

// A failed allocation passes through as null and is not counted.
void* counted(void* p) {
    if (p) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
        gLiveBytes.fetch_add((long long)malloc_usable_size(p), std::memory_order_relaxed);
    }
    return p;
}
void* aligned(std::size_t align, std::size_t n) { return counted(__libc_memalign(align, n)); }
} // namespace

std::size_t AllocationCounter::allocations() { return gAllocations.load(std::memory_order_relaxed); }
long long AllocationCounter::liveBytes() { return gLiveBytes.load(std::memory_order_relaxed); }

extern "C" {

void* malloc(std::size_t n) { return counted(__libc_malloc(n)); }
void* calloc(std::size_t n, std::size_t m) { return counted(__libc_calloc(n, m)); }
void free(void* p) {
    if (!p) return;
    // The size must be read while the block still exists.
    gLiveBytes.fetch_sub((long long)malloc_usable_size(p), std::memory_order_relaxed);
    __libc_free(p);
}
void* realloc(void* p, std::size_t n) {
    if (!p) return malloc(n);
    if (n == 0) { // as glibc does: the block is freed
        free(p);
        return nullptr;
    }
    // Read first, since the call may release p. Growing from 24 usable bytes to 40 adds 16.
    const long long before = (long long)malloc_usable_size(p);
    void* q = __libc_realloc(p, n);
    if (!q) return nullptr; // the old block is kept
    gLiveBytes.fetch_add((long long)malloc_usable_size(q) - before, std::memory_order_relaxed);
    // A block resized in place is not a new allocation.
    if (q != p) gAllocations.fetch_add(1, std::memory_order_relaxed);
    return q;
}
void* memalign(std::size_t align, std::size_t n) { return aligned(align, n); }
void* aligned_alloc(std::size_t align, std::size_t n) { return aligned(align, n); }
void* valloc(std::size_t n) { return aligned(std::size_t(sysconf(_SC_PAGESIZE)), n); }
void* pvalloc(std::size_t n) {
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: with 4096-byte pages, 5000 becomes 8192.
    return aligned(page, (n + page - 1) / page * page);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) {
    if (align % sizeof(void*) != 0 || (align & (align - 1)) != 0) return EINVAL;
    void* p = aligned(align, n);
    if (!p && n) return ENOMEM;
    *out = p;
    return 0;
}

} // extern "C"
