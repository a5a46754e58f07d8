// Reference models of the YUY2-to-RGB32 kernels, written pixel by pixel from the sampling
// rules: the table conversion for the scalar kernels, the rounding row fold and the 16-bit
// formula for the SIMD ones.
#ifndef NEMBRILL_TESTS_YUVMODEL_H
#define NEMBRILL_TESTS_YUVMODEL_H

#include <vector>

#include "engine/KernelTable.h"
#include "kernels/yuv/YuvToRgb.h"

// The table conversion of one pixel, computed from the entry formulas rather than read
// from the library's tables.
RgbBytes TableConversionModel(int y, int u, int v);

// The SIMD formula on one pixel, with its 16-bit wrap-around.
RgbBytes SimdFormulaModel(int y, int u, int v);

enum class KernelKind { PointSampling, BoxAverage, Mmx, Wide };

struct Yuy2ToRgb32KernelCase {
    const char* name;
    ScaleKernelFn kernel;
    KernelKind kind;
    int hf;
    int vf;
    int fieldDivisor; // field heights 480 / d and 576 / d; 0 for none
    int group;        // SIMD kernels: pixels per group
    const char* leftover;
};

// Every kernel of the family.
const std::vector<Yuy2ToRgb32KernelCase>& Yuy2ToRgb32KernelCases();
const Yuy2ToRgb32KernelCase& FindYuy2ToRgb32KernelCase(const char* name);

// What the kernel writes into dst for these arguments; both pitches are resolved (above 0).
void ModelYuy2ToRgb32(const Yuy2ToRgb32KernelCase& kernelCase, const BYTE* src, int srcPitch, BYTE* dst, int width, int height,
                      int dstPitch);

#endif
