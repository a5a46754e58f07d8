// The 128-bit YUY2-to-RGB32 kernels, shared by the SSE2, SSE3 and SSSE3 files: the YUY2
// 128-bit walk with an RGB32 pack.
#ifndef NEMBRILL_KERNELS_YUV_YUY2TORGB32_SIMD128_H
#define NEMBRILL_KERNELS_YUV_YUY2TORGB32_SIMD128_H

#include "kernels/yuv/Yuy2Source128.h"
#include "kernels/yuv/Yuy2ToRgb32.h"

namespace {

// Packs the SIMD formula's pixels of a block as blue, green, red, 0: 8 pixels in two
// 16-byte stores, or at Hf 8 four pixels in two 8-byte stores.
struct Rgb32Pack128 {
    static constexpr int kBytesPerPixel = 4;

    template <class Tier, class Stores, int Hf>
    static KERNEL_INLINE void StoreBlock(BYTE* out, const __m128i* folded)
    {
        __m128i luma, chroma, pixels0to3, pixels4to7;
        SseHorizontalMeans<Tier, Hf>(folded, luma, chroma);
        SsePackRgb32(SseYuvToRgb(luma, chroma), pixels0to3, pixels4to7);
        if constexpr (Hf == 8) {
            StoreLow64(out, pixels0to3);
            StoreLow64(out + 8, _mm_srli_si128(pixels0to3, 8));
        } else {
            Stores::Store(out, pixels0to3);
            Stores::Store(out + SSE_VECTOR_BYTES, pixels4to7);
        }
    }
};

// Packs sixteen unscaled pixels, two vectors of YUY2 bytes, in one pass of the formula and
// four 16-byte stores.
struct Rgb32Pack128x16 {
    static constexpr int kBytesPerPixel = 4;
    static constexpr int kBlockPixels = 16;

    template <class Tier, class Stores, int Hf>
    static KERNEL_INLINE void StoreBlock(BYTE* out, const __m128i* folded)
    {
        static_assert(Hf == 1, "sixteen-pixel blocks are unscaled");
        SseRgb rgb[2];
        __m128i pixels[4];
        SseYuy2ToRgb16<Tier>(folded[0], folded[1], rgb);
        SsePackRgb32x16(rgb, pixels);
        for (int i = 0; i < 4; ++i)
            Stores::Store(out + SSE_VECTOR_BYTES * i, pixels[i]);
    }
};

template <class Tier, class Writer, int Hf, int Vf, int Group, AlignmentTest Test>
KERNEL_INLINE void Yuy2ToRgb32Groups128(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width,
                                        int height, int dstPitch, int fieldDivisor, ScaleKernelFn leftover)
{
    const BlockMap map = MapYuy2Blocks<Hf, Vf>(src, srcPitch, dst, width, height, dstPitch,
                                               Writer::kBytesPerPixel, fieldDivisor);
    Yuy2Groups128<Tier, Writer, Hf, Vf, Group, Test>(map, LeftoverKernel{leftover, engine});
}

} // namespace

// hf x vf blocks converted group pixels at a time, field heights 480 and 576 divided by
// fieldDivisor, the aligned loop chosen by test; the columns after the last group go to
// the kernel named.
#define YUY2_TO_RGB32_128_WRITER_KERNEL(name, writer, tier, hf, vf, group, fieldDivisor, test, leftover)       \
    SCALE_KERNEL(name)                                                                                          \
    {                                                                                                           \
        Yuy2ToRgb32Groups128<tier, writer, hf, vf, group, test>(engine, src, srcPitch, dst, width, height,      \
                                                                dstPitch, fieldDivisor, &leftover);             \
    }

#define YUY2_TO_RGB32_128_KERNEL(name, tier, hf, vf, group, fieldDivisor, test, leftover)                      \
    YUY2_TO_RGB32_128_WRITER_KERNEL(name, Rgb32Pack128, tier, hf, vf, group, fieldDivisor, test, leftover)

// The six kernels every 128-bit tier has, each finishing with the scalar kernel of its mode.
// The 4 x 2 kernel takes field heights 240 and 288, unlike the scalar kernel of this mode.
#define YUY2_TO_RGB32_128_TIER(tier, suffix)                                                                            \
    YUY2_TO_RGB32_128_KERNEL(Yuy2ToRgb32_Half##suffix, tier, 2, 2, 8, 2, ALIGN_TEST_ALL_FOUR, Yuy2ToRgb32_Half)          \
    YUY2_TO_RGB32_128_KERNEL(Yuy2ToRgb32_Quarter##suffix, tier, 4, 4, 8, 4, ALIGN_TEST_ALL_FOUR, Yuy2ToRgb32_Quarter)    \
    YUY2_TO_RGB32_128_KERNEL(Yuy2ToRgb32_HalfH##suffix, tier, 2, 1, 8, NO_FIELD_RULE, ALIGN_TEST_ALL_FOUR,               \
                             Yuy2ToRgb32_HalfH)                                                                         \
    YUY2_TO_RGB32_128_KERNEL(Yuy2ToRgb32_QuarterHHalfV##suffix, tier, 4, 2, 8, 2, ALIGN_TEST_ALL_FOUR,                   \
                             Yuy2ToRgb32_QuarterHHalfV)                                                                 \
    YUY2_TO_RGB32_128_KERNEL(Yuy2ToRgb32_Eighth##suffix, tier, 8, 8, 4, 8, ALIGN_TEST_SOURCE, Yuy2ToRgb32_Eighth)        \
    YUY2_TO_RGB32_128_KERNEL(Yuy2ToRgb32_EighthHQuarterV##suffix, tier, 8, 4, 4, 4, ALIGN_TEST_SOURCE,                   \
                             Yuy2ToRgb32_EighthHQuarterV)

// The 1x1 kernel, sixteen pixels per pass of the formula, finishing with the MMX kernel.
#define YUY2_TO_RGB32_128_1X1(tier, suffix)                                                                \
    YUY2_TO_RGB32_128_WRITER_KERNEL(Yuy2ToRgb32_1x1##suffix, Rgb32Pack128x16, tier, 1, 1, 16, NO_FIELD_RULE, \
                                    ALIGN_TEST_ALL_FOUR, Yuy2ToRgb32_1x1_MMX)

// The 1x1 and HalfV kernels of the SSE2 and SSE3 tiers.
#define YUY2_TO_RGB32_128_1X1_AND_HALFV(tier, suffix) \
    YUY2_TO_RGB32_128_1X1(tier, suffix)               \
    YUY2_TO_RGB32_128_KERNEL(Yuy2ToRgb32_HalfV##suffix, tier, 1, 2, 8, 2, ALIGN_TEST_ALL_FOUR, Yuy2ToRgb32_HalfV)

#endif
