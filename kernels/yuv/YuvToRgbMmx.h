// The SIMD formula and YUY2 sample helpers in 64-bit MMX registers (with the SSE integer
// extension), for the MMX kernels of the YUY2-source families.
#ifndef NEMBRILL_KERNELS_YUV_YUVTORGBMMX_H
#define NEMBRILL_KERNELS_YUV_YUVTORGBMMX_H

#include <mmintrin.h>
#include <xmmintrin.h>

#include "kernels/yuv/YuvToRgb.h"

struct MmxRgb {
    __m64 blue;
    __m64 green;
    __m64 red;
};

namespace {

KERNEL_INLINE __m64 MmxConstant(const SimdVector& vector)
{
    return *reinterpret_cast<const __m64*>(vector.lanes);
}

KERNEL_INLINE __m64 LoadMmx(const BYTE* p)
{
    return *reinterpret_cast<const __m64_u*>(p);
}

KERNEL_INLINE void StoreMmx(BYTE* p, __m64 value)
{
    *reinterpret_cast<__m64_u*>(p) = value;
}

// The RowsRead rows of a block from p on, step bytes apart, folded into one in reading
// order by rounding byte averages.
template <int RowsRead>
KERNEL_INLINE __m64 MmxFoldRows(const BYTE* p, ptrdiff_t step)
{
    __m64 folded = LoadMmx(p);
    for (int r = 1; r < RowsRead; ++r)
        folded = _mm_avg_pu8(folded, LoadMmx(p + step * r));
    return folded;
}

// The Y bytes of YUY2 data as words.
KERNEL_INLINE __m64 MmxLumaWords(__m64 yuy2)
{
    return _mm_and_si64(yuy2, MmxConstant(g_yuvToRgbConstants.lumaMask));
}

// The chroma bytes of YUY2 data as words: U0 V0 U1 V1.
KERNEL_INLINE __m64 MmxChromaWords(__m64 yuy2)
{
    return _mm_srli_pi16(yuy2, 8);
}

// Sums of adjacent words: a0+a1, a2+a3, b0+b1, b2+b3.
KERNEL_INLINE __m64 MmxPairSums(__m64 a, __m64 b)
{
    const __m64 ones = _mm_set1_pi16(1);
    return _mm_packs_pi32(_mm_madd_pi16(a, ones), _mm_madd_pi16(b, ones));
}

// Sums of the chroma of adjacent pairs: (U0 V0 U1 V1, U2 V2 U3 V3) -> U0+U1 V0+V1 U2+U3 V2+V3.
KERNEL_INLINE __m64 MmxChromaPairSums(__m64 a, __m64 b)
{
    return MmxPairSums(_mm_shuffle_pi16(a, _MM_SHUFFLE(3, 1, 2, 0)), _mm_shuffle_pi16(b, _MM_SHUFFLE(3, 1, 2, 0)));
}

// The horizontal means of one block of vertically folded YUY2 bytes, exact sums shifted
// right: Hf 1 and 2 read Hf vectors and give four pixels; Hf 4 reads two vectors and gives
// two pixels in the low lanes; Hf 8 reads four, first averaging each 8-pixel half with
// itself four pixels on (rounding), and then sums four as Hf 4 does.
template <int Hf>
KERNEL_INLINE void MmxHorizontalMeans(const __m64* folded, __m64& luma, __m64& chroma)
{
    if constexpr (Hf == 1) {
        luma = MmxLumaWords(folded[0]);
        chroma = MmxChromaWords(folded[0]);
    } else if constexpr (Hf == 2) {
        luma = _mm_srli_pi16(MmxPairSums(MmxLumaWords(folded[0]), MmxLumaWords(folded[1])), 1);
        chroma = _mm_srli_pi16(MmxChromaPairSums(MmxChromaWords(folded[0]), MmxChromaWords(folded[1])), 1);
    } else if constexpr (Hf == 4) {
        const __m64 lumaPairs = MmxPairSums(MmxLumaWords(folded[0]), MmxLumaWords(folded[1]));
        const __m64 chromaPairs = MmxChromaPairSums(MmxChromaWords(folded[0]), MmxChromaWords(folded[1]));
        luma = _mm_srli_pi16(MmxPairSums(lumaPairs, lumaPairs), 2);
        chroma = _mm_srli_pi16(MmxChromaPairSums(chromaPairs, chromaPairs), 2);
    } else {
        const __m64 halves[2] = {_mm_avg_pu8(folded[0], folded[1]), _mm_avg_pu8(folded[2], folded[3])};
        MmxHorizontalMeans<4>(halves, luma, chroma);
    }
}

// The SIMD formula on four pixels: luma words and the chroma words U0 V0 U1 V1 of their
// two pairs in; unsaturated blue, green and red words out.
KERNEL_INLINE MmxRgb MmxYuvToRgb(__m64 luma, __m64 chroma)
{
    const YuvToRgbConstants& k = g_yuvToRgbConstants;
    const __m64 y = _mm_mullo_pi16(_mm_subs_pu16(luma, MmxConstant(k.lumaOffset)), MmxConstant(k.lumaFactor));
    const __m64 c = _mm_sub_pi16(chroma, MmxConstant(k.chromaOffset));
    const __m64 blueAndGreenFromV = _mm_mullo_pi16(c, MmxConstant(k.blueAndGreenFromVFactors));
    const __m64 greenFromUAndRed = _mm_mullo_pi16(c, MmxConstant(k.greenFromUAndRedFactors));
    const __m64 green = _mm_add_pi16(greenFromUAndRed, _mm_srli_pi32(blueAndGreenFromV, 16));
    MmxRgb rgb;
    rgb.blue = _mm_srai_pi16(_mm_add_pi16(y, _mm_shuffle_pi16(blueAndGreenFromV, _MM_SHUFFLE(2, 2, 0, 0))), 6);
    rgb.green = _mm_srai_pi16(_mm_add_pi16(y, _mm_shuffle_pi16(green, _MM_SHUFFLE(2, 2, 0, 0))), 6);
    rgb.red = _mm_srai_pi16(_mm_add_pi16(y, _mm_shuffle_pi16(greenFromUAndRed, _MM_SHUFFLE(3, 3, 1, 1))), 6);
    return rgb;
}

// Saturates four pixels to bytes and interleaves them as blue, green, red, 0.
KERNEL_INLINE void MmxPackRgb32(const MmxRgb& rgb, __m64& pixels01, __m64& pixels23)
{
    const __m64 zero = _mm_setzero_si64();
    const __m64 blueRed = _mm_packs_pu16(rgb.blue, rgb.red);
    const __m64 blueGreen = _mm_unpacklo_pi8(blueRed, _mm_packs_pu16(rgb.green, zero));
    const __m64 redZero = _mm_unpackhi_pi8(blueRed, zero);
    pixels01 = _mm_unpacklo_pi16(blueGreen, redZero);
    pixels23 = _mm_unpackhi_pi16(blueGreen, redZero);
}

} // namespace

