// The SSE2 tier: groups of 8 pixels (16 at 1x1, 4 at the 8-wide modes).
#include "kernels/yuv/Yuy2ToRgb32Wide.h"

namespace {

struct Sse2Ops {
    static __m128i LoadUnaligned(const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static __m128i PairSums(__m128i a, __m128i b) { return Sse2PairSums(a, b); }
};

} // namespace

DEFINE_WIDE_YUY2_TO_RGB32_KERNELS(Sse2Ops, SSE2)
DEFINE_WIDE_YUY2_TO_RGB32_1X1_AND_HALFV_KERNELS(Sse2Ops, SSE2)
