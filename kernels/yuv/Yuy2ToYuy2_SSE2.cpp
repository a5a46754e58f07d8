// SSE2 box averaging.
#include "kernels/yuv/Yuy2ToYuy2_Simd128.h"

namespace {

struct Sse2 : Sse2Arithmetic {
    static __m128i LoadUnaligned(const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
};

} // namespace

YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_Half_SSE2, Sse2, 2, 2, ALIGN_TEST_ALL_FOUR, Yuy2ToYuy2_Half)
YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_Quarter_SSE2, Sse2, 4, 4, ALIGN_TEST_SOURCE, Yuy2ToYuy2_Quarter)
YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_HalfH_SSE2, Sse2, 2, 1, ALIGN_TEST_ALL_FOUR, Yuy2ToYuy2_HalfH)
YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_QuarterHHalfV_SSE2, Sse2, 4, 2, ALIGN_TEST_SOURCE,
                            Yuy2ToYuy2_QuarterHHalfV)
YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_HalfV_SSE2, Sse2, 1, 2, ALIGN_TEST_ALL_FOUR, Yuy2ToYuy2_HalfV_MMX)
YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_Eighth_SSE2, Sse2, 8, 8, ALIGN_TEST_SOURCE, Yuy2ToYuy2_Eighth)
YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_EighthHQuarterV_SSE2, Sse2, 8, 4, ALIGN_TEST_SOURCE,
                            Yuy2ToYuy2_EighthHQuarterV)
