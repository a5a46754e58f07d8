// The SSE3 kernels with the pixel boundaries rejoined by palignr.
#include <pmmintrin.h>
#include <tmmintrin.h>

#include "kernels/rgb/Rgb24ToRgb24_Simd.h"

namespace {

struct Ssse3Ops {
    static __m128i LoadUnaligned(const BYTE* p) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p)); }

    // (hi:lo) >> Bytes.
    template <int Bytes>
    static __m128i Join(__m128i lo, __m128i hi)
    {
        return _mm_alignr_epi8(hi, lo, Bytes);
    }
};

} // namespace

RGB24_SIMD_TIER(Ssse3Ops, _SSSE3)
