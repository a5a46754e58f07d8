// The SIMD RGB24-to-RGB565 box averages of one tier: the RGB24-source group step, pixels
// gathered into 32-bit lanes and packed to words; the columns after the last group by the
// scalar formula under the same field decision.
#ifndef NEMBRILL_KERNELS_RGB_RGB24TORGB565_SIMD128_H
#define NEMBRILL_KERNELS_RGB_RGB24TORGB565_SIMD128_H

#include <cstdint>
#include <cstring>

#include "kernels/rgb/Rgb24Source128.h"
#include "kernels/rgb/Rgb24ToRgb32_Scheme.h"
#include "kernels/rgb/Rgb24ToRgb32_Simd128.h"
#include "kernels/rgb/Rgb24ToRgb565.h"
#include "kernels/rgb/Rgb24ToRgb565_Pixels.h"

namespace {

// Each lane B | G << 8 | R << 16 becomes its 5-6-5 word in the low 16 bits.
KERNEL_INLINE __m128i PackRgb565(__m128i pixels)
{
    const __m128i blue = _mm_and_si128(_mm_srli_epi32(pixels, 3), _mm_set1_epi32(0x001f));
    const __m128i green = _mm_and_si128(_mm_srli_epi32(pixels, 5), _mm_set1_epi32(0x07e0));
    const __m128i red = _mm_and_si128(_mm_srli_epi32(pixels, 8), _mm_set1_epi32(0xf800));
    return _mm_or_si128(_mm_or_si128(blue, green), red);
}

struct Rgb565Pixels128 : Rgb565Pixels {
    template <int H>
    static KERNEL_INLINE void StoreGroup(BYTE* out, __m128i low, __m128i high)
    {
        const __m128i words = PackRgb565(GatherRgb24Pixels<H>(low, high));
        // The low word of each 32-bit lane, gathered to the bottom of the register.
        const __m128i pairs = _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, _MM_SHUFFLE(3, 1, 2, 0)),
                                                  _MM_SHUFFLE(3, 1, 2, 0));
        if (H == 2) {
            StoreLow64(out, _mm_shuffle_epi32(pairs, _MM_SHUFFLE(3, 1, 2, 0)));
        } else if (H == 4) {
            const uint32_t two = static_cast<uint32_t>(_mm_cvtsi128_si32(pairs));
            std::memcpy(out, &two, 2 * RGB565_PIXEL_BYTES);
        } else {
            const uint16_t one = static_cast<uint16_t>(_mm_cvtsi128_si32(words));
            std::memcpy(out, &one, RGB565_PIXEL_BYTES);
        }
    }
};

// The columns left take the scalar formula under the same field decision; the scalar kernel
// of the mode is not called.
template <class Tier, int H, int V>
KERNEL_INLINE void Rgb24ToRgb565Groups(const CQZ_Scale&, ScaleKernelFn, const BYTE* src, int srcPitch, BYTE* dst,
                                       int width, int height, int dstPitch, int fieldDivisor)
{
    if (IsEmptyFrame(width, height))
        return;
    const BlockMap map =
        MapRgb24Blocks<Rgb565Pixels128, H, V>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor);
    Rgb24Groups128<Tier, Rgb565Pixels128, H, V>(map, Rgb24ScalarColumns<Rgb565Pixels, H, V>());
}

} // namespace

#endif
