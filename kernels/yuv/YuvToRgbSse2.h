// The SIMD formula and YUY2 sample helpers in 128-bit registers, for the SSE2, SSE3 and
// SSSE3 kernels of the YUY2-source families.
#ifndef NEMBRILL_KERNELS_YUV_YUVTORGBSSE2_H
#define NEMBRILL_KERNELS_YUV_YUVTORGBSSE2_H

#include <emmintrin.h>

#include <cstring>

#include "kernels/KernelSimd128.h"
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

// The rows rows of a block from p on, step bytes apart, folded into one in reading order by
// rounding byte averages; Loads::Load is the loop's 16-byte load.
template <class Loads>
KERNEL_INLINE __m128i SseFoldRows(const BYTE* p, ptrdiff_t step, int rows)
{
    __m128i folded = Loads::Load(p);
    for (int r = 1; r < rows; ++r)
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
    // x >> 6 (arithmetic) as the high half of x * 1024: the same bits, on the multiplier
    // rather than the shift unit the shuffles need.
    const __m128i shift6 = _mm_set1_epi16(1024);
    rgb.blue = _mm_mulhi_epi16(_mm_add_epi16(y, SseShuffleWords<evenLanes>(blueAndGreenFromV)), shift6);
    rgb.green = _mm_mulhi_epi16(_mm_add_epi16(y, SseShuffleWords<evenLanes>(green)), shift6);
    rgb.red = _mm_mulhi_epi16(_mm_add_epi16(y, SseShuffleWords<oddLanes>(greenFromUAndRed)), shift6);
    return rgb;
}

// Word Word of each half of a constant vector in every lane of that half.
template <int Word>
KERNEL_INLINE __m128i SseSplatWord(const SimdVector& vector)
{
    return SseShuffleWords<_MM_SHUFFLE(Word, Word, Word, Word)>(SseConstant(vector));
}

// The chroma bytes U V of the eight pairs of two vectors of YUY2 bytes, in one register.
KERNEL_INLINE __m128i SseChromaBytes(__m128i yuy2Low, __m128i yuy2High)
{
    return _mm_packus_epi16(SseChromaWords(yuy2Low), SseChromaWords(yuy2High));
}

// The terms of the SIMD formula for sixteen pixels: the offset luma times its factor per
// pixel, pixels 0 to 7 in [0] and 8 to 15 in [1]; the chroma terms of blue, green and red
// once per pair, pairs 0 to 7.
struct SseYuvTerms16 {
    __m128i luma[2];
    __m128i blue;
    __m128i green;
    __m128i red;
};

template <class Tier>
KERNEL_INLINE SseYuvTerms16 SseYuy2Terms16(__m128i yuy2Low, __m128i yuy2High)
{
    const YuvToRgbConstants& k = g_yuvToRgbConstants;
    const __m128i chromaBytes = SseChromaBytes(yuy2Low, yuy2High);
    const __m128i u = _mm_sub_epi16(SseLumaWords(chromaBytes), SseConstant(k.chromaOffset));
    const __m128i v = _mm_sub_epi16(SseChromaWords(chromaBytes), SseConstant(k.chromaOffset));
    SseYuvTerms16 terms;
    terms.blue = _mm_mullo_epi16(u, SseSplatWord<0>(k.blueAndGreenFromVFactors));
    terms.green = _mm_add_epi16(_mm_mullo_epi16(u, SseSplatWord<0>(k.greenFromUAndRedFactors)),
                                _mm_mullo_epi16(v, SseSplatWord<1>(k.blueAndGreenFromVFactors)));
    terms.red = _mm_mullo_epi16(v, SseSplatWord<1>(k.greenFromUAndRedFactors));
    const __m128i yuy2[2] = {yuy2Low, yuy2High};
    for (int half = 0; half < 2; ++half)
        terms.luma[half] = _mm_mullo_epi16(_mm_subs_epu16(SseLumaWords(yuy2[half]), SseConstant(k.lumaOffset)),
                                           SseConstant(k.lumaFactor));
    return terms;
}

