// The implementations behind the public entries, one set per ImgVariant, and the
// routines they share.
#ifndef NEMBRILL_PRIMITIVES_IMGIMPLEMENTATIONS_H
#define NEMBRILL_PRIMITIVES_IMGIMPLEMENTATIONS_H

#include "primitives/ImgPrimitives.h"

// These pointer types repeat the public signatures, because each entry passes its arguments
// straight through. Changing one means changing the entry, its typedef and every implementation in
// that row.
typedef void (*ImgFreeFn)(void* block);
typedef ImgStatus (*ImgMedianFilterFn)(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                       int roiHeight, int maskWidth, int maskHeight, int anchorX, int anchorY);
// Only the top and left margins are passed; the right and bottom ones are what remains of the
// destination size. A 10-wide destination with a 6-wide source and left 3 has a right margin of 1.
typedef ImgStatus (*ImgCopyExtendBorderFn)(const BYTE* src, int srcStep, int srcWidth, int srcHeight, BYTE* dst,
                                           int dstStep, int dstWidth, int dstHeight, int top, int left);
// noise is a pointer to non-const float, so an implementation may write through it as well as read
// it.
typedef ImgStatus (*ImgWienerFilterFn)(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                       int roiHeight, int maskWidth, int maskHeight, int anchorX, int anchorY,
                                       float* noise, BYTE* buffer);
typedef ImgStatus (*ImgWienerBufferSizeFn)(int roiWidth, int roiHeight, int maskWidth, int maskHeight, int channels,
                                           int* size);
typedef BYTE* (*ImgPlaneAllocFn)(int width, int height, int* step);
// An array parameter is really a pointer, so the compiler does not check that planes and steps
// have three elements; the caller must supply them.
typedef ImgStatus (*ImgMergeFn)(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep, int width,
                                int height);
// The plane pointers themselves are const but the samples are writable, the reverse of ImgMergeFn.
// The differing types stop a split routine from being put in a merge row.
typedef ImgStatus (*ImgSplitFn)(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3], int width,
                                int height);

// One row of four implementations per public entry, in ImgVariant order.
struct ImgDispatchTable {
    // The table is initialised by position, so a new field must be added at the same place in the
    // initialiser of g_imgDispatchTable.
    ImgFreeFn free[IMG_VARIANT_COUNT];
    ImgMedianFilterFn medianFilter[IMG_VARIANT_COUNT];
    ImgCopyExtendBorderFn copyExtendBorder[IMG_VARIANT_COUNT];
    ImgWienerFilterFn wienerFilter[IMG_VARIANT_COUNT];
    // Two functions serve four columns: generic for the generic and SSE variants, SSE2 for the
    // SSE2 and SSE3 variants.
    ImgWienerBufferSizeFn wienerBufferSize[IMG_VARIANT_COUNT];
    // Only the SSE3 column differs from the generic allocation.
    ImgPlaneAllocFn planeAlloc[IMG_VARIANT_COUNT];
    ImgMergeFn planar422ToYuy2[IMG_VARIANT_COUNT];
    ImgSplitFn yuy2ToPlanar422[IMG_VARIANT_COUNT];
};

// This declaration also gives the table external linkage; a const object defined at namespace
// scope without it would be private to its own source file.
extern const ImgDispatchTable g_imgDispatchTable;

// Memory.
void* ImgAlignedAlloc_Generic(int n);
void* ImgAlignedAlloc_SSE3(int n);
void* ImgAlignedAllocInts_Generic(int n);
void* ImgAlignedAllocInts_SSE3(int n);
void ImgAlignedFree(void* block);
// Installed for every variant, so it has to accept the blocks passed to ImgFree whichever variant
// is active.
void ImgFree_Generic(void* block);
BYTE* ImgPlaneAlloc8u_Generic(int width, int height, int* step);
BYTE* ImgPlaneAlloc8u_SSE3(int width, int height, int* step);
// The plane allocation of every variant, on the given block allocator.
BYTE* ImgPlaneAllocWith(int width, int height, int* step, void* (*allocate)(int n));

// Border copy.
typedef void (*ImgRowCopyFn)(const BYTE* src, BYTE* dst, int length, int streaming);
// The border copy passes 0 for streaming and starts its destination at d + left, which can be any
// byte address. Lengths run from one byte upwards, so neither an aligned destination nor a whole
// number of vectors may be assumed.
void ImgRowCopy_SSE2(const BYTE* src, BYTE* dst, int length, int streaming);
void ImgRowCopy_SSE3(const BYTE* src, BYTE* dst, int length, int streaming);
// Also fills the SSE column, as there is no SSE version of the border copy.
ImgStatus ImgCopyExtendBorder8u_Generic(const BYTE* src, int srcStep, int srcWidth, int srcHeight, BYTE* dst,
                                        int dstStep, int dstWidth, int dstHeight, int top, int left);
