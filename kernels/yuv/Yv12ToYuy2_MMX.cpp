// The MMX tier of YV12 to YUY2: the interleave in groups of sixteen pixels, prefetching
// 128 bytes ahead; the macropixels after the groups by the scalar interleave.
#include "kernels/yuv/Yv12ToYuy2.h"

#include <mmintrin.h>
#include <xmmintrin.h>

#include "kernels/yuv/Yv12Walk.h"

namespace {

enum { GROUP = 16, PREFETCH_AHEAD = 128, MMX_BYTES = 8 };

KERNEL_INLINE __m64 Load(const BYTE* p)
{
    // __m64_u is the unaligned form of __m64, so p may be any byte address and the rows need no
    // particular alignment.
    return *reinterpret_cast<const __m64_u*>(p);
}

KERNEL_INLINE void Store(BYTE* p, __m64 value)
{
    *reinterpret_cast<__m64_u*>(p) = value;
}

KERNEL_INLINE void Prefetch(const BYTE* p)
{
    _mm_prefetch(reinterpret_cast<const char*>(p) + PREFETCH_AHEAD, _MM_HINT_T0);
}

} // namespace

SCALE_KERNEL(Yv12ToYuy2_1x1_MMX)
{
    const Yv12Walk walk = WalkYv12(src, srcPitch, dst, width, height, dstPitch, 1, 1, YUY2_BYTES);
    WalkYv12Groups<GROUP, YUY2_BYTES>(
        walk, width,
        [](const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out) {
            Prefetch(luma);
            Prefetch(out);
            const __m64 uBytes = Load(u);
            const __m64 vBytes = Load(v);
            // chroma[0] holds U0 V0 .. U3 V3 for pixels 0 to 7, and chroma[1] holds U4 V4 .. U7 V7
            // for pixels 8 to 15.
            const __m64 chroma[2] = {_mm_unpacklo_pi8(uBytes, vBytes), _mm_unpackhi_pi8(uBytes, vBytes)};
            for (int half = 0; half < 2; ++half) {
                const __m64 lumaBytes = Load(luma + MMX_BYTES * half);
                // Luma as the first operand gives the YUY2 byte order Y0 U0 Y1 V0 Y2 U1 Y3 V1.
                Store(out + 2 * MMX_BYTES * half, _mm_unpacklo_pi8(lumaBytes, chroma[half]));
                Store(out + 2 * MMX_BYTES * half + MMX_BYTES, _mm_unpackhi_pi8(lumaBytes, chroma[half]));
            }
        },
        InterleaveYv12Pairs);
    // MMX registers alias the x87 stack, so without this, later x87 floating-point code in the
    // thread could give wrong results.
    _mm_empty();
}
