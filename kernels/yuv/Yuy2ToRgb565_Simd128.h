// The 128-bit YUY2-to-RGB565 kernels, shared by the SSE2, SSE3 and SSSE3 files: the YUY2
// 128-bit walk with an RGB565 pack.
#ifndef NEMBRILL_KERNELS_YUV_YUY2TORGB565_SIMD128_H
#define NEMBRILL_KERNELS_YUV_YUY2TORGB565_SIMD128_H

#include "kernels/yuv/Yuy2Source128.h"
#include "kernels/yuv/Yuy2ToRgb565.h"

namespace {

// Packs the SIMD formula's pixels of a block into RGB565 words: 8 pixels in one 16-byte
// store, or at Hf 8 four pixels in one 8-byte store.
struct Rgb565Pack128 {
    static constexpr int kBytesPerPixel = 2;

    template <class Tier, class Stores, int Hf>
    static KERNEL_INLINE void StoreBlock(BYTE* out, const __m128i* folded)
    {
        __m128i luma, chroma;
        SseHorizontalMeans<Tier, Hf>(folded, luma, chroma);
        const __m128i words = SsePackRgb565(SseYuvToRgb(luma, chroma));
        if constexpr (Hf == 8)
            StoreLow64(out, words);
        else
            Stores::Store(out, words);
    }
};

// The aligned loop is chosen by FrameTest, or in field mode by FieldTest.
template <class Tier, int Hf, int Vf, int Group, AlignmentTest FrameTest, AlignmentTest FieldTest>
KERNEL_INLINE void Yuy2ToRgb565Groups128(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width,
                                         int height, int dstPitch, int fieldDivisor, ScaleKernelFn leftover)
{
    const BlockMap map = MapYuy2Blocks<Hf, Vf>(src, srcPitch, dst, width, height, dstPitch,
                                               Rgb565Pack128::kBytesPerPixel, fieldDivisor);
    const LeftoverKernel finish{leftover, engine};
    if constexpr (FieldTest != FrameTest) {
        if (map.field) {
            Yuy2Groups128<Tier, Rgb565Pack128, Hf, Vf, Group, FieldTest>(map, finish);
            return;
        }
    }
    Yuy2Groups128<Tier, Rgb565Pack128, Hf, Vf, Group, FrameTest>(map, finish);
}

} // namespace

// hf x vf blocks converted group pixels at a time, field heights 480 and 576 divided by
// fieldDivisor, the aligned loop chosen by frameTest (fieldTest in field mode); the columns
// after the last group go to the kernel named.
#define YUY2_TO_RGB565_128_KERNEL_TESTS(name, tier, hf, vf, group, fieldDivisor, frameTest, fieldTest, leftover) \
    SCALE_KERNEL(name)                                                                                           \
    {                                                                                                            \
        Yuy2ToRgb565Groups128<tier, hf, vf, group, frameTest, fieldTest>(engine, src, srcPitch, dst, width,     \
                                                                         height, dstPitch, fieldDivisor,        \
                                                                         &leftover);                            \
    }

#define YUY2_TO_RGB565_128_KERNEL(name, tier, hf, vf, group, fieldDivisor, test, leftover) \
    YUY2_TO_RGB565_128_KERNEL_TESTS(name, tier, hf, vf, group, fieldDivisor, test, test, leftover)

// The four kernels every 128-bit tier has in the same form, each finishing with the scalar
// kernel of its mode.
#define YUY2_TO_RGB565_128_COMMON(tier, suffix)                                                                 \
    YUY2_TO_RGB565_128_KERNEL(Yuy2ToRgb565_Half##suffix, tier, 2, 2, 8, 2, ALIGN_TEST_ALL_FOUR,                 \
                              Yuy2ToRgb565_Half)                                                                \
    YUY2_TO_RGB565_128_KERNEL(Yuy2ToRgb565_Quarter##suffix, tier, 4, 4, 8, 4, ALIGN_TEST_ALL_FOUR,              \
                              Yuy2ToRgb565_Quarter)                                                             \
    YUY2_TO_RGB565_128_KERNEL(Yuy2ToRgb565_HalfH##suffix, tier, 2, 1, 8, NO_FIELD_RULE, ALIGN_TEST_ALL_FOUR,    \
                              Yuy2ToRgb565_HalfH)                                                               \
    YUY2_TO_RGB565_128_KERNEL(Yuy2ToRgb565_Eighth##suffix, tier, 8, 8, 4, 8, ALIGN_TEST_SOURCE,                 \
                              Yuy2ToRgb565_Eighth)

// The 1x1 and HalfV kernels of the SSE2 and SSE3 tiers: sixteen pixels a group, the
// columns after the last one to the MMX kernel of the mode.
#define YUY2_TO_RGB565_128_1X1_AND_HALFV(tier, suffix)                                                          \
    YUY2_TO_RGB565_128_KERNEL(Yuy2ToRgb565_1x1##suffix, tier, 1, 1, 16, NO_FIELD_RULE, ALIGN_TEST_ALL_FOUR,     \
                              Yuy2ToRgb565_1x1_MMX)                                                             \
    YUY2_TO_RGB565_128_KERNEL(Yuy2ToRgb565_HalfV##suffix, tier, 1, 2, 16, 2, ALIGN_TEST_ALL_FOUR,               \
                              Yuy2ToRgb565_HalfV_MMX)

#endif
