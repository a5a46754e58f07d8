// The SSE3 tier of YV12 to RGB24: the SSE2 kernel with LDDQU in its unaligned loop.
#include <pmmintrin.h>

#include "kernels/yuv/Yv12ToRgb24Wide.h"

namespace {

struct Sse3Ops {
    static __m128i LoadUnaligned(const BYTE* p) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p)); }
};

} // namespace

YV12_TO_RGB_KERNEL(Yv12ToRgb24_1x1_SSE3)
{
    ConvertYv12ToRgb24Wide<Sse3Ops>(src, srcPitch, dst, width, height, dstPitch);
}
