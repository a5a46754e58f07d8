// The 128-bit YV12-to-RGB24 kernel, shared by the SSE2, SSE3 and SSSE3 files: groups of sixteen
// pixels in the Q13 form, the pairs after the groups by the table conversion.
#ifndef NEMBRILL_KERNELS_YUV_YV12TORGB24WIDE_H
#define NEMBRILL_KERNELS_YUV_YV12TORGB24WIDE_H

#include "kernels/KernelSimd128.h"
#include "kernels/yuv/Yv12ToRgb.h"
#include "kernels/yuv/Yv12Walk.h"
#include "kernels/yuv/YuvToRgbSse2.h"

namespace {

enum { WIDE_GROUP = 16 };

template <class Tier, class Loads>
void ConvertWideRows(const Yv12Walk& walk, int width)
{
    WalkYv12Groups<WIDE_GROUP, Rgb24Pixel::BYTES>(
        walk, width,
        [](const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out) {
            const __m128i u8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(u));
            const __m128i v8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v));
            SseQ13StoreRgb24<Tier>(out, SseQ13YuvToRgb<Tier>(Loads::Load(luma), u8, v8));
        },
        TableConvertYv12Pairs<Rgb24Pixel>);
}

// Aligned luma loads when every luma and destination row starts on 16 bytes; chroma is
// read 8 bytes at a time and the pixels are stored 8 bytes at a time (16 in the SSSE3
// tier) in both loops.
template <class Tier>
void ConvertYv12ToRgb24Wide(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    const Yv12Walk walk = WalkYv12(src, srcPitch, dst, width, height, dstPitch, 1, 1, Rgb24Pixel::BYTES);
    if (LumaAndDestinationAligned16(walk))
        ConvertWideRows<Tier, AlignedLoads>(walk, width);
    else
        ConvertWideRows<Tier, UnalignedLoads<Tier>>(walk, width);
}

} // namespace

#endif
