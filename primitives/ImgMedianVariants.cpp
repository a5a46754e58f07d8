// The shape routines and kernel selectors of the SSE, SSE2 and SSE3 variants.
#include <cstddef>
#include <cstdint>

#include "primitives/ImgMedian.h"

namespace {

// 131072 bytes. The comparison is strict, so a 512 x 256 region, exactly that size, is still
// copied without the streaming request.
const int64_t kStreamingCopyBytes = 0x20000;
// Last height that stays on the SSE2 column kernels in the SSE3 variant.
const int kTallRoiHeight = 256;

// Copies length bytes; a nonzero streaming asks for stores that bypass the cache.
typedef void (*RowCopyFn)(const BYTE* src, BYTE* dst, int length, int streaming);

// Adapts ImgRowCopy_SSE, which has no streaming parameter, to RowCopyFn. The flag is dropped
// because that copy streams its aligned blocks whatever the size.
void StreamingRowCopy_SSE(const BYTE* src, BYTE* dst, int length, int)
{
    ImgRowCopy_SSE(src, dst, length);
}

// Contiguous rows are copied as one.
ImgStatus CopyRows(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                   RowCopyFn copyRow)
{
    // Covers pointers and sizes but not the steps, which ImgMedianFilterWith has already checked
    // on the normal path.
    const ImgStatus status = ImgCheckMedianCopyArgs(src, dst, roiWidth, roiHeight);
    if (status != IMG_OK)
        return status;
    // Multiplied in 64 bits because two valid int sizes can overflow int: 65536 x 65536 is 2^32.
    const int64_t total = static_cast<int64_t>(roiWidth) * roiHeight;
    // Decided from the whole region, so every row of a large image streams even when a single row
    // is short.
    const int streaming = total > kStreamingCopyBytes;
    // Both steps must equal the width, meaning no padding on either side. The total must also fit
    // the int length of the copy function, otherwise the rows go one by one.
    if (srcStep == roiWidth && dstStep == roiWidth && total <= INT32_MAX) {
        copyRow(src, dst, static_cast<int>(total), streaming);
        return IMG_OK;
    }
    // Copying just roiWidth bytes per row leaves the destination's bytes between rows untouched.
    for (int y = 0; y < roiHeight; ++y)
        copyRow(src + static_cast<ptrdiff_t>(srcStep) * y, dst + static_cast<ptrdiff_t>(dstStep) * y, roiWidth,
                streaming);
    return IMG_OK;
}

// Common path of the column and row routines. The kernels return nothing and so cannot report bad
// arguments, which is why the checks come first. Once they pass, code is one of the two given
// values, and whatever is not shortCode selects the long kernel.
ImgStatus RunLineKernel(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                        int code, int shortCode, int longCode, ImgMedianKernelFn shortKernel,
                        ImgMedianKernelFn longKernel)
{
    const ImgStatus status =
        ImgCheckMedianLineArgs(centre, srcStep, dst, dstStep, roiWidth, roiHeight, code, shortCode, longCode);
    if (status != IMG_OK)
        return status;
    (code == shortCode ? shortKernel : longKernel)(centre, srcStep, dst, dstStep, roiWidth, roiHeight);
    return IMG_OK;
}

// The three copy routines share CopyRows and differ only in the row function. The SSE2 and SSE3
// row copies take the streaming flag directly and need no adapter.
ImgStatus MedianCopy_SSE(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight)
{
    return CopyRows(src, srcStep, dst, dstStep, roiWidth, roiHeight, StreamingRowCopy_SSE);
}

ImgStatus MedianCopy_SSE2(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight)
{
    return CopyRows(src, srcStep, dst, dstStep, roiWidth, roiHeight, ImgRowCopy_SSE2);
}

ImgStatus MedianCopy_SSE3(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight)
{
    return CopyRows(src, srcStep, dst, dstStep, roiWidth, roiHeight, ImgRowCopy_SSE3);
}

// Pairs the two column codes with their MMX kernels. The order matters: the short code and the
// short kernel must correspond, as RunLineKernel picks by position.
ImgStatus MedianColumn_SSE(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                           int code)
{
    return RunLineKernel(centre, srcStep, dst, dstStep, roiWidth, roiHeight, code, MASK_1X3, MASK_1X5,
                         ImgMedian1x3_SSE, ImgMedian1x5_SSE);
}

ImgStatus MedianColumn_SSE2(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                            int code)
{
    return RunLineKernel(centre, srcStep, dst, dstStep, roiWidth, roiHeight, code, MASK_1X3, MASK_1X5,
                         ImgMedian1x3_SSE2, ImgMedian1x5_SSE2);
}

// Tall regions take the MMX column kernels.
ImgStatus MedianColumn_SSE3(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                            int code)
{
    // Height 256 runs the 16-lane kernels and 257 the 8-lane ones. Testing the height before
    // validation does no harm, because both routines check their arguments and a zero or negative
    // height gets its size error from the SSE2 one.
    if (roiHeight > kTallRoiHeight)
        return MedianColumn_SSE(centre, srcStep, dst, dstStep, roiWidth, roiHeight, code);
    return MedianColumn_SSE2(centre, srcStep, dst, dstStep, roiWidth, roiHeight, code);
}

ImgStatus MedianRow_SSE(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                        int code)
{
    return RunLineKernel(centre, srcStep, dst, dstStep, roiWidth, roiHeight, code, MASK_3X1, MASK_5X1,
                         ImgMedian3x1_SSE, ImgMedian5x1_SSE);
}

// Also serves as the row routine of the SSE3 table.
ImgStatus MedianRow_SSE2(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                         int code)
{
    return RunLineKernel(centre, srcStep, dst, dstStep, roiWidth, roiHeight, code, MASK_3X1, MASK_5X1,
                         ImgMedian3x1_SSE2, ImgMedian5x1_SSE2);
}

// Unlike the line routines, the square routines check nothing: any code but MASK_3X3 runs the 5x5
// kernel. They depend on ImgMedianFilterWith to pass valid arguments and one of the two square
// codes.
ImgStatus MedianSquare_SSE(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                           int code)
{
    (code == MASK_3X3 ? ImgMedian3x3_SSE : ImgMedian5x5_SSE)(centre, srcStep, dst, dstStep, roiWidth, roiHeight);
    return IMG_OK;
}

ImgStatus MedianSquare_SSE2(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                            int code)
{
    (code == MASK_3X3 ? ImgMedian3x3_SSE2 : ImgMedian5x5_SSE2)(centre, srcStep, dst, dstStep, roiWidth, roiHeight);
    return IMG_OK;
}

// Only 3x3 differs from the SSE2 routine, by storing through the cache; 5x5 uses the same kernel.
ImgStatus MedianSquare_SSE3(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                            int code)
{
    (code == MASK_3X3 ? ImgMedian3x3Cached_SSE2 : ImgMedian5x5_SSE2)(centre, srcStep, dst, dstStep, roiWidth,
                                                                     roiHeight);
    return IMG_OK;
}

// General masks have no MMX code here and use the scalar routine. As in the generic table, the
// initialisers are positional: copy, column, row, square, general.
const ImgMedianRoutines kSseRoutines = {MedianCopy_SSE, MedianColumn_SSE, MedianRow_SSE, MedianSquare_SSE,
                                        ImgMedianGeneral8u_Generic};
const ImgMedianRoutines kSse2Routines = {MedianCopy_SSE2, MedianColumn_SSE2, MedianRow_SSE2, MedianSquare_SSE2,
                                         ImgMedianGeneral8u_SSE2};
// Mixes levels: copy, column, square and general are the SSE3 variant's own, while the row entry
// is the SSE2 routine.
const ImgMedianRoutines kSse3Routines = {MedianCopy_SSE3, MedianColumn_SSE3, MedianRow_SSE2, MedianSquare_SSE3,
                                         ImgMedianGeneral8u_SSE3};

} // namespace

// The three entry points behave alike up to the choice of table, so argument checks and error
// codes are the same for each. They do not test the processor themselves, so the caller must pick
// one that it supports.
ImgStatus ImgMedianFilter8u_SSE(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                                int maskWidth, int maskHeight, int anchorX, int anchorY)
{
    return ImgMedianFilterWith(kSseRoutines, src, srcStep, dst, dstStep, roiWidth, roiHeight, maskWidth, maskHeight,
                               anchorX, anchorY);
}

ImgStatus ImgMedianFilter8u_SSE2(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                 int roiHeight, int maskWidth, int maskHeight, int anchorX, int anchorY)
{
    return ImgMedianFilterWith(kSse2Routines, src, srcStep, dst, dstStep, roiWidth, roiHeight, maskWidth,
                               maskHeight, anchorX, anchorY);
}

ImgStatus ImgMedianFilter8u_SSE3(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                 int roiHeight, int maskWidth, int maskHeight, int anchorX, int anchorY)
{
    return ImgMedianFilterWith(kSse3Routines, src, srcStep, dst, dstStep, roiWidth, roiHeight, maskWidth,
                               maskHeight, anchorX, anchorY);
}
