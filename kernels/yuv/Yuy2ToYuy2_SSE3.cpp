// SSE3 box averaging: the SSE2 kernels with LDDQU for every unaligned load.
#include <pmmintrin.h>

#include "kernels/yuv/Yuy2ToYuy2_Simd128.h"

namespace {

struct Sse3 : Sse2Arithmetic {
    static __m128i LoadUnaligned(const BYTE* p) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p)); }
};

} // namespace

YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_Half_SSE3, Sse3, 2, 2, ALIGN_TEST_ALL_FOUR, Yuy2ToYuy2_Half)
YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_Quarter_SSE3, Sse3, 4, 4, ALIGN_TEST_SOURCE, Yuy2ToYuy2_Quarter)
YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_HalfH_SSE3, Sse3, 2, 1, ALIGN_TEST_ALL_FOUR, Yuy2ToYuy2_HalfH)
YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_QuarterHHalfV_SSE3, Sse3, 4, 2, ALIGN_TEST_SOURCE,
                            Yuy2ToYuy2_QuarterHHalfV)
YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_HalfV_SSE3, Sse3, 1, 2, ALIGN_TEST_ALL_FOUR, Yuy2ToYuy2_HalfV_MMX)
YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_Eighth_SSE3, Sse3, 8, 8, ALIGN_TEST_SOURCE, Yuy2ToYuy2_Eighth)
YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_EighthHQuarterV_SSE3, Sse3, 8, 4, ALIGN_TEST_SOURCE,
                            Yuy2ToYuy2_EighthHQuarterV)
