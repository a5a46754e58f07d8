// The 16-byte box-averaging YUY2-to-YUY2 kernels shared by the SSE2, SSE3 and SSSE3 files:
// the YUY2 128-bit walk with a YUY2 pack.
#ifndef NEMBRILL_KERNELS_YUV_YUY2TOYUY2_SIMD128_H
#define NEMBRILL_KERNELS_YUV_YUY2TOYUY2_SIMD128_H

#include "kernels/yuv/Yuy2Source128.h"
#include "kernels/yuv/Yuy2ToYuy2.h"
#include "kernels/yuv/Yuy2ToYuy2_Blocks.h"

namespace {

// Luma words in the low bytes, chroma words in the high bytes: Y, U, Y, V order.
KERNEL_INLINE __m128i InterleaveYuy2(__m128i luma, __m128i chroma)
{
    return _mm_or_si128(luma, _mm_slli_epi16(chroma, 8));
}

// Stores the means of a block as YUY2 pairs: 8 pixels (16 bytes), at Hf 8 four (8 bytes).
struct Yuy2Pack128 {
    static constexpr int kBytesPerPixel = YUY2_PIXEL_BYTES;

    template <class Tier, class Stores, int Hf>
    static KERNEL_INLINE void StoreBlock(BYTE* out, const __m128i* folded)
    {
        if constexpr (Hf == 1) {
            Stores::Store(out, folded[0]);
        } else {
            __m128i luma, chroma;
            SseHorizontalMeans<Tier, Hf>(folded, luma, chroma);
            if constexpr (Hf == 8)
                StoreLow64(out, InterleaveYuy2(luma, chroma));
            else
                Stores::Store(out, InterleaveYuy2(luma, chroma));
        }
    }
};

constexpr int Yuy2ToYuy2Group(int hf)
{
    return hf == 1 ? 16 : hf == 8 ? 4 : 8;
}

template <class Tier, int hf, int vf, AlignmentTest Test>
KERNEL_INLINE void Average128(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width, int height,
                              int dstPitch, ScaleKernelFn leftover)
{
    const BlockMap map = MapYuy2ToYuy2<hf, vf>(src, srcPitch, dst, width, height, dstPitch);
    if (hf == 1 && map.field) {
        // One row per block: a plain copy of whole pairs.
        Yuy2ToYuy2_HalfV(engine, src, srcPitch, dst, width, height, dstPitch);
        return;
    }
    Yuy2Groups128<Tier, Yuy2Pack128, hf, vf, Yuy2ToYuy2Group(hf), Test>(map, LeftoverKernel{leftover, engine});
}

} // namespace

// A kernel of one tier: hf x vf blocks, the aligned loop chosen by test, the columns after
// the last group to the kernel named.
#define YUY2_TO_YUY2_128_KERNEL(name, tier, hf, vf, test, leftover) \
    SCALE_KERNEL(name) { Average128<tier, hf, vf, test>(engine, src, srcPitch, dst, width, height, dstPitch, &leftover); }

// The kernels of the SSE2 and SSE3 tiers.
#define YUY2_TO_YUY2_128_TIER(tier, suffix)                                                                          \
    YUY2_TO_YUY2_128_KERNEL(Yuy2ToYuy2_Half##suffix, tier, 2, 2, ALIGN_TEST_ALL_FOUR, Yuy2ToYuy2_Half)               \
    YUY2_TO_YUY2_128_KERNEL(Yuy2ToYuy2_Quarter##suffix, tier, 4, 4, ALIGN_TEST_SOURCE, Yuy2ToYuy2_Quarter)           \
    YUY2_TO_YUY2_128_KERNEL(Yuy2ToYuy2_HalfH##suffix, tier, 2, 1, ALIGN_TEST_ALL_FOUR, Yuy2ToYuy2_HalfH)             \
    YUY2_TO_YUY2_128_KERNEL(Yuy2ToYuy2_QuarterHHalfV##suffix, tier, 4, 2, ALIGN_TEST_SOURCE,                         \
                            Yuy2ToYuy2_QuarterHHalfV)                                                                \
    YUY2_TO_YUY2_128_KERNEL(Yuy2ToYuy2_HalfV##suffix, tier, 1, 2, ALIGN_TEST_ALL_FOUR, Yuy2ToYuy2_HalfV_MMX)         \
    YUY2_TO_YUY2_128_KERNEL(Yuy2ToYuy2_Eighth##suffix, tier, 8, 8, ALIGN_TEST_SOURCE, Yuy2ToYuy2_Eighth)             \
    YUY2_TO_YUY2_128_KERNEL(Yuy2ToYuy2_EighthHQuarterV##suffix, tier, 8, 4, ALIGN_TEST_SOURCE,                       \
                            Yuy2ToYuy2_EighthHQuarterV)

#endif
