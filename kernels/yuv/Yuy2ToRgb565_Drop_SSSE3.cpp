// SSSE3 point sampling in every mode, writing the scalar kernels' bytes through the exact
// table conversion.
#include "kernels/yuv/Yuy2PointSamplingSsse3.h"
#include "kernels/yuv/Yuy2ToRgb565.h"
#include "kernels/yuv/YuvToRgbSse2.h"

namespace {

// Eight pixels as RGB565 words in one 16-byte store.
struct Rgb565TableWriter {
    typedef Rgb565Pixel Pixel;

    static KERNEL_INLINE void StoreGroup(BYTE* out, const TableSums& sums)
    {
        const SseRgb rgb = {_mm_srai_epi16(sums.blue, 6), _mm_srai_epi16(sums.green, 6), _mm_srai_epi16(sums.red, 6)};
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), SsePackRgb565(rgb));
    }
};

} // namespace

KERNEL_MODES_1_TO_7(YUY2_TO_RGB_DROP_SSSE3_KERNEL, Yuy2ToRgb565, Rgb565TableWriter)
