// MMX box averaging: rows folded by rounding byte averages, then exact horizontal sums.
#include "kernels/yuv/Yuy2ToYuy2.h"

#include "kernels/yuv/Yuy2SourceMmx.h"
#include "kernels/yuv/Yuy2ToYuy2_Blocks.h"

namespace {

// Luma words in the low bytes, chroma words in the high bytes: Y, U, Y, V order.
KERNEL_INLINE __m64 InterleaveYuy2(__m64 luma, __m64 chroma)
{
    return _mm_or_si64(luma, _mm_slli_pi16(chroma, 8));
}

// Stores the means of a group as YUY2 pairs: 4 pixels (8 bytes) for Hf 1 and 2, else 2.
struct Yuy2PackMmx {
    static constexpr int kBytesPerPixel = YUY2_PIXEL_BYTES;

    template <int Hf>
    static KERNEL_INLINE void StoreGroupMmx(BYTE* out, const __m64* folded)
    {
        if constexpr (Hf == 1) {
            StoreMmx(out, folded[0]);
        } else {
            __m64 luma, chroma;
            MmxHorizontalMeans<Hf>(folded, luma, chroma);
            const __m64 pairs = InterleaveYuy2(luma, chroma);
            if constexpr (Hf == 2) {
                StoreMmx(out, pairs);
            } else {
                const int low = _mm_cvtsi64_si32(pairs);
                __builtin_memcpy(out, &low, 4);
            }
        }
    }
};

template <int hf, int vf>
KERNEL_INLINE void AverageMmx(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width,
                              int height, int dstPitch, ScaleKernelFn leftover)
{
    const BlockMap map = MapYuy2ToYuy2<hf, vf>(src, srcPitch, dst, width, height, dstPitch);
    Yuy2GroupsMmx<Yuy2PackMmx, hf, vf>(map, LeftoverKernel{leftover, engine});
}

} // namespace

// hf x vf blocks; the columns after the last group go to the scalar kernel of the mode.
#define YUY2_TO_YUY2_MMX_KERNEL(mode, modeName, hf, vf, ...)                                             \
    SCALE_KERNEL(Yuy2ToYuy2_##modeName##_MMX)                                                           \
    {                                                                                                   \
        AverageMmx<hf, vf>(engine, src, srcPitch, dst, width, height, dstPitch, &Yuy2ToYuy2_##modeName); \
    }

KERNEL_MODES_1_TO_4_6_7(YUY2_TO_YUY2_MMX_KERNEL)

// Below one group, and in field mode (a plain copy of whole pairs), the scalar kernel does it all.
SCALE_KERNEL(Yuy2ToYuy2_HalfV_MMX)
{
    if (width < MmxGroupPixels(1) || InFieldMode(AbsoluteHeight(height), 2)) {
        Yuy2ToYuy2_HalfV(engine, src, srcPitch, dst, width, height, dstPitch);
        return;
    }
    AverageMmx<1, 2>(engine, src, srcPitch, dst, width, height, dstPitch, &Yuy2ToYuy2_HalfV);
}
