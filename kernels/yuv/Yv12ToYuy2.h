// Kernels of the YV12-to-YUY2 family: the interleave and the seven box-average reductions,
// and the SIMD interleave of each processor tier.
#ifndef NEMBRILL_KERNELS_YUV_YV12TOYUY2_H
#define NEMBRILL_KERNELS_YUV_YV12TOYUY2_H

#include "engine/KernelTable.h"

// Declares or defines a kernel of the family under its table name.
#define YV12_TO_YUY2_KERNEL(name) \
    void name([[maybe_unused]] const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)

YV12_TO_YUY2_KERNEL(Yv12ToYuy2_1x1);
YV12_TO_YUY2_KERNEL(Yv12ToYuy2_Half);
YV12_TO_YUY2_KERNEL(Yv12ToYuy2_Quarter);
YV12_TO_YUY2_KERNEL(Yv12ToYuy2_HalfH);
YV12_TO_YUY2_KERNEL(Yv12ToYuy2_QuarterHHalfV);
YV12_TO_YUY2_KERNEL(Yv12ToYuy2_HalfV);
YV12_TO_YUY2_KERNEL(Yv12ToYuy2_Eighth);
YV12_TO_YUY2_KERNEL(Yv12ToYuy2_EighthHQuarterV);

YV12_TO_YUY2_KERNEL(Yv12ToYuy2_1x1_MMX);
YV12_TO_YUY2_KERNEL(Yv12ToYuy2_1x1_SSE2);
YV12_TO_YUY2_KERNEL(Yv12ToYuy2_1x1_SSE3);

enum { YUY2_BYTES = 2 };

// The scalar interleave of the macropixels firstPair .. pairs - 1 of one row.
static inline void InterleaveYv12Pairs(const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out, int firstPair,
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

#endif
