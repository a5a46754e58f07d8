// The SSE2 tier of YV12 to RGB24.
#include "kernels/yuv/Yv12ToRgb24Wide.h"

namespace {

struct Sse2Ops {
    static __m128i LoadUnaligned(const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
};

} // namespace

YV12_TO_RGB_KERNEL(Yv12ToRgb24_1x1_SSE2)
{
    ConvertYv12ToRgb24Wide<Sse2Ops>(src, srcPitch, dst, width, height, dstPitch);
}
