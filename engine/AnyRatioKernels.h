// Bilinear SCALE_ANY kernels over the engine's resampler tables and cached sizes.
#ifndef NEMBRILL_ENGINE_ANYRATIOKERNELS_H
#define NEMBRILL_ENGINE_ANYRATIOKERNELS_H

#include "engine/KernelTable.h"

#define ANY_RATIO_KERNEL(name) \
    void name(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)

// Index tables.
ANY_RATIO_KERNEL(Yuy2ToYuy2_Any);
ANY_RATIO_KERNEL(Rgb24ToRgb24_Any);
ANY_RATIO_KERNEL(Rgb24ToRgb32_Any);
ANY_RATIO_KERNEL(Rgb24ToRgb565_Any);

// SIMD tables and line buffers.
ANY_RATIO_KERNEL(Yuy2ToYuy2_Any_MMX);
// The same tables with SSSE3 gathers; the MMX kernel's bytes.
ANY_RATIO_KERNEL(Yuy2ToYuy2_Any_SSSE3);

// Index tables, SSE2 blends; the same bytes as the kernels above.
ANY_RATIO_KERNEL(Rgb24ToRgb24_Any_SSE2);
ANY_RATIO_KERNEL(Rgb24ToRgb32_Any_SSE2);
ANY_RATIO_KERNEL(Rgb24ToRgb565_Any_SSE2);

// Index tables, columns blended first with SSSE3 gathers; the same bytes again.
ANY_RATIO_KERNEL(Rgb24ToRgb24_Any_SSSE3);
ANY_RATIO_KERNEL(Rgb24ToRgb32_Any_SSSE3);
ANY_RATIO_KERNEL(Rgb24ToRgb565_Any_SSSE3);

#undef ANY_RATIO_KERNEL

// Whether a kernel reads the SIMD pair and row tables rather than the index tables.
bool ReadsSimdTables(ScaleKernelFn kernel);

#endif
