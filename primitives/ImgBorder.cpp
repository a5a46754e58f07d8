/*
 * Copies an 8-bit image into a larger one and fills the margin by repeating the nearest edge
 * samples. The public variants share one template-free routine and differ only in the row copier
 * they hand it. Arguments are checked before the first write, then the rows holding source data
 * are completed, and only then are they duplicated below and above.
 */
#include <cstddef>

#include "primitives/ImgImplementations.h"

namespace {

ImgStatus CheckBorderArgs(const BYTE* src, int srcStep, int srcWidth, int srcHeight, const BYTE* dst, int dstStep,
                          int dstWidth, int dstHeight, int top, int left)
{
    if (!src || !dst)
        return IMG_ERR_NULL_POINTER;
    if (srcStep <= 0 || dstStep <= 0)
        return IMG_ERR_STEP;
    if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0)
        return IMG_ERR_SIZE;
    if (top < 0 || left < 0)
        return IMG_ERR_SIZE;
    // Keeps the right and bottom margins from going negative. With srcWidth 6, dstWidth 10 and
    // left 3, 4 < 3 is false and one column remains on the right. Subtracting two positive sizes
    // cannot overflow, whereas left + srcWidth could.
    if (dstWidth - srcWidth < left || dstHeight - srcHeight < top)
        return IMG_ERR_SIZE;
    return IMG_OK;
}

// The unnamed last parameter is the streaming flag, present only so that the signature matches
// ImgRowCopyFn.
void CopyBytes(const BYTE* src, BYTE* dst, int length, int)
{
    for (int i = 0; i < length; ++i)
        dst[i] = src[i];
}

void FillBytes(BYTE* dst, BYTE value, int count)
{
    for (int i = 0; i < count; ++i)
        dst[i] = value;
}

// Source rows framed by runs of their edge samples, then the rows below and above
// copied from the nearest framed row.
ImgStatus CopyExtendBorder(const BYTE* src, int srcStep, int srcWidth, int srcHeight, BYTE* dst, int dstStep,
                           int dstWidth, int dstHeight, int top, int left, ImgRowCopyFn copyRow)
{
    const ImgStatus status =
        CheckBorderArgs(src, srcStep, srcWidth, srcHeight, dst, dstStep, dstWidth, dstHeight, top, left);
    if (status != IMG_OK)
        return status;
    const int right = dstWidth - srcWidth - left;
    // Widened so that row offsets are computed in ptrdiff_t rather than int, which a large image
    // could overflow.
    const ptrdiff_t dStep = dstStep;
    for (int y = 0; y < srcHeight; ++y) {
        const BYTE* s = src + static_cast<ptrdiff_t>(srcStep) * y;
        BYTE* d = dst + dStep * (top + y);
        // A margin of zero makes the fill loop run no times.
        FillBytes(d, s[0], left);
        copyRow(s, d + left, srcWidth, 0);
        FillBytes(d + left + srcWidth, s[srcWidth - 1], right);
    }
    // This row already has its left and right margins, so copying dstWidth bytes of it also fills
    // the bottom corners.
    const BYTE* lastFramed = dst + dStep * (top + srcHeight - 1);
    for (int y = top + srcHeight; y < dstHeight; ++y)
        copyRow(lastFramed, dst + dStep * y, dstWidth, 0);
    const BYTE* firstFramed = dst + dStep * top;
    for (int y = 0; y < top; ++y)
        copyRow(firstFramed, dst + dStep * y, dstWidth, 0);
    return IMG_OK;
}

} // namespace

ImgStatus ImgCopyExtendBorder8u_Generic(const BYTE* src, int srcStep, int srcWidth, int srcHeight, BYTE* dst,
                                        int dstStep, int dstWidth, int dstHeight, int top, int left)
{
    return CopyExtendBorder(src, srcStep, srcWidth, srcHeight, dst, dstStep, dstWidth, dstHeight, top, left,
                            CopyBytes);
}

ImgStatus ImgCopyExtendBorder8u_SSE2(const BYTE* src, int srcStep, int srcWidth, int srcHeight, BYTE* dst,
                                     int dstStep, int dstWidth, int dstHeight, int top, int left)
{
    return CopyExtendBorder(src, srcStep, srcWidth, srcHeight, dst, dstStep, dstWidth, dstHeight, top, left,
                            ImgRowCopy_SSE2);
}

ImgStatus ImgCopyExtendBorder8u_SSE3(const BYTE* src, int srcStep, int srcWidth, int srcHeight, BYTE* dst,
                                     int dstStep, int dstWidth, int dstHeight, int top, int left)
{
    return CopyExtendBorder(src, srcStep, srcWidth, srcHeight, dst, dstStep, dstWidth, dstHeight, top, left,
                            ImgRowCopy_SSE3);
}
