/*
 * Converts frames between packed YUY2 and three separate planes, where the two chroma planes have
 * half the width of the luma plane. Every entry point checks its arguments, rounds the width down
 * to an even number and then walks the rows, either here in plain code or in a SIMD kernel. The
 * split chooses between an aligned and an unaligned kernel for the whole frame, while the merge
 * passes its rows to a single kernel. The two pair loops are also what the kernels call for the
 * columns left over at the end of a row.
 */
#include <cstddef>
#include <cstdint>

#include "primitives/ImgImplementations.h"

namespace {

// Serves both directions, with frame as the packed source or the packed target. Steps are not
// checked for size or sign; a width below 2 is refused because it holds no complete pixel pair.
ImgStatus CheckPlanarArgs(const BYTE* frame, const BYTE* const planes[3], const int steps[3], int width,
                          int height)
{
    if (!frame || !planes || !steps)
        return IMG_ERR_NULL_POINTER;
    if (!planes[0] || !planes[1] || !planes[2])
        return IMG_ERR_NULL_POINTER;
    if (width < 2 || height <= 0)
        return IMG_ERR_SIZE;
    return IMG_OK;
}

int EvenWidth(int width)
{
    // Clearing the lowest bit turns 7 into 6, so the last column of an odd width is neither read
    // nor written.
    return width & ~1;
}

bool Aligned16(const void* p)
{
    return reinterpret_cast<uintptr_t>(p) % 16 == 0;
}

// Kernels receive an even w and do no argument checks of their own, so they must be reached
// through SplitWith or MergeWith.
typedef void (*SplitKernelFn)(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3], int w,
                              int height);
typedef void (*MergeKernelFn)(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep, int w,
                              int height);

ImgStatus SplitWith(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3], int width, int height,
                    SplitKernelFn aligned, SplitKernelFn unaligned)
{
    const ImgStatus status = CheckPlanarArgs(src, planes, steps, width, height);
    if (status != IMG_OK)
        return status;
    const int w = EvenWidth(width);
    // A step divisible by 16 keeps every later row as aligned as the first. The chroma planes are
    // not tested because the aligned kernel writes them with unaligned stores. The width counts
    // too, since that kernel has no path for fewer than 16 pixels.
    const bool allAligned = Aligned16(src) && srcStep % 16 == 0 && Aligned16(planes[0]) && steps[0] % 16 == 0
        && w % 16 == 0;
    (allAligned ? aligned : unaligned)(src, srcStep, planes, steps, w, height);
    return IMG_OK;
}

// No alignment choice is made at this level; the SSE2 merge kernel tests the addresses of each row
// itself.
ImgStatus MergeWith(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep, int width, int height,
                    MergeKernelFn kernel)
{
    const ImgStatus status = CheckPlanarArgs(dst, planes, steps, width, height);
    if (status != IMG_OK)
        return status;
    kernel(planes, steps, dst, dstStep, EvenWidth(width), height);
    return IMG_OK;
}

} // namespace

// Here from and to are even pixel columns, and an empty range does nothing. At x = 2, bytes 4 to 7
// of the row go to y[2], u[1], y[3] and v[1].
void ImgSplitPairs(const BYTE* s, BYTE* y, BYTE* u, BYTE* v, int from, int to)
{
    for (int x = from; x < to; x += 2) {
        y[x] = s[2 * x];
        u[x / 2] = s[2 * x + 1];
        y[x + 1] = s[2 * x + 2];
        v[x / 2] = s[2 * x + 3];
    }
}

// The exact inverse of ImgSplitPairs: at x = 2, y[2], u[1], y[3] and v[1] fill bytes 4 to 7.
void ImgMergePairs(const BYTE* y, const BYTE* u, const BYTE* v, BYTE* d, int from, int to)
{
    for (int x = from; x < to; x += 2) {
        d[2 * x] = y[x];
        d[2 * x + 1] = u[x / 2];
        d[2 * x + 2] = y[x + 1];
        d[2 * x + 3] = v[x / 2];
    }
}

ImgStatus ImgYUY2ToPlanar422_Generic(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3],
                                     int width, int height)
{
    const ImgStatus status = CheckPlanarArgs(src, planes, steps, width, height);
    if (status != IMG_OK)
        return status;
    const int w = EvenWidth(width);
    for (int r = 0; r < height; ++r) {
        // The step is widened before the multiplication, so large offsets are not computed in int
        // where ptrdiff_t is wider, and a negative step walks upwards through memory.
        ImgSplitPairs(src + static_cast<ptrdiff_t>(srcStep) * r, planes[0] + static_cast<ptrdiff_t>(steps[0]) * r,
                      planes[1] + static_cast<ptrdiff_t>(steps[1]) * r,
                      planes[2] + static_cast<ptrdiff_t>(steps[2]) * r, 0, w);
    }
    return IMG_OK;
}

ImgStatus ImgYUY2ToPlanar422_SSE2(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3],
                                  int width, int height)
{
    return SplitWith(src, srcStep, planes, steps, width, height, ImgYUY2ToPlanar422Aligned_SSE2,
                     ImgYUY2ToPlanar422Unaligned_SSE2);
}

// The SSE3 entry uses the SSE2 kernels, so a change to those affects both variants.
ImgStatus ImgYUY2ToPlanar422_SSE3(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3],
                                  int width, int height)
{
    return SplitWith(src, srcStep, planes, steps, width, height, ImgYUY2ToPlanar422Aligned_SSE2,
                     ImgYUY2ToPlanar422Unaligned_SSE2);
}

ImgStatus ImgPlanar422ToYUY2_Generic(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep,
                                     int width, int height)
{
    const ImgStatus status = CheckPlanarArgs(dst, planes, steps, width, height);
    if (status != IMG_OK)
        return status;
    const int w = EvenWidth(width);
    for (int r = 0; r < height; ++r) {
        ImgMergePairs(planes[0] + static_cast<ptrdiff_t>(steps[0]) * r, planes[1] + static_cast<ptrdiff_t>(steps[1]) * r,
                      planes[2] + static_cast<ptrdiff_t>(steps[2]) * r, dst + static_cast<ptrdiff_t>(dstStep) * r, 0,
                      w);
    }
    return IMG_OK;
}

ImgStatus ImgPlanar422ToYUY2_SSE(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep,
                                 int width, int height)
{
    return MergeWith(planes, steps, dst, dstStep, width, height, ImgPlanar422ToYUY2Rows_SSE);
}

ImgStatus ImgPlanar422ToYUY2_SSE2(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep,
                                  int width, int height)
{
    return MergeWith(planes, steps, dst, dstStep, width, height, ImgPlanar422ToYUY2Rows_SSE2);
}

ImgStatus ImgPlanar422ToYUY2_SSE3(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep,
                                  int width, int height)
{
    return MergeWith(planes, steps, dst, dstStep, width, height, ImgPlanar422ToYUY2Rows_SSE2);
}
