// SSSE3 point sampling in every mode, writing the scalar kernels' bytes through the exact
// table conversion.
#include "kernels/yuv/Yuy2PointSamplingSsse3.h"
#include "kernels/yuv/Yuy2ToRgb32.h"

namespace {

// Sixteen pixels as blue, green, red, 0 in four 16-byte stores.
struct Rgb32TableWriter {
    typedef Rgb32Pixel Pixel;

    static KERNEL_INLINE void StoreSixteen(BYTE* out, const TableSums& first, const TableSums& second)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i blue = ClipTableSums(first.blue, second.blue);
        const __m128i green = ClipTableSums(first.green, second.green);
        const __m128i red = ClipTableSums(first.red, second.red);
        const __m128i blueGreen[2] = {_mm_unpacklo_epi8(blue, green), _mm_unpackhi_epi8(blue, green)};
        const __m128i redZero[2] = {_mm_unpacklo_epi8(red, zero), _mm_unpackhi_epi8(red, zero)};
        for (int half = 0; half < 2; ++half) {
            __m128i* pixels = reinterpret_cast<__m128i*>(out + 32 * half);
            _mm_storeu_si128(pixels, _mm_unpacklo_epi16(blueGreen[half], redZero[half]));
            _mm_storeu_si128(pixels + 1, _mm_unpackhi_epi16(blueGreen[half], redZero[half]));
        }
    }
};

} // namespace

KERNEL_MODES_0_TO_7(YUY2_TO_RGB_DROP_SSSE3_KERNEL, Yuy2ToRgb32, Rgb32TableWriter)
