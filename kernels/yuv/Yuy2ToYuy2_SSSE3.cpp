// SSSE3 box averaging: horizontal sums by PHADDW, word and byte orders by PSHUFB, unaligned
// loads by LDDQU.
#include <pmmintrin.h>
#include <tmmintrin.h>

#include "kernels/yuv/Yuy2ToYuy2_Simd128.h"

namespace {

struct Ssse3 {
    static __m128i LoadUnaligned(const BYTE* p) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p)); }

    static __m128i SumPairs(__m128i a, __m128i b) { return _mm_hadd_epi16(a, b); }

    static __m128i PairUp(__m128i v)
    {
        const __m128i order = _mm_setr_epi8(0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15);
        return _mm_shuffle_epi8(v, order);
    }

    // The U and V bytes straight into paired words (-1 clears the high bytes).
    static __m128i PairedChroma(__m128i v)
    {
        const __m128i order = _mm_setr_epi8(1, -1, 5, -1, 3, -1, 7, -1, 9, -1, 13, -1, 11, -1, 15, -1);
        return _mm_shuffle_epi8(v, order);
    }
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