// Shares its argument checks and edge fills with the generic and SSE3 versions; only the row
// copier differs.
ImgStatus ImgCopyExtendBorder8u_SSE2(const BYTE* src, int srcStep, int srcWidth, int srcHeight, BYTE* dst,
                                     int dstStep, int dstWidth, int dstHeight, int top, int left);
ImgStatus ImgCopyExtendBorder8u_SSE3(const BYTE* src, int srcStep, int srcWidth, int srcHeight, BYTE* dst,
                                     int dstStep, int dstWidth, int dstHeight, int top, int left);

// YUY2 split and merge.
ImgStatus ImgYUY2ToPlanar422_Generic(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3],
                                     int width, int height);
// The split has no SSE version, unlike the merge below, so the SSE variant uses the generic split.
ImgStatus ImgYUY2ToPlanar422_SSE2(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3],
                                  int width, int height);
ImgStatus ImgYUY2ToPlanar422_SSE3(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3],
                                  int width, int height);
ImgStatus ImgPlanar422ToYUY2_Generic(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep,
                                     int width, int height);
ImgStatus ImgPlanar422ToYUY2_SSE(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep,
                                 int width, int height);
ImgStatus ImgPlanar422ToYUY2_SSE2(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep,
                                  int width, int height);
ImgStatus ImgPlanar422ToYUY2_SSE3(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep,
                                  int width, int height);
// The pixel pairs from column from to column to (both even) of one row.
void ImgSplitPairs(const BYTE* src, BYTE* y, BYTE* u, BYTE* v, int from, int to);
// from and to count pixels, not pairs. For from 6 and to 8 the pair is y[6], y[7], u[3] and v[3],
// which become bytes 12 to 15 of dst. An odd bound would cut through a four-byte macropixel.
void ImgMergePairs(const BYTE* y, const BYTE* u, const BYTE* v, BYTE* dst, int from, int to);
// Kernels over w (even) pixels of every row; arguments already checked.
void ImgYUY2ToPlanar422Aligned_SSE2(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3], int w,
                                    int height);
// The row kernels return nothing, so bad pointers, steps or sizes must be rejected before the
// call. An odd last column is left out of w, since two pixels share one U and one V.
void ImgYUY2ToPlanar422Unaligned_SSE2(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3],
                                      int w, int height);
void ImgPlanar422ToYUY2Rows_SSE(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep, int w,
                                int height);
// Takes the same arguments as the SSE row kernel, with w even for the same reason as in the split
// kernels.
void ImgPlanar422ToYUY2Rows_SSE2(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep, int w,
                                 int height);

// Median.
ImgStatus ImgMedianFilter8u_Generic(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                    int roiHeight, int maskWidth, int maskHeight, int anchorX, int anchorY);
// The median has a separate function in each of the four columns, so a change to its arguments
// touches four implementations.
ImgStatus ImgMedianFilter8u_SSE(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                                int maskWidth, int maskHeight, int anchorX, int anchorY);
ImgStatus ImgMedianFilter8u_SSE2(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                 int roiHeight, int maskWidth, int maskHeight, int anchorX, int anchorY);
ImgStatus ImgMedianFilter8u_SSE3(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                 int roiHeight, int maskWidth, int maskHeight, int anchorX, int anchorY);

// Adaptive noise filter.
ImgStatus ImgWienerFilter8u_Generic(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                    int roiHeight, int maskWidth, int maskHeight, int anchorX, int anchorY,
                                    float* noise, BYTE* buffer);
// buffer comes from the caller, sized through ImgWienerBufferSize. The SSE variant gets that size
// from the generic function, so the generic size has to cover this filter too.
ImgStatus ImgWienerFilter8u_SSE(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                                int maskWidth, int maskHeight, int anchorX, int anchorY, float* noise, BYTE* buffer);
ImgStatus ImgWienerFilter8u_SSE2(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                 int roiHeight, int maskWidth, int maskHeight, int anchorX, int anchorY,
                                 float* noise, BYTE* buffer);
ImgStatus ImgWienerFilter8u_SSE3(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                 int roiHeight, int maskWidth, int maskHeight, int anchorX, int anchorY,
                                 float* noise, BYTE* buffer);
ImgStatus ImgWienerBufferSize_Generic(int roiWidth, int roiHeight, int maskWidth, int maskHeight, int channels,
                                      int* size);
// Used for both the SSE2 and SSE3 variants, so its result has to be large enough for either
// filter.
ImgStatus ImgWienerBufferSize_SSE2(int roiWidth, int roiHeight, int maskWidth, int maskHeight, int channels,
                                   int* size);

#endif
