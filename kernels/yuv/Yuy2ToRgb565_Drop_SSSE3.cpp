// SSSE3 point sampling in every mode, writing the scalar kernels' bytes through the exact
// table conversion.
#include "kernels/yuv/Yuy2PointSamplingSsse3.h"
#include "kernels/yuv/Yuy2ToRgb565.h"

namespace {

// Sixteen pixels as RGB565 words in two 16-byte stores, packed a byte at a time: the high
// byte red's top five bits and green's top three, the low byte green's next three and blue's
// top five.
struct Rgb565TableWriter {
    typedef Rgb565Pixel Pixel;

    static KERNEL_INLINE void StoreSixteen(BYTE* out, const TableSums& first, const TableSums& second)
    {
        const auto bytesMask = [](int mask) { return _mm_set1_epi8(static_cast<char>(mask)); };
        const __m128i blue = ClipTableSums(first.blue, second.blue);
        const __m128i green = ClipTableSums(first.green, second.green);
        const __m128i red = ClipTableSums(first.red, second.red);
        const __m128i high = _mm_or_si128(_mm_and_si128(red, bytesMask(0xF8)),
                                          _mm_and_si128(_mm_srli_epi16(green, 5), bytesMask(0x07)));
        const __m128i low = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(green, 3), bytesMask(0xE0)),
                                         _mm_and_si128(_mm_srli_epi16(blue, 3), bytesMask(0x1F)));
        __m128i* words = reinterpret_cast<__m128i*>(out);
        _mm_storeu_si128(words, _mm_unpacklo_epi8(low, high));
        _mm_storeu_si128(words + 1, _mm_unpackhi_epi8(low, high));
    }
};

} // namespace

KERNEL_MODES_0_TO_7(YUY2_TO_RGB_DROP_SSSE3_KERNEL, Yuy2ToRgb565, Rgb565TableWriter)
