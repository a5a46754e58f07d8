// The SSE2 kernels with every unaligned 16-byte load made by lddqu.
#include <emmintrin.h>
#include <pmmintrin.h>

#include "nembrill/Types.h"

namespace {

struct Ops {
    static __m128i LoadUnaligned(const BYTE* p) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p)); }

    // (hi:lo) >> Bytes.
    template <int Bytes>
    static __m128i Join(__m128i lo, __m128i hi)
    {
        return _mm_or_si128(_mm_srli_si128(lo, Bytes), _mm_slli_si128(hi, 16 - Bytes));
    }
};

} // namespace

#include "kernels/rgb/Rgb24ToRgb24_Simd.h"
#include "kernels/rgb/Rgb24ToRgb24_SimdHalfV.h"

RGB24_SIMD_TIER(_SSE3)

void Rgb24ToRgb24_HalfV_SSE3(const CQZ_Scale&, const BYTE* src, int srcPitch, BYTE* dst, int width, int height,
                             int dstPitch)
{
    AverageHalfV(src, srcPitch, dst, width, height, dstPitch);
}
