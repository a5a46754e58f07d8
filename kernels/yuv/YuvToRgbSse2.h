// The SIMD formula and YUY2 sample helpers in 128-bit registers, for the SSE2, SSE3 and
// SSSE3 kernels of the YUY2-source families.
#ifndef NEMBRILL_KERNELS_YUV_YUVTORGBSSE2_H
#define NEMBRILL_KERNELS_YUV_YUVTORGBSSE2_H

#include <emmintrin.h>

#include <cstring>

#include "kernels/yuv/YuvToRgb.h"

struct SseRgb {
    __m128i blue;
    __m128i green;
    __m128i red;
};

namespace {

KERNEL_INLINE __m128i SseConstant(const SimdVector& vector)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(vector.lanes));
}

// The RowsRead rows of a block from p on, step bytes apart, folded into one in reading
// order by rounding byte averages; Loads::Load is the loop's 16-byte load.
template <class Loads, int RowsRead>
KERNEL_INLINE __m128i SseFoldRows(const BYTE* p, ptrdiff_t step)
{
    __m128i folded = Loads::Load(p);
    for (int r = 1; r < RowsRead; ++r)
        folded = _mm_avg_epu8(folded, Loads::Load(p + step * r));
    return folded;
}

// The Y bytes of YUY2 data as words.
KERNEL_INLINE __m128i SseLumaWords(__m128i yuy2)
{
    return _mm_and_si128(yuy2, SseConstant(g_yuvToRgbConstants.lumaMask));
}

// The chroma bytes of YUY2 data as words: U0 V0 U1 V1 U2 V2 U3 V3.
KERNEL_INLINE __m128i SseChromaWords(__m128i yuy2)
{
    return _mm_srli_epi16(yuy2, 8);
}

// The same word shuffle in both 64-bit halves.
template <int Pattern>
KERNEL_INLINE __m128i SseShuffleWords(__m128i words)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, Pattern), Pattern);
}

// The horizontal means of one block of vertically folded YUY2 bytes: Hf source pixels per
// destination pixel, exact sums shifted right; luma words, and chroma words U V per pair.
// Hf 1, 2 and 4 read Hf vectors and give eight pixels; Hf 8 reads four vectors and gives
// four pixels in the low lanes. Tier gives the word sums and orders (kernels/KernelSimd128.h).
template <class Tier, int Hf>
KERNEL_INLINE void SseHorizontalMeans(const __m128i* folded, __m128i& luma, __m128i& chroma)
{
    if constexpr (Hf == 1) {
        luma = SseLumaWords(folded[0]);
        chroma = SseChromaWords(folded[0]);
    } else if constexpr (Hf == 2) {
        luma = _mm_srli_epi16(Tier::PairSums(SseLumaWords(folded[0]), SseLumaWords(folded[1])), 1);
        chroma = _mm_srli_epi16(Tier::PairSums(Tier::PairedChroma(folded[0]), Tier::PairedChroma(folded[1])), 1);
    } else {
        const __m128i lumaFours = Tier::PairSums(Tier::PairSums(SseLumaWords(folded[0]), SseLumaWords(folded[1])),
                                                 Tier::PairSums(SseLumaWords(folded[2]), SseLumaWords(folded[3])));
        const __m128i chromaPairs01 = Tier::PairSums(Tier::PairedChroma(folded[0]), Tier::PairedChroma(folded[1]));
        const __m128i chromaPairs23 = Tier::PairSums(Tier::PairedChroma(folded[2]), Tier::PairedChroma(folded[3]));
        const __m128i chromaFours = Tier::PairSums(Tier::PairUp(chromaPairs01), Tier::PairUp(chromaPairs23));
        if constexpr (Hf == 4) {
            luma = _mm_srli_epi16(lumaFours, 2);
            chroma = _mm_srli_epi16(chromaFours, 2);
        } else {
            const __m128i chromaFoursPaired = Tier::PairUp(chromaFours);
            luma = _mm_srli_epi16(Tier::PairSums(lumaFours, lumaFours), 3);
            chroma = _mm_srli_epi16(Tier::PairSums(chromaFoursPaired, chromaFoursPaired), 3);
        }
    }
}

