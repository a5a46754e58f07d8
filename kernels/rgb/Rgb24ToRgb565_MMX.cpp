// The MMX tier: groups of 4 pixels read with 4-byte loads, packed to words in 32-bit lanes
// and written with one non-temporal 8-byte store.
#include "kernels/rgb/Rgb24Source.h"
#include "kernels/rgb/Rgb24ToRgb32_MmxLoads.h"
#include "kernels/rgb/Rgb24ToRgb565.h"
#include "kernels/rgb/Rgb24ToRgb565_Pixels.h"

namespace {

const int kGroupPixels = 4;
const uintptr_t kPrefetchAhead = 256;

KERNEL_INLINE __m64 PackRgb565(__m64 pixels)
{
    const __m64 blue = _mm_and_si64(_mm_srli_pi32(pixels, 3), _mm_set1_pi32(0x001f));
    const __m64 green = _mm_and_si64(_mm_srli_pi32(pixels, 5), _mm_set1_pi32(0x07e0));
    const __m64 red = _mm_and_si64(_mm_srli_pi32(pixels, 8), _mm_set1_pi32(0xf800));
    return _mm_or_si64(_mm_or_si64(blue, green), red);
}

// Pixels 0 and 2 in one register, 1 and 3 in the other; the second's words moved up between
// the first's give the four words in order.
KERNEL_INLINE void ConvertGroup(const BYTE* in, BYTE* out)
{
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(in) + kPrefetchAhead), _MM_HINT_NTA);
    const __m64 even = PackRgb565(Join2(Load4(in), Load4(in + 2 * RGB24_PIXEL_BYTES)));
    const __m64 odd = PackRgb565(Join2(Load4(in + RGB24_PIXEL_BYTES), Load4(in + 3 * RGB24_PIXEL_BYTES)));
    _mm_stream_pi(reinterpret_cast<__m64*>(out), _mm_or_si64(even, _mm_slli_pi32(odd, 16)));
}

} // namespace

// floor((width - 1) / 4) groups per row keep every 4-byte load inside the row; the last 1
// to 4 pixels of each row follow in a per-pixel pass.
SCALE_KERNEL(Rgb24ToRgb565_1x1_MMX)
{
    if (IsEmptyFrame(width, height))
        return;
    const BlockMap map = MapRgb24Blocks<Rgb565Pixels, 1, 1>(src, srcPitch, dst, width, height, dstPitch, NO_FIELD_RULE);
    const int groups = (width - 1) / kGroupPixels;
    for (int y = 0; y < map.rows; ++y) {
        const BYTE* in = SourceRow(map.walk, y);
        BYTE* out = map.OutRow(y);
        for (int g = 0; g < groups; ++g)
            ConvertGroup(in + RGB24_PIXEL_BYTES * kGroupPixels * g, out + RGB565_PIXEL_BYTES * kGroupPixels * g);
    }
    _mm_sfence();
    _mm_empty();
    FinishColumns(map, groups * kGroupPixels, Rgb24ScalarColumns<Rgb565Pixels, 1, 1>());
}