#ifdef __SSSE3__
// Signed factor bytes in each word: the low byte of the words of low, the high byte of high's.
KERNEL_INLINE __m128i SseFactorBytes(__m128i low, __m128i high)
{
    return _mm_unpacklo_epi8(_mm_packs_epi16(low, low), _mm_packs_epi16(high, high));
}

// The same words by PMADDUBSW: the luma offset taken off the luma bytes alone and the luma
// factor applied with 0 on the chroma bytes; green and red from the U and V bytes of a pair
// at once, less the products of the chroma offset. Every sum fits in 16 bits unsaturated.
template <>
KERNEL_INLINE SseYuvTerms16 SseYuy2Terms16<Ssse3Tier>(__m128i yuy2Low, __m128i yuy2High)
{
    const YuvToRgbConstants& k = g_yuvToRgbConstants;
    const __m128i chromaBytes = SseChromaBytes(yuy2Low, yuy2High);
    const __m128i offsetBytes = _mm_packus_epi16(SseConstant(k.chromaOffset), SseConstant(k.chromaOffset));
    const __m128i greenFactors =
        SseFactorBytes(SseSplatWord<0>(k.greenFromUAndRedFactors), SseSplatWord<1>(k.blueAndGreenFromVFactors));
    const __m128i redFactors = SseFactorBytes(_mm_setzero_si128(), SseSplatWord<1>(k.greenFromUAndRedFactors));
    const __m128i u = _mm_sub_epi16(SseLumaWords(chromaBytes), SseConstant(k.chromaOffset));
    SseYuvTerms16 terms;
    terms.blue = _mm_mullo_epi16(u, SseSplatWord<0>(k.blueAndGreenFromVFactors));
    terms.green = _mm_sub_epi16(_mm_maddubs_epi16(chromaBytes, greenFactors),
                                _mm_maddubs_epi16(offsetBytes, greenFactors));
    terms.red =
        _mm_sub_epi16(_mm_maddubs_epi16(chromaBytes, redFactors), _mm_maddubs_epi16(offsetBytes, redFactors));
    const __m128i yuy2[2] = {yuy2Low, yuy2High};
    for (int half = 0; half < 2; ++half)
        terms.luma[half] = _mm_maddubs_epi16(_mm_subs_epu8(yuy2[half], SseConstant(k.lumaOffset)),
                                             SseConstant(k.lumaFactor));
    return terms;
}
#endif

// The SIMD formula on sixteen pixels, two vectors of YUY2 bytes: the chroma of all eight
// pairs gathered into one register, each chroma product formed once per pair and spread to
// both pixels of its pair by an unpack. The same words as SseYuvToRgb on each vector; pixels
// 0 to 7 in [0], 8 to 15 in [1].
template <class Tier>
KERNEL_INLINE void SseYuy2ToRgb16(__m128i yuy2Low, __m128i yuy2High, SseRgb (&rgb)[2])
{
    const SseYuvTerms16 terms = SseYuy2Terms16<Tier>(yuy2Low, yuy2High);
    const __m128i shift6 = _mm_set1_epi16(1024);
    for (int half = 0; half < 2; ++half) {
        const __m128i y = terms.luma[half];
        const auto spread = [half](__m128i pairs) {
            return half == 0 ? _mm_unpacklo_epi16(pairs, pairs) : _mm_unpackhi_epi16(pairs, pairs);
        };
        rgb[half].blue = _mm_mulhi_epi16(_mm_add_epi16(y, spread(terms.blue)), shift6);
        rgb[half].green = _mm_mulhi_epi16(_mm_add_epi16(y, spread(terms.green)), shift6);
        rgb[half].red = _mm_mulhi_epi16(_mm_add_epi16(y, spread(terms.red)), shift6);
    }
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

// Saturates sixteen pixels to bytes and interleaves them as blue, green, red, 0: four
// registers of four pixels.
KERNEL_INLINE void SsePackRgb32x16(const SseRgb (&rgb)[2], __m128i (&pixels)[4])
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i blue = _mm_packus_epi16(rgb[0].blue, rgb[1].blue);
    const __m128i green = _mm_packus_epi16(rgb[0].green, rgb[1].green);
    const __m128i red = _mm_packus_epi16(rgb[0].red, rgb[1].red);
    const __m128i blueGreen[2] = {_mm_unpacklo_epi8(blue, green), _mm_unpackhi_epi8(blue, green)};
    const __m128i redZero[2] = {_mm_unpacklo_epi8(red, zero), _mm_unpackhi_epi8(red, zero)};
    for (int half = 0; half < 2; ++half) {
        pixels[2 * half] = _mm_unpacklo_epi16(blueGreen[half], redZero[half]);
        pixels[2 * half + 1] = _mm_unpackhi_epi16(blueGreen[half], redZero[half]);
    }
}

