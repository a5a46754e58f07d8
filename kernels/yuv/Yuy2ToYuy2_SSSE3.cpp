// SSSE3 box averaging: horizontal sums by PHADDW, unaligned loads by LDDQU.
#include <pmmintrin.h>
#include <tmmintrin.h>

#include "kernels/yuv/Yuy2ToYuy2_Simd128.h"

namespace {

struct Ssse3 {
    static __m128i LoadUnaligned(const BYTE* p) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p)); }

    static __m128i SumPairs(__m128i a, __m128i b) { return _mm_hadd_epi16(a, b); }
};

} // namespace

YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_Half_SSSE3, Ssse3, 2, 2, ALIGN_TEST_ALL_FOUR, Yuy2ToYuy2_Half)
YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_Quarter_SSSE3, Ssse3, 4, 4, ALIGN_TEST_ALL_FOUR, Yuy2ToYuy2_Quarter)
YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_HalfH_SSSE3, Ssse3, 2, 1, ALIGN_TEST_ALL_FOUR, Yuy2ToYuy2_HalfH)
YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_QuarterHHalfV_SSSE3, Ssse3, 4, 2, ALIGN_TEST_ALL_FOUR,
                            Yuy2ToYuy2_QuarterHHalfV)
YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_Eighth_SSSE3, Ssse3, 8, 8, ALIGN_TEST_SOURCE, Yuy2ToYuy2_Eighth)
YUY2_TO_YUY2_SIMD128_KERNEL(Yuy2ToYuy2_EighthHQuarterV_SSSE3, Ssse3, 8, 4, ALIGN_TEST_SOURCE,
                            Yuy2ToYuy2_EighthHQuarterV)
