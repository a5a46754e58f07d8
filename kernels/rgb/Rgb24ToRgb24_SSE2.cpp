#include <emmintrin.h>

#include "kernels/rgb/Rgb24ToRgb24_Simd.h"
#include "kernels/rgb/Rgb24ToRgb24_SimdHalfV.h"

namespace {

struct Sse2Ops : ShiftOrJoin {
    static __m128i LoadUnaligned(const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
};

} // namespace

RGB24_SIMD_TIER(Sse2Ops, _SSE2)

void Rgb24ToRgb24_HalfV_SSE2(const CQZ_Scale&, const BYTE* src, int srcPitch, BYTE* dst, int width, int height,
                             int dstPitch)
{
    AverageHalfV<Sse2Ops>(src, srcPitch, dst, width, height, dstPitch);
}
