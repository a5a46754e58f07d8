// The 128-bit YUY2-to-RGB24 kernel, shared by the SSE2, SSE3 and SSSE3 files: the YUY2
// 128-bit walk with an RGB24 pack of sixteen pixels, non-temporal on the aligned loop.
#ifndef NEMBRILL_KERNELS_YUV_YUY2TORGB24_SIMD128_H
#define NEMBRILL_KERNELS_YUV_YUY2TORGB24_SIMD128_H

#include "kernels/yuv/Yuy2Source128.h"
#include "kernels/yuv/Yuy2ToRgb24.h"

namespace {

// Packs the SIMD formula's sixteen pixels (two source vectors) as blue, green, red in
// three 16-byte stores.
struct Rgb24Pack128 {
    static constexpr int kBytesPerPixel = 3;
    static constexpr int kBlockPixels = 16;

    template <class Tier, class Stores, int Hf>
    static KERNEL_INLINE void StoreBlock(BYTE* out, const __m128i* folded)
    {
        static_assert(Hf == 1, "the family's only 128-bit kernels convert at 1x1");
        __m128i luma, chroma, bgr[3];
        SseHorizontalMeans<Tier, Hf>(folded, luma, chroma);
        const SseRgb pixels0to7 = SseYuvToRgb(luma, chroma);
        SseHorizontalMeans<Tier, Hf>(folded + 1, luma, chroma);
        SsePackRgb24<Tier>(pixels0to7, SseYuvToRgb(luma, chroma), bgr);
        for (int i = 0; i < 3; ++i)
            Stores::Store(out + SSE_VECTOR_BYTES * i, bgr[i]);
    }
};

template <class Tier>
KERNEL_INLINE void Yuy2ToRgb24Groups128(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width,
                                        int height, int dstPitch)
{
    const BlockMap map = MapYuy2Blocks<1, 1>(src, srcPitch, dst, width, height, dstPitch,
                                             Rgb24Pack128::kBytesPerPixel, NO_FIELD_RULE);
    Yuy2Groups128<Tier, Rgb24Pack128, 1, 1, 16, ALIGN_TEST_ALL_FOUR_STREAMING>(
        map, LeftoverKernel{&Yuy2ToRgb24_1x1_MMX, engine});
}

} // namespace

// Sixteen pixels at a time; the columns after the last group go to the MMX kernel.
#define YUY2_TO_RGB24_128_KERNEL(name, tier) \
    SCALE_KERNEL(name) { Yuy2ToRgb24Groups128<tier>(engine, src, srcPitch, dst, width, height, dstPitch); }

#endif