// The SIMD formula on eight pixels: luma words and the chroma words U V of their four
// pairs in; unsaturated blue, green and red words out.
KERNEL_INLINE SseRgb SseYuvToRgb(__m128i luma, __m128i chroma)
{
    const YuvToRgbConstants& k = g_yuvToRgbConstants;
    const __m128i y = _mm_mullo_epi16(_mm_subs_epu16(luma, SseConstant(k.lumaOffset)), SseConstant(k.lumaFactor));
    const __m128i c = _mm_sub_epi16(chroma, SseConstant(k.chromaOffset));
    const __m128i blueAndGreenFromV = _mm_mullo_epi16(c, SseConstant(k.blueAndGreenFromVFactors));
    const __m128i greenFromUAndRed = _mm_mullo_epi16(c, SseConstant(k.greenFromUAndRedFactors));
    const __m128i green = _mm_add_epi16(greenFromUAndRed, _mm_srli_epi32(blueAndGreenFromV, 16));
    constexpr int evenLanes = _MM_SHUFFLE(2, 2, 0, 0);
    constexpr int oddLanes = _MM_SHUFFLE(3, 3, 1, 1);
    SseRgb rgb;
    rgb.blue = _mm_srai_epi16(_mm_add_epi16(y, SseShuffleWords<evenLanes>(blueAndGreenFromV)), 6);
    rgb.green = _mm_srai_epi16(_mm_add_epi16(y, SseShuffleWords<evenLanes>(green)), 6);
    rgb.red = _mm_srai_epi16(_mm_add_epi16(y, SseShuffleWords<oddLanes>(greenFromUAndRed)), 6);
    return rgb;
}

// Saturates eight pixels to bytes and interleaves them as blue, green, red, 0.
KERNEL_INLINE void SsePackRgb32(const SseRgb& rgb, __m128i& pixels0to3, __m128i& pixels4to7)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i blueRed = _mm_packus_epi16(rgb.blue, rgb.red);
    const __m128i blueGreen = _mm_unpacklo_epi8(blueRed, _mm_packus_epi16(rgb.green, zero));
    const __m128i redZero = _mm_unpackhi_epi8(blueRed, zero);
    pixels0to3 = _mm_unpacklo_epi16(blueGreen, redZero);
    pixels4to7 = _mm_unpackhi_epi16(blueGreen, redZero);
}

} // namespace

// The Q13 form on sixteen pixels: luma bytes of the pixels and the U and V bytes of their
// eight pairs (low halves) in; saturated 16-bit blue, green and red out, for the even
// pixels in [0] and the odd pixels in [1].
struct SseQ13Rgb {
    __m128i blue[2];
    __m128i green[2];
    __m128i red[2];
};