// The Q13 form on eight pixels: luma bytes of the pixels and the U and V bytes of their four
// pairs (low halves) in; saturated 16-bit blue, green and red out, for the even pixels in
// [0] and the odd pixels in [1].
struct MmxQ13Rgb {
    __m64 blue[2];
    __m64 green[2];
    __m64 red[2];
};

namespace {

// floor(x * factor / 8192) of operands already shifted left by 3.
KERNEL_INLINE __m64 MmxQ13Product(__m64 shifted, const SimdVector& factor)
{
    return _mm_mulhi_pi16(shifted, MmxConstant(factor));
}

// (c - 128) << 3 of four chroma bytes, as words.
KERNEL_INLINE __m64 MmxQ13Chroma(__m64 bytes)
{
    const __m64 words = _mm_unpacklo_pi8(bytes, _mm_setzero_si64());
    return _mm_slli_pi16(_mm_sub_pi16(words, MmxConstant(g_yuvToRgbQ13Constants.chromaOffset)), 3);
}

KERNEL_INLINE MmxQ13Rgb MmxQ13YuvToRgb(__m64 luma, __m64 u, __m64 v)
{
    const YuvToRgbQ13Constants& k = g_yuvToRgbQ13Constants;
    const __m64 y = _mm_subs_pu8(luma, MmxConstant(k.lumaOffsetBytes));
    const __m64 lumaTerm[2] = {
        MmxQ13Product(_mm_slli_pi16(_mm_and_si64(y, MmxConstant(k.evenLumaMask)), 3), k.lumaFactor),
        MmxQ13Product(_mm_slli_pi16(_mm_srli_pi16(y, 8), 3), k.lumaFactor),
    };
    const __m64 chromaU = MmxQ13Chroma(u);
    const __m64 chromaV = MmxQ13Chroma(v);
    const __m64 blue = MmxQ13Product(chromaU, k.blueFromU);
    const __m64 green = _mm_adds_pi16(MmxQ13Product(chromaU, k.greenFromU), MmxQ13Product(chromaV, k.greenFromV));
    const __m64 red = MmxQ13Product(chromaV, k.redFromV);
    MmxQ13Rgb rgb;
    for (int parity = 0; parity < 2; ++parity) {
        rgb.blue[parity] = _mm_adds_pi16(lumaTerm[parity], blue);
        rgb.green[parity] = _mm_adds_pi16(lumaTerm[parity], green);
        rgb.red[parity] = _mm_adds_pi16(lumaTerm[parity], red);
    }
    return rgb;
}

// Saturates eight pixels to bytes and lays them out as 24 bytes of blue, green, red: the
// words first, middle and last of each pair (as in SseQ13PackRgb24) interleaved.
KERNEL_INLINE void MmxQ13PackRgb24(const MmxQ13Rgb& rgb, __m64 (&out)[3])
{
    const __m64 blueRedEven = _mm_packs_pu16(rgb.blue[0], rgb.red[0]);
    const __m64 greenEvenBlueOdd = _mm_packs_pu16(rgb.green[0], rgb.blue[1]);
    const __m64 greenRedOdd = _mm_packs_pu16(rgb.green[1], rgb.red[1]);
    const __m64 first = _mm_unpacklo_pi8(blueRedEven, greenEvenBlueOdd);
    const __m64 middle = _mm_unpackhi_pi8(blueRedEven, greenEvenBlueOdd);
    const __m64 last = _mm_unpacklo_pi8(greenRedOdd, _mm_srli_si64(greenRedOdd, 32));
    const __m64 lastFirst[2] = {_mm_unpacklo_pi16(last, _mm_srli_si64(first, 16)),
                                _mm_unpackhi_pi16(last, _mm_srli_si64(first, 16))};
    out[0] = _mm_unpacklo_pi32(_mm_unpacklo_pi16(first, middle), lastFirst[0]);
    out[1] = _mm_unpackhi_pi32(_mm_unpacklo_pi16(middle, last), _mm_slli_si64(_mm_unpackhi_pi16(first, middle), 32));
    out[2] = _mm_unpacklo_pi32(lastFirst[1], _mm_srli_si64(_mm_unpackhi_pi16(middle, last), 32));
}

} // namespace

#endif
