// Kernels of the YUY2-to-RGB32 family: the scalar kernels of both filter rows and the
// box-average kernels of each processor tier.
#ifndef NEMBRILL_KERNELS_YUV_YUY2TORGB32_H
#define NEMBRILL_KERNELS_YUV_YUY2TORGB32_H

#include "engine/KernelTable.h"

// Declares or defines a kernel of the family under its table name.
#define YUY2_TO_RGB32_KERNEL(name) \
    void name([[maybe_unused]] const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)

// Scalar, both filter rows at 1x1.
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_1x1);

// Scalar point sampling.
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Half_Drop);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Quarter_Drop);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfH_Drop);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_QuarterHHalfV_Drop);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfV_Drop);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Eighth_Drop);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_EighthHQuarterV_Drop);

// Scalar box averages.
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Half);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Quarter);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfH);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_QuarterHHalfV);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfV);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Eighth);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_EighthHQuarterV);

// MMX with the SSE integer extension.
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_1x1_MMX);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Half_MMX);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Quarter_MMX);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfH_MMX);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_QuarterHHalfV_MMX);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfV_MMX);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Eighth_MMX);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_EighthHQuarterV_MMX);

// SSE2.
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_1x1_SSE2);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Half_SSE2);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Quarter_SSE2);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfH_SSE2);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_QuarterHHalfV_SSE2);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfV_SSE2);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Eighth_SSE2);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_EighthHQuarterV_SSE2);

// SSE3: the SSE2 kernels with LDDQU loads.
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_1x1_SSE3);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Half_SSE3);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Quarter_SSE3);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfH_SSE3);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_QuarterHHalfV_SSE3);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfV_SSE3);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Eighth_SSE3);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_EighthHQuarterV_SSE3);

// SSSE3: the SSE3 kernels with horizontal word additions.
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Half_SSSE3);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Quarter_SSSE3);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfH_SSSE3);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_QuarterHHalfV_SSSE3);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Eighth_SSSE3);
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_EighthHQuarterV_SSSE3);

#endif
