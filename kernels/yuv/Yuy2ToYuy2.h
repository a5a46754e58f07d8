// YUY2-to-YUY2 kernels: the row copy, point sampling at the fixed ratios and at any ratio,
// and box averaging at the fixed ratios in every processor tier.
#ifndef NEMBRILL_KERNELS_YUV_YUY2TOYUY2_H
#define NEMBRILL_KERNELS_YUV_YUY2TOYUY2_H

#include "engine/KernelTable.h"

SCALE_KERNEL(Yuy2ToYuy2_1x1);
SCALE_KERNEL(Yuy2ToYuy2_Any_Drop);
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Yuy2ToYuy2, _Drop)
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Yuy2ToYuy2, )
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Yuy2ToYuy2, _MMX)
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Yuy2ToYuy2, _SSE2)
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Yuy2ToYuy2, _SSE3)
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_4_6_7, Yuy2ToYuy2, _SSSE3)

#endif
