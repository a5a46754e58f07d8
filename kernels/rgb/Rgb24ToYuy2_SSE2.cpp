#include <emmintrin.h>

#include "kernels/KernelShape.h"
#include "kernels/rgb/Rgb24ToYuy2.h"

namespace {

const int kGroupPixels = 8;
const int kSourceBytes = 3;
const int kDestinationBytes = 2;

enum Coefficient { Y_R, Y_G, Y_B, C_R, C_G, C_B, C_OFFSET, Y_OFFSET };

__m128i Coefficients(Coefficient c)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(g_rgbToYuvCoefficients[c]));
}

// The eight values of each channel in 16-bit lanes, lane order pixels 0, 3, 6, 1, 4, 7, 2, 5
// (even pixels stay in even lanes). Channel c of lane j lies in one of the 8-byte runs at
// c, 8 + c and 16 + c, at the same position j: the three runs are blended bytewise. Every
// load lies within the group's 24 bytes; the runs from byte 16 on come from the 8-byte tail.
struct Channels {
    __m128i b, g, r;
};

__m128i Blend(__m128i a, __m128i maskA, __m128i b, __m128i maskB, __m128i c, __m128i maskC)
{
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(a, maskA), _mm_and_si128(b, maskB)), _mm_and_si128(c, maskC));
}

__m128i LoadUnaligned(const BYTE* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

Channels LoadGroup(const BYTE* p)
{
    const __m128i at0 = LoadUnaligned(p);      // runs at 0 and 8
    const __m128i at1 = LoadUnaligned(p + 1);  // runs at 1 and 9
    const __m128i at2 = LoadUnaligned(p + 2);  // runs at 2 and 10
    const __m128i at16 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i m0 = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, -1, 0, 0, -1, 0, 0, -1, 0);
    const __m128i m1 = _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, -1, 0, 0, -1, 0, 0, -1);
    const __m128i m2 = _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, -1, 0, 0);
    // Blue in the low half, green in the high half.
    const __m128i blueGreen = Blend(_mm_unpacklo_epi64(at0, at1), m0, _mm_unpackhi_epi64(at0, at1), m1,
                                    _mm_unpacklo_epi64(at16, _mm_srli_epi64(at16, 8)), m2);
    // Red: the runs at 2 and 10 side by side, folded, then the run at 18.
    const __m128i red2and10 = _mm_and_si128(at2, _mm_unpacklo_epi64(m0, m1));
    const __m128i red = _mm_or_si128(_mm_or_si128(red2and10, _mm_srli_si128(red2and10, 8)),
                                     _mm_and_si128(_mm_srli_epi64(at16, 16), m2));
    const __m128i zero = _mm_setzero_si128();
    return Channels{_mm_unpacklo_epi8(blueGreen, zero), _mm_unpackhi_epi8(blueGreen, zero),
                    _mm_unpacklo_epi8(red, zero)};
}

// floor(x * c / 512) per lane, summed with the offset and shifted right by 3.
__m128i Weigh(const Channels& scaled, Coefficient r, Coefficient g, Coefficient b, Coefficient offset)
{
    __m128i sum =
        _mm_adds_epi16(_mm_mulhi_epi16(scaled.r, Coefficients(r)), _mm_mulhi_epi16(scaled.g, Coefficients(g)));
    sum = _mm_adds_epi16(sum, _mm_mulhi_epi16(scaled.b, Coefficients(b)));
    return _mm_srai_epi16(_mm_adds_epi16(sum, Coefficients(offset)), 3);
}

// Words Y | C << 8 back from lane order 0, 3, 6, 1, 4, 7, 2, 5 into pixel order.
__m128i InPixelOrder(__m128i words)
{
    const __m128i lowWords = _mm_set1_epi32(0xffff);
    const __m128i even = _mm_shuffle_epi32(words, _MM_SHUFFLE(1, 2, 3, 0));
    const __m128i odd = _mm_shuffle_epi32(words, _MM_SHUFFLE(2, 3, 0, 1));
    return _mm_or_si128(_mm_and_si128(even, lowWords), _mm_andnot_si128(lowWords, odd));
}

void ConvertGroup(const BYTE* in, BYTE* out)
{
    const Channels ch = LoadGroup(in);
    const Channels scaled = {_mm_slli_epi16(ch.b, 7), _mm_slli_epi16(ch.g, 7), _mm_slli_epi16(ch.r, 7)};
    const __m128i luma = Weigh(scaled, Y_R, Y_G, Y_B, Y_OFFSET);
    const __m128i chroma = Weigh(scaled, C_R, C_G, C_B, C_OFFSET);
    const __m128i words = _mm_or_si128(luma, _mm_slli_epi16(chroma, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), InPixelOrder(words));
}

} // namespace

// Groups of 8 pixels; U from each pair's first pixel, V from its second. The columns after
// the last group go to the scalar kernel with the pitches resolved for the whole width.
SCALE_KERNEL(Rgb24ToYuy2_1x1_SSE2)
{
    if (width <= 0 || height == 0)
        return;
    const BlockMap map = MapBlocks<1, 1>(src, srcPitch, dst, width, height, dstPitch, kSourceBytes, kDestinationBytes,
                                         NO_FIELD_RULE);
    const int groups = width / kGroupPixels;
    for (int y = 0; y < map.rows; ++y) {
        const BYTE* in = SourceRow(map.walk, y);
        BYTE* out = map.OutRow(y);
        for (int g = 0; g < groups; ++g)
            ConvertGroup(in + kSourceBytes * kGroupPixels * g, out + kDestinationBytes * kGroupPixels * g);
    }
    FinishColumns(map, groups * kGroupPixels, LeftoverKernel{Rgb24ToYuy2_1x1, engine});
}
