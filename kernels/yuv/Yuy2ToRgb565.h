// Kernels of the YUY2-to-RGB565 family: the scalar kernels of both filter rows and the
// box-average kernels of each processor tier.
#ifndef NEMBRILL_KERNELS_YUV_YUY2TORGB565_H
#define NEMBRILL_KERNELS_YUV_YUY2TORGB565_H

#include "engine/KernelTable.h"

// Scalar: both filter rows at 1x1, point sampling, box averages.
SCALE_KERNEL(Yuy2ToRgb565_1x1);
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Yuy2ToRgb565, _Drop)
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Yuy2ToRgb565, )

// MMX with the SSE integer extension; SSE2; SSE3 (LDDQU loads); SSSE3 (horizontal adds).
DECLARE_MODE_KERNELS(KERNEL_MODES_0_TO_7, Yuy2ToRgb565, _MMX)
DECLARE_MODE_KERNELS(KERNEL_MODES_0_TO_7, Yuy2ToRgb565, _SSE2)
DECLARE_MODE_KERNELS(KERNEL_MODES_0_TO_7, Yuy2ToRgb565, _SSE3)
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_4_6_7, Yuy2ToRgb565, _SSSE3)
// SSSE3 point sampling, writing the scalar kernels' bytes.
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Yuy2ToRgb565, _Drop_SSSE3)

#endif
