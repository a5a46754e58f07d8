#include "engine/AlignedAlloc.h"

#include <cstdint>
#include <cstdlib>

// The block starts at the first aligned address after a pointer-sized header that
// keeps what malloc returned.
void* AlignedAlloc(size_t size, size_t alignment)
{
    const size_t header = sizeof(void*);
    if (size > SIZE_MAX - alignment - header)
        return nullptr;
    void* raw = std::malloc(size + alignment + header);
    if (!raw)
        return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(raw) + header;
    start = (start + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1);
    reinterpret_cast<void**>(start)[-1] = raw;
    return reinterpret_cast<void*>(start);
}

void AlignedFree(void* block)
{
    if (block)
        std::free(static_cast<void**>(block)[-1]);
}
