// The SSE2 tier of YV12 to YUY2.
#include "kernels/yuv/Yv12ToYuy2Wide.h"

namespace {

struct Sse2Ops {
    static __m128i LoadUnaligned(const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
};

} // namespace

YV12_TO_YUY2_KERNEL(Yv12ToYuy2_1x1_SSE2)
{
    InterleaveYv12Wide<Sse2Ops>(src, srcPitch, dst, width, height, dstPitch);
}