// Two pixels of blue, green, red, 0 in each 64-bit lane closed up into six bytes, then two
// zero bytes.
KERNEL_INLINE __m128i SseCloseUpPairs(__m128i pixels)
{
    const YuvToRgbConstants& k = g_yuvToRgbConstants;
    return _mm_or_si128(_mm_and_si128(pixels, SseConstant(k.low32Of64Mask)),
                        _mm_srli_epi64(_mm_and_si128(pixels, SseConstant(k.high32Of64Mask)), 8));
}

// The low 64-bit lane of low and the high one of high.
KERNEL_INLINE __m128i SseLowAndHighLane(__m128i low, __m128i high)
{
    return _mm_castpd_si128(_mm_move_sd(_mm_castsi128_pd(high), _mm_castsi128_pd(low)));
}

// Saturates sixteen pixels (two conversions of eight) to bytes and interleaves them as
// blue, green, red: 48 bytes in three registers.
template <class Tier>
KERNEL_INLINE void SsePackRgb24(const SseRgb& pixels0to7, const SseRgb& pixels8to15, __m128i (&bgr)[3])
{
    __m128i quads[4];
    SsePackRgb32(pixels0to7, quads[0], quads[1]);
    SsePackRgb32(pixels8to15, quads[2], quads[3]);
    // Six-byte runs r0 to r7, two pixels each, two runs per register.
    const __m128i runs01 = SseCloseUpPairs(quads[0]);
    const __m128i runs23 = SseCloseUpPairs(quads[1]);
    const __m128i runs45 = SseCloseUpPairs(quads[2]);
    const __m128i runs67 = SseCloseUpPairs(quads[3]);
    const __m128i runs04 = _mm_unpacklo_epi64(runs01, runs45);
    const __m128i runs15 = _mm_unpackhi_epi64(runs01, runs45);
    const __m128i runs26 = _mm_unpacklo_epi64(runs23, runs67);
    const __m128i runs37 = _mm_unpackhi_epi64(runs23, runs67);
    // The six 8-byte pieces of the output, two per register: bytes 0-7 and 24-31,
    // 8-15 and 32-39, 16-23 and 40-47.
    const __m128i pieces03 = _mm_or_si128(runs04, _mm_slli_epi64(runs15, 48));
    const __m128i pieces14 = _mm_or_si128(_mm_srli_epi64(runs15, 16), _mm_slli_epi64(runs26, 32));
    const __m128i pieces25 = _mm_or_si128(_mm_srli_epi64(runs26, 32), _mm_slli_epi64(runs37, 16));
    bgr[0] = _mm_unpacklo_epi64(pieces03, pieces14);
    bgr[1] = SseLowAndHighLane(pieces25, pieces03);
    bgr[2] = _mm_unpackhi_epi64(pieces14, pieces25);
}

#ifdef __SSSE3__
// The bytes of a and b that order_a and order_b pick (-1 picks a zero), ORed.
KERNEL_INLINE __m128i SseShuffleOr(__m128i a, __m128i orderA, __m128i b, __m128i orderB)
{
    return _mm_or_si128(_mm_shuffle_epi8(a, orderA), _mm_shuffle_epi8(b, orderB));
}

