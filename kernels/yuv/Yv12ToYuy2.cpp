// The scalar YV12-to-YUY2 kernels: the interleave, and the reductions by truncated sums over
// hf x vf blocks of luma and of each chroma plane.
#include "kernels/yuv/Yv12ToYuy2.h"

#include "kernels/yuv/Yv12Walk.h"

namespace {

template <int Hf, int Vf>
void Reduce(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    const Yv12Walk walk = WalkYv12(src, srcPitch, dst, width, height, dstPitch, Hf, Vf, YUY2_BYTES);
    const ptrdiff_t lumaPitch = walk.lumaPitch;
    const ptrdiff_t chromaPitch = walk.chromaPitch;
    const int pairs = width / 2;
    WalkYv12Rows(walk, [=](const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out) {
        ReduceYv12Pairs<Hf, Vf>(luma, u, v, out, lumaPitch, chromaPitch, 0, pairs);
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
