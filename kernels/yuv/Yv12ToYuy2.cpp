// The scalar YV12-to-YUY2 kernels: the interleave, and the reductions by truncated sums over
// hf x vf blocks of luma and of each chroma plane.
#include "kernels/yuv/Yv12ToYuy2.h"

#include "kernels/yuv/Yv12Walk.h"

namespace {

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

template <int Hf, int Vf>
void Reduce(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    constexpr int kShift = Log2(Hf * Vf);
    const Yv12Walk walk = WalkYv12(src, srcPitch, dst, width, height, dstPitch, Hf, Vf, YUY2_BYTES);
    const ptrdiff_t lumaPitch = walk.lumaPitch;
    const ptrdiff_t chromaPitch = walk.chromaPitch;
    const int pairs = width / 2;
    WalkYv12Rows(walk, [=](const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out) {
        for (int j = 0; j < pairs; ++j) {
            BYTE* macropixel = out + 4 * j;
            macropixel[0] = static_cast<BYTE>(BlockSum<Hf, Vf>(luma, lumaPitch, 2 * Hf * j) >> kShift);
            macropixel[1] = static_cast<BYTE>(BlockSum<Hf, Vf>(u, chromaPitch, Hf * j) >> kShift);
            macropixel[2] = static_cast<BYTE>(BlockSum<Hf, Vf>(luma, lumaPitch, 2 * Hf * j + Hf) >> kShift);
            macropixel[3] = static_cast<BYTE>(BlockSum<Hf, Vf>(v, chromaPitch, Hf * j) >> kShift);
        }
    });
}

} // namespace

SCALE_KERNEL(Yv12ToYuy2_1x1)
{
    const Yv12Walk walk = WalkYv12(src, srcPitch, dst, width, height, dstPitch, 1, 1, YUY2_BYTES);
    const int pairs = width / 2;
    WalkYv12Rows(walk, [pairs](const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out) {
        InterleaveYv12Pairs(luma, u, v, out, 0, pairs);
    });
}

// The reductions of modes 1 to 7, each by the factors of its mode.
#define DEFINE_REDUCTION_(mode, modeName, hf, vf, unused)                                                  \
    SCALE_KERNEL(Yv12ToYuy2_##modeName)                                                                   \
    {                                                                                                     \
        Reduce<hf, vf>(src, srcPitch, dst, width, height, dstPitch);                                      \
    }

KERNEL_MODES_1_TO_7(DEFINE_REDUCTION_, )
