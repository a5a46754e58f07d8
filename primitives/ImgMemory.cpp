/*
 * Hands out heap blocks on 32-byte boundaries and image planes whose rows are padded to multiples
 * of 32 bytes. Every allocation ends in one routine that stores malloc's pointer in front of the
 * block, and the free functions read it back from there, so they accept only such blocks or null.
 * A countdown shared by all allocations can make a chosen one fail.
 */
#include <cstdint>
#include <cstdlib>

#include "primitives/ImgImplementations.h"

namespace {

const int kBlockAlignment = 32;
// The raw pointer sits in the word just before the block.
const int kHeaderBytes = static_cast<int>(sizeof(void*));
const int kOverheadBytes = kBlockAlignment + kHeaderBytes;

int g_allocationsUntilFailure = 0;

bool InjectedFailure()
{
    if (g_allocationsUntilFailure == 0)
        return false;
    // Set to 3, the counter lets two allocations pass, fails the third and is then back at 0,
    // which means off.
    return --g_allocationsUntilFailure == 0;
}

void* AllocateAligned(int64_t bytes)
{
    // Sizes are tested first, so a rejected request does not use up a step of the failure
    // countdown.
    if (bytes <= 0 || bytes > INT32_MAX - kOverheadBytes || InjectedFailure())
        return nullptr;
    void* raw = std::malloc(static_cast<size_t>(bytes + kOverheadBytes));
    if (!raw)
        return nullptr;
    // With 8-byte pointers, raw 4112 gives 4151, rounded down to 4128. The block starts 8 to 39
    // bytes after raw, which leaves room for the header and fits the 40 extra bytes.
    uintptr_t start = reinterpret_cast<uintptr_t>(raw) + kOverheadBytes - 1;
    start &= ~static_cast<uintptr_t>(kBlockAlignment - 1);
    reinterpret_cast<void**>(start)[-1] = raw;
    return reinterpret_cast<void*>(start);
}

} // namespace

void SetImgAllocFailure(int nth)
{
    g_allocationsUntilFailure = nth > 0 ? nth : 0;
}

void* ImgAlignedAlloc_Generic(int n)
{
    return AllocateAligned(n);
}

void* ImgAlignedAllocInts_Generic(int n)
{
    // Widened before the multiplication, so a large n reaches the size limit instead of
    // overflowing.
    return n > 0 ? AllocateAligned(static_cast<int64_t>(n) * 4) : nullptr;
}

void ImgAlignedFree(void* block)
{
    if (block)
        std::free(static_cast<void**>(block)[-1]);
}

void ImgFree_Generic(void* block)
{
    ImgAlignedFree(block);
}

BYTE* ImgPlaneAllocWith(int width, int height, int* step, void* (*allocate)(int n))
{
    if (!step)
        return nullptr;
    if (width <= 0 || height <= 0) {
        *step = 0;
        return nullptr;
    }
    // Width 33 gives a step of 64. With a 32-byte aligned block, every row then starts aligned
    // too.
    const int64_t rowBytes = (static_cast<int64_t>(width) + kBlockAlignment - 1) & ~int64_t(kBlockAlignment - 1);
    const int64_t bytes = rowBytes * height;
    *step = static_cast<int>(rowBytes);
    if (rowBytes > INT32_MAX || bytes > INT32_MAX - kOverheadBytes)
        return nullptr;
    return static_cast<BYTE*>(allocate(static_cast<int>(bytes)));
}

BYTE* ImgPlaneAlloc8u_Generic(int width, int height, int* step)
{
    return ImgPlaneAllocWith(width, height, step, ImgAlignedAlloc_Generic);
}
