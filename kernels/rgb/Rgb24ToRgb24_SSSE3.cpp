// The SSE3 kernels with the pixel boundaries rejoined by palignr.
#include <pmmintrin.h>
#include <tmmintrin.h>

#include "nembrill/Types.h"

namespace {

struct Ops {
    static __m128i LoadUnaligned(const BYTE* p) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p)); }

    // (hi:lo) >> Bytes.
    template <int Bytes>
    static __m128i Join(__m128i lo, __m128i hi)
    {
        return _mm_alignr_epi8(hi, lo, Bytes);
    }
};

} // namespace

#include "kernels/rgb/Rgb24ToRgb24_Simd.h"

RGB24_SIMD_TIER(_SSSE3)
