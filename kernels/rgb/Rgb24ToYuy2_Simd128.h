// The 1/4096 fixed point of the SIMD RGB24-to-YUY2 kernels: groups of 8 pixels with U from
// each pair's first pixel and V from its second, the columns after the last group by the
// scalar kernel with the pitches resolved for the whole width.
#ifndef NEMBRILL_KERNELS_RGB_RGB24TOYUY2_SIMD128_H
#define NEMBRILL_KERNELS_RGB_RGB24TOYUY2_SIMD128_H

#include <emmintrin.h>

#include "kernels/KernelShape.h"
#include "kernels/rgb/Rgb24ToYuy2.h"

namespace {

const int kYuy2GroupPixels = 8;
const int kYuy2SourceBytes = 3;
const int kYuy2DestinationBytes = 2;

enum Coefficient { Y_R, Y_G, Y_B, C_R, C_G, C_B, C_OFFSET, Y_OFFSET };

KERNEL_INLINE __m128i Coefficients(Coefficient c)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(g_rgbToYuvCoefficients[c]));
}

// The eight values of each channel of a group in 16-bit lanes, even pixels in even lanes.
struct Channels {
    __m128i b, g, r;
};

// floor(x * c / 512) per lane, summed with the offset and shifted right by 3.
KERNEL_INLINE __m128i Weigh(const Channels& scaled, Coefficient r, Coefficient g, Coefficient b, Coefficient offset)
{
    __m128i sum =
        _mm_adds_epi16(_mm_mulhi_epi16(scaled.r, Coefficients(r)), _mm_mulhi_epi16(scaled.g, Coefficients(g)));
    sum = _mm_adds_epi16(sum, _mm_mulhi_epi16(scaled.b, Coefficients(b)));
    return _mm_srai_epi16(_mm_adds_epi16(sum, Coefficients(offset)), 3);
}

// The words Y | C << 8 of the group's lanes.
KERNEL_INLINE __m128i Yuy2Words(const Channels& ch)
{
    const Channels scaled = {_mm_slli_epi16(ch.b, 7), _mm_slli_epi16(ch.g, 7), _mm_slli_epi16(ch.r, 7)};
    const __m128i luma = Weigh(scaled, Y_R, Y_G, Y_B, Y_OFFSET);
    const __m128i chroma = Weigh(scaled, C_R, C_G, C_B, C_OFFSET);
    return _mm_or_si128(luma, _mm_slli_epi16(chroma, 8));
}

// Group::Convert(in, out) writes the 16 bytes of the 8 pixels at in.
template <class Group>
KERNEL_INLINE void Rgb24ToYuy2Groups(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width,
                                     int height, int dstPitch)
{
    if (width <= 0 || height == 0)
        return;
    const BlockMap map = MapBlocks<1, 1>(src, srcPitch, dst, width, height, dstPitch, kYuy2SourceBytes,
                                         kYuy2DestinationBytes, NO_FIELD_RULE);
    const int groups = width / kYuy2GroupPixels;
    for (int y = 0; y < map.rows; ++y) {
        const BYTE* in = SourceRow(map.walk, y);
        BYTE* out = map.OutRow(y);
        for (int x = 0; x < groups * kYuy2GroupPixels; x += kYuy2GroupPixels)
            Group::Convert(in + kYuy2SourceBytes * x, out + kYuy2DestinationBytes * x);
    }
    FinishColumns(map, groups * kYuy2GroupPixels, LeftoverKernel{Rgb24ToYuy2_1x1, engine});
}

} // namespace

#endif
