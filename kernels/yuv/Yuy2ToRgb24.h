// Kernels of the YUY2-to-RGB24 family: the scalar box averages of every mode, the 1x1
// kernel of each SIMD tier, and SSSE3 box averages.
#ifndef NEMBRILL_KERNELS_YUV_YUY2TORGB24_H
#define NEMBRILL_KERNELS_YUV_YUY2TORGB24_H

#include "engine/KernelTable.h"

DECLARE_MODE_KERNELS(KERNEL_MODES_0_TO_7, Yuy2ToRgb24, )

// MMX with the SSE integer extension; SSE2, SSE3 (LDDQU loads) and SSSE3 (the SSE3 bytes,
// interleaved by PSHUFB), non-temporal stores when frames and pitches are on 16 bytes.
SCALE_KERNEL(Yuy2ToRgb24_1x1_MMX);
SCALE_KERNEL(Yuy2ToRgb24_1x1_SSE2);
SCALE_KERNEL(Yuy2ToRgb24_1x1_SSE3);
SCALE_KERNEL(Yuy2ToRgb24_1x1_SSSE3);
// SSSE3 box averages of the reducing modes, writing the scalar kernels' bytes.
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Yuy2ToRgb24, _SSSE3)

#endif
