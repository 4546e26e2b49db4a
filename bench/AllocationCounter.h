#pragma once

#include <cstddef>

// Counts every heap allocation of the process, from any thread: the malloc family is replaced
// (forwarding to the C library's own allocator), so operator new and the libraries' own malloc
// calls (Bullet, Detour, SDL, the GL driver) are all seen. A benchmark that uses it links this
// file; the others keep the plain allocator.
class AllocationCounter {
public:
    // Allocations (malloc, calloc, realloc of a new block, the aligned forms) since the start.
    static std::size_t allocations();
    // Bytes in use now: the usable size of every live block.
    static long long liveBytes();
};
