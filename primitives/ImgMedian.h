// Internals of the median: the shape routines of each variant, the kernels they reach
// and the shared entry checks.
#ifndef NEMBRILL_PRIMITIVES_IMGMEDIAN_H
#define NEMBRILL_PRIMITIVES_IMGMEDIAN_H

#include "primitives/ImgImplementations.h"

// 10 x mask width + mask height, for sides of 1, 3 and 5.
enum MaskShapeCode {
    MASK_1X1 = 11,
    MASK_1X3 = 13,
    MASK_1X5 = 15,
    MASK_3X1 = 31,
    MASK_5X1 = 51,
    MASK_3X3 = 33,
    MASK_5X5 = 55,
};

// A kernel of one shape: the window centre of output (0, 0), then the image arguments.
typedef void (*ImgMedianKernelFn)(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                  int roiHeight);
typedef ImgStatus (*ImgMedianCopyFn)(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                     int roiHeight);
typedef ImgStatus (*ImgMedianShapeFn)(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                      int roiHeight, int code);
typedef ImgStatus (*ImgMedianGeneralFn)(const BYTE* corner, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                        int roiHeight, int maskWidth, int maskHeight, int channels,
                                        int skipLastChannel);

struct ImgMedianRoutines {
    ImgMedianCopyFn copy;
    ImgMedianShapeFn column;
    ImgMedianShapeFn row;
    ImgMedianShapeFn square;
    ImgMedianGeneralFn general;
};

// The entry of every variant: checks, then the routine for the mask's shape.
ImgStatus ImgMedianFilterWith(const ImgMedianRoutines& routines, const BYTE* src, int srcStep, BYTE* dst,
                              int dstStep, int roiWidth, int roiHeight, int maskWidth, int maskHeight, int anchorX,
                              int anchorY);

// The own checks of the copy, column and row routines.
ImgStatus ImgCheckMedianCopyArgs(const BYTE* src, const BYTE* dst, int roiWidth, int roiHeight);
ImgStatus ImgCheckMedianLineArgs(const BYTE* centre, int srcStep, const BYTE* dst, int dstStep, int roiWidth,
                                 int roiHeight, int code, int shortCode, int longCode);

// Generic routines and kernels.
ImgStatus ImgMedianCopy_Generic(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight);
ImgStatus ImgMedianColumn_Generic(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                  int roiHeight, int code);
ImgStatus ImgMedianRow_Generic(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                               int roiHeight, int code);
ImgStatus ImgMedianSquare_Generic(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                  int roiHeight, int code);
void ImgMedian1xN_Generic(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                          int code);
ImgStatus ImgMedianGeneral8u_Generic(const BYTE* corner, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                     int roiHeight, int maskWidth, int maskHeight, int channels, int skipLastChannel);
ImgStatus ImgMedianGeneral8u_SSE2(const BYTE* corner, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                  int roiHeight, int maskWidth, int maskHeight, int channels, int skipLastChannel);
ImgStatus ImgMedianGeneral8u_SSE3(const BYTE* corner, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                  int roiHeight, int maskWidth, int maskHeight, int channels, int skipLastChannel);

// MMX row copy of the SSE variant's 1x1 path: streaming stores, ends with a store fence.
void ImgRowCopy_SSE(const BYTE* src, BYTE* dst, int length);

// MMX kernels (8 outputs per step).
void ImgMedian1x3_SSE(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight);
void ImgMedian1x5_SSE(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight);
void ImgMedian3x1_SSE(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight);
void ImgMedian5x1_SSE(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight);
void ImgMedian3x3_SSE(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight);
void ImgMedian5x5_SSE(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight);

// SSE2 kernels (16 outputs per step).
void ImgMedian1x3_SSE2(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight);
void ImgMedian1x5_SSE2(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight);
void ImgMedian3x1_SSE2(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight);
void ImgMedian5x1_SSE2(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight);
void ImgMedian3x3_SSE2(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight);
void ImgMedian5x5_SSE2(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight);
// The 16-lane 3x3 kernel with every block stored through the cache, for the SSE3 variant:
// the filtered plane stays cached for the step that reads it next.
void ImgMedian3x3Cached_SSE2(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                             int roiHeight);

#endif