// The same bytes by pshufb: blue and green of pixels 0-7 in one register, red of 0-7 and
// blue of 8-15 in the next, green and red of 8-15 in the last, each output byte picked
// from one of them.
template <>
KERNEL_INLINE void SsePackRgb24<Ssse3Tier>(const SseRgb& pixels0to7, const SseRgb& pixels8to15, __m128i (&bgr)[3])
{
    const __m128i bg = _mm_packus_epi16(pixels0to7.blue, pixels0to7.green);
    const __m128i rb = _mm_packus_epi16(pixels0to7.red, pixels8to15.blue);
    const __m128i gr = _mm_packus_epi16(pixels8to15.green, pixels8to15.red);
    bgr[0] = SseShuffleOr(bg, _mm_setr_epi8(0, 8, -1, 1, 9, -1, 2, 10, -1, 3, 11, -1, 4, 12, -1, 5),
                          rb, _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1));
    const __m128i from8to10 =
        _mm_shuffle_epi8(gr, _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 8, -1, 1, 9, -1, 2));
    bgr[1] = _mm_or_si128(SseShuffleOr(bg, _mm_setr_epi8(13, -1, 6, 14, -1, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1),
                                       rb, _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, 8, -1, -1, 9, -1, -1, 10, -1)),
                          from8to10);
    bgr[2] = SseShuffleOr(rb, _mm_setr_epi8(-1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1, -1),
                          gr, _mm_setr_epi8(10, -1, 3, 11, -1, 4, 12, -1, 5, 13, -1, 6, 14, -1, 7, 15));
}
#endif

// Saturates eight pixels to bytes and packs them into RGB565 words: the top five bits of
// red and blue and the top six of green, by the masks of g_rgb565PackMasks.
KERNEL_INLINE __m128i SsePackRgb565(const SseRgb& rgb)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i redAndBlueMask = SseConstant(g_rgb565PackMasks.redAndBlue);
    const __m128i blueRed = _mm_and_si128(_mm_packus_epi16(rgb.blue, rgb.red), redAndBlueMask);
    const __m128i green = _mm_and_si128(_mm_packus_epi16(rgb.green, zero), SseConstant(g_rgb565PackMasks.green));
    const __m128i redBits = _mm_unpackhi_epi8(zero, blueRed);
    const __m128i blueBits = _mm_srli_epi16(_mm_unpacklo_epi8(blueRed, zero), 3);
    const __m128i greenBits = _mm_slli_epi16(_mm_unpacklo_epi8(green, zero), 3);
    return _mm_or_si128(_mm_or_si128(redBits, blueBits), greenBits);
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
template <class Tier>
KERNEL_INLINE __m128i SseQ13Chroma(__m128i bytes)
{
    const YuvToRgbQ13Constants& k = g_yuvToRgbQ13Constants;
    const __m128i words = _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
    return _mm_mullo_epi16(_mm_sub_epi16(words, SseConstant(k.chromaOffset)), SseConstant(k.eight));
}

// The even (parity 0) or odd luma bytes of y shifted left by 3 as words, by multiplications.
template <class Tier>
KERNEL_INLINE __m128i SseQ13ShiftedLuma(__m128i y, int parity)
{
    const YuvToRgbQ13Constants& k = g_yuvToRgbQ13Constants;
    if (parity == 0)
        return _mm_mullo_epi16(_mm_and_si128(y, SseConstant(k.evenLumaMask)), SseConstant(k.eight));
    return _mm_mulhi_epu16(_mm_and_si128(y, SseConstant(k.oddLumaMask)), SseConstant(k.oddLumaToShifted));
}

#ifdef __SSSE3__
// The same words by PMADDUBSW, one instruction fewer each: c * 8 + 128 * -8 from the
// bytes c, 128 ...
template <>
KERNEL_INLINE __m128i SseQ13Chroma<Ssse3Tier>(__m128i bytes)
{
    const __m128i withOffsets = _mm_unpacklo_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80)));
    return _mm_maddubs_epi16(withOffsets, _mm_set1_epi16(static_cast<short>(0xF808))); // bytes 8, -8
}