namespace {

// The high 8 bytes of v at p, any alignment (movhpd).
KERNEL_INLINE void StoreHigh8Bytes(BYTE* p, __m128i v)
{
    typedef double UnalignedDouble __attribute__((aligned(1), may_alias));
    *reinterpret_cast<UnalignedDouble*>(p) = _mm_castsi128_pd(v)[1];
}

KERNEL_INLINE void StoreFourBytes(BYTE* p, __m128i v)
{
    const int bits = _mm_cvtsi128_si32(v);
    std::memcpy(p, &bits, sizeof(bits));
}

// floor(x * factor / 8192) of operands already shifted left by 3.
KERNEL_INLINE __m128i SseQ13Product(__m128i shifted, const SimdVector& factor)
{
    return _mm_mulhi_epi16(shifted, SseConstant(factor));
}

// (c - 128) << 3 of eight chroma bytes, as words; the shift by a multiplication, which
// leaves the shuffle units to the byte interleave.
KERNEL_INLINE __m128i SseQ13Chroma(__m128i bytes)
{
    const YuvToRgbQ13Constants& k = g_yuvToRgbQ13Constants;
    const __m128i words = _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
    return _mm_mullo_epi16(_mm_sub_epi16(words, SseConstant(k.chromaOffset)), SseConstant(k.eight));
}

KERNEL_INLINE SseQ13Rgb SseQ13YuvToRgb(__m128i luma, __m128i u, __m128i v)
{
    const YuvToRgbQ13Constants& k = g_yuvToRgbQ13Constants;
    const __m128i y = _mm_subs_epu8(luma, SseConstant(k.lumaOffsetBytes));
    // Even and odd luma bytes shifted left by 3 as words, by multiplications.
    const __m128i lumaTerm[2] = {
        SseQ13Product(_mm_mullo_epi16(_mm_and_si128(y, SseConstant(k.evenLumaMask)), SseConstant(k.eight)),
                      k.lumaFactor),
        SseQ13Product(_mm_mulhi_epu16(_mm_and_si128(y, SseConstant(k.oddLumaMask)), SseConstant(k.oddLumaToShifted)),
                      k.lumaFactor),
    };
    const __m128i chromaU = SseQ13Chroma(u);
    const __m128i chromaV = SseQ13Chroma(v);
    const __m128i blue = SseQ13Product(chromaU, k.blueFromU);
    const __m128i green = _mm_adds_epi16(SseQ13Product(chromaU, k.greenFromU), SseQ13Product(chromaV, k.greenFromV));
    const __m128i red = SseQ13Product(chromaV, k.redFromV);
    SseQ13Rgb rgb;
    for (int parity = 0; parity < 2; ++parity) {
        rgb.blue[parity] = _mm_adds_epi16(lumaTerm[parity], blue);
        rgb.green[parity] = _mm_adds_epi16(lumaTerm[parity], green);
        rgb.red[parity] = _mm_adds_epi16(lumaTerm[parity], red);
    }
    return rgb;
}

// Saturates sixteen pixels to bytes and stores them as 48 bytes of blue, green, red. The six
// bytes of pair k are three words: first (blue, green of pixel 2k), middle (red of 2k, blue
// of 2k + 1) and last (green, red of 2k + 1). Each of pairs 0 to 6 is stored as one 8-byte
// lane together with the first word of the next pair, which is the next pair's own first
// word too; pair 7 ends with a 4-byte store, so nothing past the group is written.
KERNEL_INLINE void SseQ13StoreRgb24(BYTE* out, const SseQ13Rgb& rgb)
{
    const __m128i blueRedEven = _mm_packus_epi16(rgb.blue[0], rgb.red[0]);
    const __m128i greenEvenBlueOdd = _mm_packus_epi16(rgb.green[0], rgb.blue[1]);
    const __m128i greenRedOdd = _mm_packus_epi16(rgb.green[1], rgb.red[1]);
    const __m128i first = _mm_unpacklo_epi8(blueRedEven, greenEvenBlueOdd);
    const __m128i middle = _mm_unpackhi_epi8(blueRedEven, greenEvenBlueOdd);
    const __m128i last = _mm_unpacklo_epi8(greenRedOdd, _mm_unpackhi_epi64(greenRedOdd, greenRedOdd));
    const __m128i firstNext = _mm_srli_si128(first, 2);
    const __m128i firstMiddle[2] = {_mm_unpacklo_epi16(first, middle), _mm_unpackhi_epi16(first, middle)};
    const __m128i lastFirstNext[2] = {_mm_unpacklo_epi16(last, firstNext), _mm_unpackhi_epi16(last, firstNext)};
    for (int half = 0; half < 2; ++half) {
        const __m128i pairs[2] = {_mm_unpacklo_epi32(firstMiddle[half], lastFirstNext[half]),
                                  _mm_unpackhi_epi32(firstMiddle[half], lastFirstNext[half])};
        BYTE* at = out + 24 * half;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at), pairs[0]);
        StoreHigh8Bytes(at + 6, pairs[0]);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at + 12), pairs[1]);
        if (half == 0)
            StoreHigh8Bytes(at + 18, pairs[1]);
        else
            StoreFourBytes(at + 20, _mm_srli_si128(pairs[1], 10));
    }
}

} // namespace

#endif
