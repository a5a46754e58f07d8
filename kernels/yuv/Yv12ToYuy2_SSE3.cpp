// The SSE3 tier of YV12 to YUY2: the SSE2 kernel with LDDQU in its unaligned loop.
#include <pmmintrin.h>

#include "kernels/yuv/Yv12ToYuy2Wide.h"

namespace {

struct Sse3Ops {
    static __m128i LoadUnaligned(const BYTE* p) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p)); }
};

} // namespace

YV12_TO_YUY2_KERNEL(Yv12ToYuy2_1x1_SSE3)
{
    InterleaveYv12Wide<Sse3Ops>(src, srcPitch, dst, width, height, dstPitch);
}
