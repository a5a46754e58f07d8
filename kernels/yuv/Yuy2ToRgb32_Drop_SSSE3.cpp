// SSSE3 point sampling in every mode, writing the scalar kernels' bytes through the exact
// table conversion.
#include "kernels/yuv/Yuy2PointSamplingSsse3.h"
#include "kernels/yuv/Yuy2ToRgb32.h"

namespace {

// Eight pixels as blue, green, red, 0 in two 16-byte stores.
struct Rgb32TableWriter {
    typedef Rgb32Pixel Pixel;

    static KERNEL_INLINE void StoreGroup(BYTE* out, const TableSums& sums)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i blueGreen = _mm_unpacklo_epi8(ClipTableSums(sums.blue, zero), ClipTableSums(sums.green, zero));
        const __m128i redZero = _mm_unpacklo_epi8(ClipTableSums(sums.red, zero), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(blueGreen, redZero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(blueGreen, redZero));
    }
};

} // namespace

KERNEL_MODES_1_TO_7(YUY2_TO_RGB_DROP_SSSE3_KERNEL, Yuy2ToRgb32, Rgb32TableWriter)
