// The SIMD RGB24-to-RGB32 box averages of one tier: the RGB24-source group step, pixels
// gathered into 4-byte lanes with their fourth byte cleared; the columns after the last
// group go to one call of the scalar kernel of the mode.
#ifndef NEMBRILL_KERNELS_RGB_RGB24TORGB32_SIMD128_H
#define NEMBRILL_KERNELS_RGB_RGB24TORGB32_SIMD128_H

#include <cstdint>
#include <cstring>

#include "kernels/rgb/Rgb24Source128.h"
#include "kernels/rgb/Rgb24ToRgb32_Scheme.h"
#include "kernels/rgb/Rgb24ToRgb32.h"
#include "kernels/rgb/Rgb24ToRgb32_Pixels.h"

namespace {

// The group's 8 / H pixels, pixel q of low:high at byte 3 H q, moved into 32-bit lanes
// 0 .. 8 / H - 1 (the bytes above each pixel's three are left as they come).
template <int H>
KERNEL_INLINE __m128i GatherRgb24Pixels(__m128i low, __m128i high)
{
    if (H == 2) {
        const __m128i first = _mm_unpacklo_epi32(low, _mm_srli_si128(low, 6));
        const __m128i second = _mm_unpacklo_epi32(_mm_srli_si128(low, 12), _mm_srli_si128(high, 2));
        return _mm_unpacklo_epi64(first, second);
    }
    if (H == 4)
        return _mm_unpacklo_epi32(low, _mm_srli_si128(low, 12));
    return low;
}

// Clears the fourth byte of every 32-bit lane.
KERNEL_INLINE __m128i ClearFourthBytes(__m128i pixels)
{
    return _mm_and_si128(pixels, _mm_set1_epi32(0x00ffffff));
}

struct Rgb32Pixels128 : Rgb32Pixels {
    template <int H>
    static KERNEL_INLINE void StoreGroup(BYTE* out, __m128i low, __m128i high)
    {
        const __m128i pixels = ClearFourthBytes(GatherRgb24Pixels<H>(low, high));
        if (H == 2) {
            UnalignedStores::Store(out, pixels);
        } else if (H == 4) {
            StoreLow64(out, pixels);
        } else {
            const uint32_t pixel = static_cast<uint32_t>(_mm_cvtsi128_si32(pixels));
            std::memcpy(out, &pixel, RGB32_PIXEL_BYTES);
        }
    }
};

template <class Tier, int H, int V>
KERNEL_INLINE void Rgb24ToRgb32Groups(const CQZ_Scale& engine, ScaleKernelFn scalar, const BYTE* src, int srcPitch,
                                      BYTE* dst, int width, int height, int dstPitch, int fieldDivisor)
{
    if (IsEmptyFrame(width, height))
        return;
    const BlockMap map =
        MapRgb24Blocks<Rgb32Pixels128, H, V>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor);
    Rgb24Groups128<Tier, Rgb32Pixels128, H, V>(map, LeftoverKernel{scalar, engine});
}

} // namespace

#endif
