// The SSE2 kernels with every unaligned 16-byte load made by lddqu.
#include <pmmintrin.h>

#include "kernels/rgb/Rgb24ToRgb24_Simd.h"
#include "kernels/rgb/Rgb24ToRgb24_SimdHalfV.h"

namespace {

struct Sse3Ops : ShiftOrJoin {
    static __m128i LoadUnaligned(const BYTE* p) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p)); }
};

} // namespace

RGB24_SIMD_TIER(Sse3Ops, _SSE3)

void Rgb24ToRgb24_HalfV_SSE3(const CQZ_Scale&, const BYTE* src, int srcPitch, BYTE* dst, int width, int height,
                             int dstPitch)
{
    AverageHalfV<Sse3Ops>(src, srcPitch, dst, width, height, dstPitch);
}
