// Replaces the array forms of operator new and delete with counting ones.
#include "array_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::int64_t> gLiveArrays {0};
}

std::int64_t liveArrayAllocations() { return gLiveArrays.load(); }

void* operator new[](std::size_t bytes) {
    void* p = std::malloc(bytes == 0 ? 1 : bytes);
    if (!p) {
        throw std::bad_alloc();
    }
    gLiveArrays.fetch_add(1);
    return p;
}

void operator delete[](void* p) noexcept {
    if (p) {
        gLiveArrays.fetch_sub(1);
        std::free(p);
    }
}

void operator delete[](void* p, std::size_t) noexcept { operator delete[](p); }
