/*
 * Routes each public image entry to the implementation for the current processor. An entry reads
 * the variant index, picks that column from its row of the constant table and forwards its
 * arguments unchanged, leaving argument checks to the implementation. The index is shared with the
 * processor probe, which stores it during initialisation.
 */
#include "primitives/ImgImplementations.h"

// Rows follow the field order of ImgDispatchTable and columns the order of ImgVariant. Swapping
// two functions within a row still compiles, and a column left out would become a null pointer. A
// variant without its own routine repeats an older one: the SSE column of the border copy holds
// the generic function.
const ImgDispatchTable g_imgDispatchTable = {
    {ImgFree_Generic, ImgFree_Generic, ImgFree_Generic, ImgFree_Generic},
    {ImgMedianFilter8u_Generic, ImgMedianFilter8u_SSE, ImgMedianFilter8u_SSE2, ImgMedianFilter8u_SSE3},
    {ImgCopyExtendBorder8u_Generic, ImgCopyExtendBorder8u_Generic, ImgCopyExtendBorder8u_SSE2,
     ImgCopyExtendBorder8u_SSE3},
    {ImgWienerFilter8u_Generic, ImgWienerFilter8u_SSE, ImgWienerFilter8u_SSE2, ImgWienerFilter8u_SSE3},
    {ImgWienerBufferSize_Generic, ImgWienerBufferSize_Generic, ImgWienerBufferSize_SSE2, ImgWienerBufferSize_SSE2},
    {ImgPlaneAlloc8u_Generic, ImgPlaneAlloc8u_Generic, ImgPlaneAlloc8u_Generic, ImgPlaneAlloc8u_SSE3},
    {ImgPlanar422ToYUY2_Generic, ImgPlanar422ToYUY2_SSE, ImgPlanar422ToYUY2_SSE2, ImgPlanar422ToYUY2_SSE3},
    {ImgYUY2ToPlanar422_Generic, ImgYUY2ToPlanar422_Generic, ImgYUY2ToPlanar422_SSE2, ImgYUY2ToPlanar422_SSE3},
};

namespace {

// Loaded afresh on every call, so a later ImgInitDispatch affects the next call and not one
// already running.
int Variant()
{
    return g_imgVariant.load(std::memory_order_relaxed);
}

} // namespace

// All four columns hold the same function, so a block can be released even if the variant has
// changed since it was allocated.
void ImgFree(void* block)
{
    g_imgDispatchTable.free[Variant()](block);
}

ImgStatus ImgMedianFilter8u(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                            int maskWidth, int maskHeight, int anchorX, int anchorY)
{
    return g_imgDispatchTable.medianFilter[Variant()](src, srcStep, dst, dstStep, roiWidth, roiHeight, maskWidth,
                                                      maskHeight, anchorX, anchorY);
}

ImgStatus ImgCopyExtendBorder8u(const BYTE* src, int srcStep, int srcWidth, int srcHeight, BYTE* dst, int dstStep,
                                int dstWidth, int dstHeight, int top, int left)
{
    return g_imgDispatchTable.copyExtendBorder[Variant()](src, srcStep, srcWidth, srcHeight, dst, dstStep, dstWidth,
                                                          dstHeight, top, left);
}

ImgStatus ImgWienerFilter8u(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                            int maskWidth, int maskHeight, int anchorX, int anchorY, float* noise, BYTE* buffer)
{
    return g_imgDispatchTable.wienerFilter[Variant()](src, srcStep, dst, dstStep, roiWidth, roiHeight, maskWidth,
                                                      maskHeight, anchorX, anchorY, noise, buffer);
}

// The size and the filter are looked up separately. Running ImgInitDispatch between the two calls
// can pair a size from one variant with a filter from another.
ImgStatus ImgWienerBufferSize(int roiWidth, int roiHeight, int maskWidth, int maskHeight, int channels, int* size)
{
    return g_imgDispatchTable.wienerBufferSize[Variant()](roiWidth, roiHeight, maskWidth, maskHeight, channels,
                                                          size);
}

BYTE* ImgPlaneAlloc8u(int width, int height, int* step)
{
    return g_imgDispatchTable.planeAlloc[Variant()](width, height, step);
}

ImgStatus ImgPlanar422ToYUY2(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep, int width,
                             int height)
{
    return g_imgDispatchTable.planar422ToYuy2[Variant()](planes, steps, dst, dstStep, width, height);
}

ImgStatus ImgYUY2ToPlanar422(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3], int width,
                             int height)
{
    return g_imgDispatchTable.yuy2ToPlanar422[Variant()](src, srcStep, planes, steps, width, height);
}
