// The 128-bit YV12-to-YUY2 interleave, shared by the SSE2 and SSE3 files: groups of 32
// pixels, prefetching 128 bytes ahead; the macropixels after the groups by the scalar
// interleave.
#ifndef NEMBRILL_KERNELS_YUV_YV12TOYUY2WIDE_H
#define NEMBRILL_KERNELS_YUV_YV12TOYUY2WIDE_H

#include "kernels/KernelSimd128.h"
#include "kernels/yuv/Yv12ToYuy2.h"
#include "kernels/yuv/Yv12Walk.h"

namespace {

enum { WIDE_GROUP = 32, WIDE_VECTOR_BYTES = 16, PREFETCH_AHEAD = 128 };

KERNEL_INLINE void Prefetch(const BYTE* p)
{
    _mm_prefetch(reinterpret_cast<const char*>(p) + PREFETCH_AHEAD, _MM_HINT_T0);
}

template <class Access>
void InterleaveWideRows(const Yv12Walk& walk, int width)
{
    WalkYv12Groups<WIDE_GROUP, YUY2_BYTES>(
        walk, width,
        [](const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out) {
            Prefetch(luma);
            Prefetch(out);
            const __m128i uBytes = Access::Load(u);
            const __m128i vBytes = Access::Load(v);
            const __m128i chroma[2] = {_mm_unpacklo_epi8(uBytes, vBytes), _mm_unpackhi_epi8(uBytes, vBytes)};
            for (int half = 0; half < 2; ++half) {
                const __m128i lumaBytes = Access::Load(luma + WIDE_VECTOR_BYTES * half);
                BYTE* at = out + 2 * WIDE_VECTOR_BYTES * half;
                Access::Store(at, _mm_unpacklo_epi8(lumaBytes, chroma[half]));
                Access::Store(at + WIDE_VECTOR_BYTES, _mm_unpackhi_epi8(lumaBytes, chroma[half]));
            }
        },
        InterleaveYv12Pairs);
}

// Aligned loads and stores when every luma, chroma and destination row starts on 16 bytes.
// The luma pitch is tested besides the chroma pitch: a luma pitch of 32m + 1 halves to an
// aligned chroma pitch while every odd luma row starts one byte off.
template <class Tier>
void InterleaveYv12Wide(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    const Yv12Walk walk = WalkYv12(src, srcPitch, dst, width, height, dstPitch, 1, 1, YUY2_BYTES);
    if (LumaAndDestinationAligned16(walk) && IsAligned16(walk.chromaPitch))
        InterleaveWideRows<Access<AlignedLoads, AlignedStores>>(walk, width);
    else
        InterleaveWideRows<UnalignedAccess<Tier>>(walk, width);
}

} // namespace

#endif
