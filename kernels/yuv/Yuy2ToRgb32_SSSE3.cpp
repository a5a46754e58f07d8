// The SSSE3 tier: the SSE3 kernels with PHADDW for the horizontal sums.
#include <pmmintrin.h>
#include <tmmintrin.h>

#include "kernels/yuv/Yuy2ToRgb32Wide.h"

namespace {

struct Ssse3Ops {
    static __m128i LoadUnaligned(const BYTE* p) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p)); }
    static __m128i PairSums(__m128i a, __m128i b) { return _mm_hadd_epi16(a, b); }
};

} // namespace

DEFINE_WIDE_YUY2_TO_RGB32_KERNELS(Ssse3Ops, SSSE3)
