// The SSE3 tier: the SSE2 kernels with LDDQU in their unaligned loop.
#include <pmmintrin.h>

#include "kernels/yuv/Yuy2ToRgb32Wide.h"

namespace {

struct Sse3Ops {
    static __m128i LoadUnaligned(const BYTE* p) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p)); }
    static __m128i PairSums(__m128i a, __m128i b) { return Sse2PairSums(a, b); }
};

} // namespace

DEFINE_WIDE_YUY2_TO_RGB32_KERNELS(Sse3Ops, SSE3)
DEFINE_WIDE_YUY2_TO_RGB32_1X1_AND_HALFV_KERNELS(Sse3Ops, SSE3)
