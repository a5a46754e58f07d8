// The allocators of the SSE3 variant: as the generic ones, then a prefetch of the
// block's start.
#include <xmmintrin.h>

#include "primitives/ImgImplementations.h"

static void PrefetchBlockStart(const void* block)
{
    _mm_prefetch(static_cast<const char*>(block) + 128, _MM_HINT_T0);
}

void* ImgAlignedAlloc_SSE3(int n)
{
    void* block = ImgAlignedAlloc_Generic(n);
    if (block)
        PrefetchBlockStart(block);
    return block;
}

void* ImgAlignedAllocInts_SSE3(int n)
{
    void* block = ImgAlignedAllocInts_Generic(n);
    if (block)
        PrefetchBlockStart(block);
    return block;
}

BYTE* ImgPlaneAlloc8u_SSE3(int width, int height, int* step)
{
    BYTE* plane = ImgPlaneAllocWith(width, height, step, ImgAlignedAlloc_SSE3);
    if (plane)
        PrefetchBlockStart(plane);
    return plane;
}
