#include <cstddef>
#include <cstdint>

#include "primitives/ImgImplementations.h"

namespace {

ImgStatus CheckSplitArgs(const BYTE* src, BYTE* const planes[3], const int steps[3], int width, int height)
{
    if (!src || !planes || !steps)
        return IMG_ERR_NULL_POINTER;
    if (!planes[0] || !planes[1] || !planes[2])
        return IMG_ERR_NULL_POINTER;
    if (width < 2 || height <= 0)
        return IMG_ERR_SIZE;
    return IMG_OK;
}

ImgStatus CheckMergeArgs(const BYTE* const planes[3], const int steps[3], const BYTE* dst, int width, int height)
{
    if (!planes || !dst || !steps)
        return IMG_ERR_NULL_POINTER;
    if (!planes[0] || !planes[1] || !planes[2])
        return IMG_ERR_NULL_POINTER;
    if (width < 2 || height <= 0)
        return IMG_ERR_SIZE;
    return IMG_OK;
}

int EvenWidth(int width)
{
    return width & ~1;
}

bool Aligned16(const void* p)
{
    return reinterpret_cast<uintptr_t>(p) % 16 == 0;
}

typedef void (*SplitKernelFn)(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3], int w,
                              int height);
typedef void (*MergeKernelFn)(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep, int w,
                              int height);

ImgStatus SplitWith(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3], int width, int height,
                    SplitKernelFn aligned, SplitKernelFn unaligned)
{
    const ImgStatus status = CheckSplitArgs(src, planes, steps, width, height);
    if (status != IMG_OK)
        return status;
    const int w = EvenWidth(width);
    const bool allAligned = Aligned16(src) && srcStep % 16 == 0 && Aligned16(planes[0]) && steps[0] % 16 == 0
        && w % 16 == 0;
    (allAligned ? aligned : unaligned)(src, srcStep, planes, steps, w, height);
    return IMG_OK;
}

ImgStatus MergeWith(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep, int width, int height,
                    MergeKernelFn kernel)
{
    const ImgStatus status = CheckMergeArgs(planes, steps, dst, width, height);
    if (status != IMG_OK)
        return status;
    kernel(planes, steps, dst, dstStep, EvenWidth(width), height);
    return IMG_OK;
}

} // namespace

ImgStatus ImgYUY2ToPlanar422_Generic(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3],
                                     int width, int height)
{
    const ImgStatus status = CheckSplitArgs(src, planes, steps, width, height);
    if (status != IMG_OK)
        return status;
    const int pairs = EvenWidth(width) / 2;
    for (int r = 0; r < height; ++r) {
        const BYTE* s = src + static_cast<ptrdiff_t>(srcStep) * r;
        BYTE* y = planes[0] + static_cast<ptrdiff_t>(steps[0]) * r;
        BYTE* u = planes[1] + static_cast<ptrdiff_t>(steps[1]) * r;
        BYTE* v = planes[2] + static_cast<ptrdiff_t>(steps[2]) * r;
        for (int p = 0; p < pairs; ++p) {
            y[2 * p] = s[4 * p];
            u[p] = s[4 * p + 1];
            y[2 * p + 1] = s[4 * p + 2];
            v[p] = s[4 * p + 3];
        }
    }
    return IMG_OK;
}

ImgStatus ImgYUY2ToPlanar422_SSE2(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3],
                                  int width, int height)
{
    return SplitWith(src, srcStep, planes, steps, width, height, ImgYUY2ToPlanar422Aligned_SSE2,
                     ImgYUY2ToPlanar422Unaligned_SSE2);
}

ImgStatus ImgYUY2ToPlanar422_SSE3(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3],
                                  int width, int height)
{
    return SplitWith(src, srcStep, planes, steps, width, height, ImgYUY2ToPlanar422Aligned_SSE2,
                     ImgYUY2ToPlanar422Unaligned_SSE2);
}

ImgStatus ImgPlanar422ToYUY2_Generic(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep,
                                     int width, int height)
{
    const ImgStatus status = CheckMergeArgs(planes, steps, dst, width, height);
    if (status != IMG_OK)
        return status;
    const int pairs = EvenWidth(width) / 2;
    for (int r = 0; r < height; ++r) {
        const BYTE* y = planes[0] + static_cast<ptrdiff_t>(steps[0]) * r;
        const BYTE* u = planes[1] + static_cast<ptrdiff_t>(steps[1]) * r;
        const BYTE* v = planes[2] + static_cast<ptrdiff_t>(steps[2]) * r;
        BYTE* d = dst + static_cast<ptrdiff_t>(dstStep) * r;
        for (int p = 0; p < pairs; ++p) {
            d[4 * p] = y[2 * p];
            d[4 * p + 1] = u[p];
            d[4 * p + 2] = y[2 * p + 1];
            d[4 * p + 3] = v[p];
        }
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
