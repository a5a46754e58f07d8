// The 128-bit YV12-to-YUY2 interleave, shared by the SSE2 and SSE3 files: groups of 32
// pixels, prefetching 128 bytes ahead; the macropixels after the groups by the scalar
// interleave. Ops gives the tier's unaligned load (LoadUnaligned).
#ifndef NEMBRILL_KERNELS_YUV_YV12TOYUY2WIDE_H
#define NEMBRILL_KERNELS_YUV_YV12TOYUY2WIDE_H

#include <emmintrin.h>

#include "kernels/yuv/Yv12ToYuy2.h"
#include "kernels/yuv/Yv12Walk.h"

namespace {

enum { WIDE_GROUP = 32, WIDE_VECTOR_BYTES = 16, PREFETCH_AHEAD = 128 };

struct AlignedAccess {
    static __m128i Load(const BYTE* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(BYTE* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
};

template <class Ops>
struct UnalignedAccess {
    static __m128i Load(const BYTE* p) { return Ops::LoadUnaligned(p); }
    static void Store(BYTE* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
};

void Prefetch(const BYTE* p)
{
    _mm_prefetch(reinterpret_cast<const char*>(p) + PREFETCH_AHEAD, _MM_HINT_T0);
}

template <class Access>
void InterleaveWideRows(const Yv12Walk& walk, int width)
{
    const int groups = width / WIDE_GROUP;
    const int pairs = width / 2;
    WalkYv12Rows(walk, [groups, pairs](const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out) {
        for (int g = 0; g < groups; ++g) {
            const BYTE* lumaAt = luma + WIDE_GROUP * g;
            BYTE* at = out + WIDE_GROUP * YUY2_BYTES * g;
            Prefetch(lumaAt);
            Prefetch(at);
            const __m128i uBytes = Access::Load(u + WIDE_GROUP / 2 * g);
            const __m128i vBytes = Access::Load(v + WIDE_GROUP / 2 * g);
            const __m128i chroma[2] = {_mm_unpacklo_epi8(uBytes, vBytes), _mm_unpackhi_epi8(uBytes, vBytes)};
            for (int half = 0; half < 2; ++half) {
                const __m128i lumaBytes = Access::Load(lumaAt + WIDE_VECTOR_BYTES * half);
                Access::Store(at + 2 * WIDE_VECTOR_BYTES * half, _mm_unpacklo_epi8(lumaBytes, chroma[half]));
                Access::Store(at + 2 * WIDE_VECTOR_BYTES * half + WIDE_VECTOR_BYTES,
                              _mm_unpackhi_epi8(lumaBytes, chroma[half]));
            }
        }
        InterleaveYv12Pairs(luma, u, v, out, groups * WIDE_GROUP / 2, pairs);
    });
}

// Aligned loads and stores when the luma, chroma and destination rows all start on 16
// bytes: the luma pitch is tested as well as the chroma pitch, since a luma pitch of
// 32m + 1 halves to an aligned chroma pitch while its odd luma rows are not aligned.
template <class Ops>
void InterleaveYv12Wide(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    const Yv12Walk walk = WalkYv12(src, srcPitch, dst, width, height, dstPitch, 1, 1, YUY2_BYTES);
    if (LumaAndDestinationAligned16(walk) && IsYv12Aligned16(walk.chromaPitch))
        InterleaveWideRows<AlignedAccess>(walk, width);
    else
        InterleaveWideRows<UnalignedAccess<Ops>>(walk, width);
}

} // namespace

#endif
