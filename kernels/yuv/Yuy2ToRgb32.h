// Kernels of the YUY2-to-RGB32 family: the scalar kernels of both filter rows and the
// box-average kernels of each processor tier.
#ifndef NEMBRILL_KERNELS_YUV_YUY2TORGB32_H
#define NEMBRILL_KERNELS_YUV_YUY2TORGB32_H

#include "engine/KernelTable.h"

// Scalar: both filter rows at 1x1, point sampling, box averages.
SCALE_KERNEL(Yuy2ToRgb32_1x1);
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Yuy2ToRgb32, _Drop)
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Yuy2ToRgb32, )

// MMX with the SSE integer extension; SSE2; SSE3 (LDDQU loads); SSSE3 (horizontal adds, and
// a 1x1 kernel with the SSE3 kernel's bytes).
DECLARE_MODE_KERNELS(KERNEL_MODES_0_TO_7, Yuy2ToRgb32, _MMX)
DECLARE_MODE_KERNELS(KERNEL_MODES_0_TO_7, Yuy2ToRgb32, _SSE2)
DECLARE_MODE_KERNELS(KERNEL_MODES_0_TO_7, Yuy2ToRgb32, _SSE3)
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_4_6_7, Yuy2ToRgb32, _SSSE3)
SCALE_KERNEL(Yuy2ToRgb32_1x1_SSSE3);
// SSSE3 point sampling, writing the scalar kernels' bytes.
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Yuy2ToRgb32, _Drop_SSSE3)

#endif