// ... and the luma byte of the parity times 8 plus the other one times 0.
template <>
KERNEL_INLINE __m128i SseQ13ShiftedLuma<Ssse3Tier>(__m128i y, int parity)
{
    return _mm_maddubs_epi16(y, _mm_set1_epi16(parity == 0 ? 0x0008 : 0x0800));
}
#endif

template <class Tier>
KERNEL_INLINE SseQ13Rgb SseQ13YuvToRgb(__m128i luma, __m128i u, __m128i v)
{
    const YuvToRgbQ13Constants& k = g_yuvToRgbQ13Constants;
    const __m128i y = _mm_subs_epu8(luma, SseConstant(k.lumaOffsetBytes));
    const __m128i lumaTerm[2] = {
        SseQ13Product(SseQ13ShiftedLuma<Tier>(y, 0), k.lumaFactor),
        SseQ13Product(SseQ13ShiftedLuma<Tier>(y, 1), k.lumaFactor),
    };
    const __m128i chromaU = SseQ13Chroma<Tier>(u);
    const __m128i chromaV = SseQ13Chroma<Tier>(v);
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
template <class Tier>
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

#ifdef __SSSE3__
// The same 48 bytes by pshufb, each output byte picked from one of the three saturated
// registers, in three 16-byte stores.
template <>
KERNEL_INLINE void SseQ13StoreRgb24<Ssse3Tier>(BYTE* out, const SseQ13Rgb& rgb)
{
    const __m128i blueRedEven = _mm_packus_epi16(rgb.blue[0], rgb.red[0]);
    const __m128i greenEvenBlueOdd = _mm_packus_epi16(rgb.green[0], rgb.blue[1]);
    const __m128i greenRedOdd = _mm_packus_epi16(rgb.green[1], rgb.red[1]);
    const __m128i bgr[3] = {
        _mm_or_si128(
            SseShuffleOr(blueRedEven, _mm_setr_epi8(0, -1, 8, -1, -1, -1, 1, -1, 9, -1, -1, -1, 2, -1, 10, -1),
                         greenEvenBlueOdd, _mm_setr_epi8(-1, 0, -1, 8, -1, -1, -1, 1, -1, 9, -1, -1, -1, 2, -1, 10)),
            _mm_shuffle_epi8(greenRedOdd, _mm_setr_epi8(-1, -1, -1, -1, 0, 8, -1, -1, -1, -1, 1, 9, -1, -1, -1, -1))),
        _mm_or_si128(
            SseShuffleOr(blueRedEven, _mm_setr_epi8(-1, -1, 3, -1, 11, -1, -1, -1, 4, -1, 12, -1, -1, -1, 5, -1),
                         greenEvenBlueOdd, _mm_setr_epi8(-1, -1, -1, 3, -1, 11, -1, -1, -1, 4, -1, 12, -1, -1, -1, 5)),
            _mm_shuffle_epi8(greenRedOdd, _mm_setr_epi8(2, 10, -1, -1, -1, -1, 3, 11, -1, -1, -1, -1, 4, 12, -1, -1))),
        _mm_or_si128(
            SseShuffleOr(blueRedEven, _mm_setr_epi8(13, -1, -1, -1, 6, -1, 14, -1, -1, -1, 7, -1, 15, -1, -1, -1),
                         greenEvenBlueOdd, _mm_setr_epi8(-1, 13, -1, -1, -1, 6, -1, 14, -1, -1, -1, 7, -1, 15, -1, -1)),
            _mm_shuffle_epi8(greenRedOdd, _mm_setr_epi8(-1, -1, 5, 13, -1, -1, -1, -1, 6, 14, -1, -1, -1, -1, 7, 15))),
    };
    for (int i = 0; i < 3; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out) + i, bgr[i]);
}
#endif

} // namespace

#endif
