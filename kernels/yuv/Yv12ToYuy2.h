// Kernels of the YV12-to-YUY2 family: the interleave and the seven box-average reductions,
// and the SIMD interleave of each processor tier.
#ifndef NEMBRILL_KERNELS_YUV_YV12TOYUY2_H
#define NEMBRILL_KERNELS_YUV_YV12TOYUY2_H

#include "engine/KernelTable.h"
#include "kernels/KernelShape.h"

DECLARE_MODE_KERNELS(KERNEL_MODES_0_TO_7, Yv12ToYuy2, )

SCALE_KERNEL(Yv12ToYuy2_1x1_MMX);
SCALE_KERNEL(Yv12ToYuy2_1x1_SSE2);
SCALE_KERNEL(Yv12ToYuy2_1x1_SSE3);

enum { YUY2_BYTES = 2 };

namespace {

// The scalar interleave of the macropixels firstPair .. pairs - 1 of one row.
KERNEL_INLINE void InterleaveYv12Pairs(const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out, int firstPair,
                                       int pairs)
{
    for (int j = firstPair; j < pairs; ++j) {
        BYTE* macropixel = out + 4 * j;
        macropixel[0] = luma[2 * j];
        macropixel[1] = u[j];
        macropixel[2] = luma[2 * j + 1];
        macropixel[3] = v[j];
    }
}

} // namespace

#endif
