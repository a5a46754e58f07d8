// The MMX tier: groups of four pixels (two at the 4- and 8-wide modes), rows folded by
// rounding byte averages.
#include "kernels/yuv/Yuy2ToRgb32.h"

#include "kernels/yuv/Yuy2SourceMmx.h"

namespace {

// Packs the SIMD formula's pixels of a group as blue, green, red, 0.
struct Rgb32PackMmx {
    static constexpr int kBytesPerPixel = 4;

    template <int Hf>
    static KERNEL_INLINE void StoreGroupMmx(BYTE* out, const __m64* folded)
    {
        __m64 luma, chroma, pixels01, pixels23;
        MmxHorizontalMeans<Hf>(folded, luma, chroma);
        MmxPackRgb32(MmxYuvToRgb(luma, chroma), pixels01, pixels23);
        StoreMmx(out, pixels01);
        if constexpr (Hf <= 2)
            StoreMmx(out + MMX_VECTOR_BYTES, pixels23);
    }
};

template <int Hf, int Vf, class Finish>
KERNEL_INLINE void Yuy2ToRgb32Mmx(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch,
                                  int fieldDivisor, Finish finish)
{
    const BlockMap map = MapYuy2Blocks<Hf, Vf>(src, srcPitch, dst, width, height, dstPitch,
                                               Rgb32PackMmx::kBytesPerPixel, fieldDivisor);
    Yuy2GroupsMmx<Rgb32PackMmx, Hf, Vf>(map, finish);
}

} // namespace

// hf x vf blocks, field heights 480 and 576 divided by fieldDivisor; the columns after the
// last group go to the scalar kernel named, or nowhere for groups of two.
#define YUY2_TO_RGB32_MMX_KERNEL(name, hf, vf, fieldDivisor, leftover) \
    SCALE_KERNEL(name) { Yuy2ToRgb32Mmx<hf, vf>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor, leftover); }

YUY2_TO_RGB32_MMX_KERNEL(Yuy2ToRgb32_1x1_MMX, 1, 1, NO_FIELD_RULE, (LeftoverKernel{&Yuy2ToRgb32_1x1, engine}))
YUY2_TO_RGB32_MMX_KERNEL(Yuy2ToRgb32_Half_MMX, 2, 2, 2, (LeftoverKernel{&Yuy2ToRgb32_Half, engine}))
YUY2_TO_RGB32_MMX_KERNEL(Yuy2ToRgb32_Quarter_MMX, 4, 4, 4, NoLeftover())
YUY2_TO_RGB32_MMX_KERNEL(Yuy2ToRgb32_HalfH_MMX, 2, 1, NO_FIELD_RULE, (LeftoverKernel{&Yuy2ToRgb32_HalfH, engine}))
// Field heights 120 and 144, as in the scalar kernel of this mode.
YUY2_TO_RGB32_MMX_KERNEL(Yuy2ToRgb32_QuarterHHalfV_MMX, 4, 2, 4, NoLeftover())
YUY2_TO_RGB32_MMX_KERNEL(Yuy2ToRgb32_HalfV_MMX, 1, 2, 2, (LeftoverKernel{&Yuy2ToRgb32_HalfV, engine}))
YUY2_TO_RGB32_MMX_KERNEL(Yuy2ToRgb32_Eighth_MMX, 8, 8, 8, NoLeftover())
YUY2_TO_RGB32_MMX_KERNEL(Yuy2ToRgb32_EighthHQuarterV_MMX, 8, 4, 4, NoLeftover())
