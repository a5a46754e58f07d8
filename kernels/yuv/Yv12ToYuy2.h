// Kernels of the YV12-to-YUY2 family: the interleave and the seven box-average reductions,
// the SIMD interleave of each processor tier and the SSE2 and SSSE3 reductions.
#ifndef NEMBRILL_KERNELS_YUV_YV12TOYUY2_H
#define NEMBRILL_KERNELS_YUV_YV12TOYUY2_H

#include "engine/KernelTable.h"
#include "kernels/KernelShape.h"

DECLARE_MODE_KERNELS(KERNEL_MODES_0_TO_7, Yv12ToYuy2, )

SCALE_KERNEL(Yv12ToYuy2_1x1_MMX);
SCALE_KERNEL(Yv12ToYuy2_1x1_SSE2);
SCALE_KERNEL(Yv12ToYuy2_1x1_SSE3);
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Yv12ToYuy2, _SSE2)
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_4_6_7, Yv12ToYuy2, _SSSE3)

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

// Sum of the Hf x Vf samples from column first of rows pitch apart.
template <int Hf, int Vf>
KERNEL_INLINE int BlockSum(const BYTE* rows, ptrdiff_t pitch, int first)
{
    int sum = 0;
    for (int r = 0; r < Vf; ++r)
        for (int i = 0; i < Hf; ++i)
            sum += rows[pitch * r + first + i];
    return sum;
}

// The scalar hf x vf reduction of the macropixels firstPair .. pairs - 1 of one row.
template <int Hf, int Vf>
KERNEL_INLINE void ReduceYv12Pairs(const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out, ptrdiff_t lumaPitch,
                                   ptrdiff_t chromaPitch, int firstPair, int pairs)
{
    constexpr int kShift = Log2(Hf * Vf);
    for (int j = firstPair; j < pairs; ++j) {
        BYTE* macropixel = out + 4 * j;
        macropixel[0] = static_cast<BYTE>(BlockSum<Hf, Vf>(luma, lumaPitch, 2 * Hf * j) >> kShift);
        macropixel[1] = static_cast<BYTE>(BlockSum<Hf, Vf>(u, chromaPitch, Hf * j) >> kShift);
        macropixel[2] = static_cast<BYTE>(BlockSum<Hf, Vf>(luma, lumaPitch, 2 * Hf * j + Hf) >> kShift);
        macropixel[3] = static_cast<BYTE>(BlockSum<Hf, Vf>(v, chromaPitch, Hf * j) >> kShift);
    }
}

} // namespace

#endif
