// The MMX tier: groups of four pixels (two at the 4- and 8-wide modes), rows folded by
// rounding byte averages.
#include "kernels/yuv/Yuy2ToRgb565.h"

#include "kernels/yuv/Yuy2SourceMmx.h"

namespace {

// Packs the SIMD formula's pixels of a group into RGB565 words: four in one 8-byte store,
// or two in one 4-byte store.
struct Rgb565PackMmx {
    static constexpr int kBytesPerPixel = 2;

    template <int Hf>
    static KERNEL_INLINE void StoreGroupMmx(BYTE* out, const __m64* folded)
    {
        __m64 luma, chroma;
        MmxHorizontalMeans<Hf>(folded, luma, chroma);
        const __m64 words = MmxPackRgb565(MmxYuvToRgb(luma, chroma));
        if constexpr (Hf <= 2)
            StoreMmx(out, words);
        else
            StoreMmxLow32(out, words);
    }
};

template <int Hf, int Vf>
KERNEL_INLINE void Yuy2ToRgb565Mmx(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width,
                                   int height, int dstPitch, int fieldDivisor, ScaleKernelFn leftover)
{
    const BlockMap map = MapYuy2Blocks<Hf, Vf>(src, srcPitch, dst, width, height, dstPitch,
                                               Rgb565PackMmx::kBytesPerPixel, fieldDivisor);
    Yuy2GroupsMmx<Rgb565PackMmx, Hf, Vf>(map, LeftoverKernel{leftover, engine});
}

} // namespace

// hf x vf blocks, field heights 480 and 576 divided by fieldDivisor; the columns after the
// last group go to the scalar kernel of the mode (which writes nothing of the one column
// that groups of two can leave).
#define YUY2_TO_RGB565_MMX_KERNEL(name, hf, vf, fieldDivisor, leftover)                                          \
    SCALE_KERNEL(name)                                                                                         \
    {                                                                                                          \
        Yuy2ToRgb565Mmx<hf, vf>(engine, src, srcPitch, dst, width, height, dstPitch, fieldDivisor, &leftover); \
    }

YUY2_TO_RGB565_MMX_KERNEL(Yuy2ToRgb565_1x1_MMX, 1, 1, NO_FIELD_RULE, Yuy2ToRgb565_1x1)
YUY2_TO_RGB565_MMX_KERNEL(Yuy2ToRgb565_Half_MMX, 2, 2, 2, Yuy2ToRgb565_Half)
YUY2_TO_RGB565_MMX_KERNEL(Yuy2ToRgb565_Quarter_MMX, 4, 4, 4, Yuy2ToRgb565_Quarter)
YUY2_TO_RGB565_MMX_KERNEL(Yuy2ToRgb565_HalfH_MMX, 2, 1, NO_FIELD_RULE, Yuy2ToRgb565_HalfH)
// Field heights 240 and 288, unlike the scalar kernel of this mode.
YUY2_TO_RGB565_MMX_KERNEL(Yuy2ToRgb565_QuarterHHalfV_MMX, 4, 2, 2, Yuy2ToRgb565_QuarterHHalfV)
YUY2_TO_RGB565_MMX_KERNEL(Yuy2ToRgb565_HalfV_MMX, 1, 2, 2, Yuy2ToRgb565_HalfV)
YUY2_TO_RGB565_MMX_KERNEL(Yuy2ToRgb565_Eighth_MMX, 8, 8, 8, Yuy2ToRgb565_Eighth)
YUY2_TO_RGB565_MMX_KERNEL(Yuy2ToRgb565_EighthHQuarterV_MMX, 8, 4, 4, Yuy2ToRgb565_EighthHQuarterV)
