// Fixed global memory blocks over the C allocator.
#include "windows.h"

#include <cstdlib>
#include <cstring>

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block && (flags & GMEM_ZEROINIT))
        std::memset(block, 0, bytes);
    return block;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    std::free(block);
    return nullptr;
}
