// The 128-bit YV12-to-RGB24 kernel, shared by the SSE2 and SSE3 files: groups of sixteen
// pixels in the Q13 form, the pairs after the groups by the table conversion. Ops gives the
// tier's unaligned load (LoadUnaligned).
#ifndef NEMBRILL_KERNELS_YUV_YV12TORGB24WIDE_H
#define NEMBRILL_KERNELS_YUV_YV12TORGB24WIDE_H

#include "kernels/yuv/Yv12ToRgb.h"
#include "kernels/yuv/Yv12Walk.h"
#include "kernels/yuv/YuvToRgbSse2.h"

namespace {

enum { WIDE_GROUP = 16, WIDE_RGB24_BYTES = 3, WIDE_VECTOR_BYTES = 16 };

struct AlignedAccess {
    static __m128i Load(const BYTE* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(BYTE* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
};

template <class Ops>
struct UnalignedAccess {
    static __m128i Load(const BYTE* p) { return Ops::LoadUnaligned(p); }
    static void Store(BYTE* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
};

__m128i LoadEightBytes(const BYTE* p)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

template <class Access>
void ConvertWideRows(const Yv12Walk& walk, int width)
{
    const int groups = width / WIDE_GROUP;
    const int pairs = width / 2;
    WalkYv12Rows(walk, [groups, pairs](const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out) {
        for (int g = 0; g < groups; ++g) {
            __m128i pixels[3];
            SseQ13PackRgb24(SseQ13YuvToRgb(Access::Load(luma + WIDE_GROUP * g), LoadEightBytes(u + WIDE_GROUP / 2 * g),
                                           LoadEightBytes(v + WIDE_GROUP / 2 * g)),
                            pixels);
            BYTE* at = out + WIDE_GROUP * WIDE_RGB24_BYTES * g;
            for (int i = 0; i < 3; ++i)
                Access::Store(at + WIDE_VECTOR_BYTES * i, pixels[i]);
        }
        TableConvertYv12Pairs<Rgb24Pixel>(luma, u, v, out, groups * WIDE_GROUP / 2, pairs);
    });
}

// Aligned loads of luma and aligned stores when every luma and destination row starts on
// 16 bytes.
template <class Ops>
void ConvertYv12ToRgb24Wide(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    const Yv12Walk walk = WalkYv12(src, srcPitch, dst, width, height, dstPitch, 1, 1, WIDE_RGB24_BYTES);
    if (LumaAndDestinationAligned16(walk))
        ConvertWideRows<AlignedAccess>(walk, width);
    else
        ConvertWideRows<UnalignedAccess<Ops>>(walk, width);
}

} // namespace

#endif
