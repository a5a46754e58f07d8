// Aligned heap blocks for the engine's tables and line buffers.
#ifndef NEMBRILL_ENGINE_ALIGNEDALLOC_H
#define NEMBRILL_ENGINE_ALIGNEDALLOC_H

#include <cstddef>

// alignment is a power of two; nullptr when memory is short.
void* AlignedAlloc(size_t size, size_t alignment);
void AlignedFree(void* block);

// Frees *block when it is set and clears the pointer.
template <typename T>
void AlignedFreeAndClear(T*& block)
{
    if (block) {
        AlignedFree(block);
        block = nullptr;
    }
}

#endif
