// The table conversion of sixteen pixels in SSSE3, exactly, with one rounding product a
// term: a luma term is PMULHRSW(100 * Y, 24411) - 1192 on Y clamped to 16 .. 235; a chroma
// term is PMULHRSW(k * c, f) plus one where the product is negative, c being the clamped and
// centred sample and k * c formed by PMADDUBSW from signed c bytes. The chroma terms are
// formed once per pixel pair and carry the luma terms' -1192, once for every pixel sharing
// them. The sums shifted right by 6 and packed with unsigned saturation are the clip
// table's bytes.
#ifndef NEMBRILL_KERNELS_YUV_TABLECONVERTSSSE3_H
#define NEMBRILL_KERNELS_YUV_TABLECONVERTSSSE3_H

#include <tmmintrin.h>

#include "kernels/KernelShape.h"

namespace {

// Blue, green and red sums in 1/64 units of eight pixels, or chroma sums of eight pairs.
struct TableSums {
    __m128i blue;
    __m128i green;
    __m128i red;
};

// The sums of eight pixels: their luma terms plus the chroma sums of their pairs, pair p of
// the chroma lanes feeding pixels 2p and 2p + 1 (Half 0: pairs 0 to 3; Half 1: pairs 4 to 7).
template <int Half>
KERNEL_INLINE TableSums AddPairChromaToPixels(__m128i luma, const TableSums& chroma)
{
    const auto spread = [](__m128i pairs) {
        return Half == 0 ? _mm_unpacklo_epi16(pairs, pairs) : _mm_unpackhi_epi16(pairs, pairs);
    };
    TableSums sums;
    sums.blue = _mm_add_epi16(luma, spread(chroma.blue));
    sums.green = _mm_add_epi16(luma, spread(chroma.green));
    sums.red = _mm_add_epi16(luma, spread(chroma.red));
    return sums;
}

// The clip table's bytes of two sets of eight sums, first then second.
KERNEL_INLINE __m128i ClipTableSums(__m128i first, __m128i second)
{
    return _mm_packus_epi16(_mm_srai_epi16(first, 6), _mm_srai_epi16(second, 6));
}

// The constants of the conversion.
struct PairTableConversion {
    __m128i lowBytes;        // 16: the lowest luma and chroma sample
    __m128i lumaHighBytes;   // 235
    __m128i chromaHighBytes; // 240
    __m128i chromaCentre;    // 128 in every byte
    __m128i evenLumaScale;   // 100 on the even bytes: 100 * Y of even pixels
    __m128i oddLumaScale;    // 100 on the odd bytes
    __m128i lumaFactor;      // 24411: 100 * Y * 24411 / 32768 = 74.496 * Y
    __m128i lumaOffset;      // -1192: the term of Y 16 is 0
    __m128i uScale;          // 132 on the U bytes of interleaved U, V
    __m128i greenFromVScale; // 57 on the V bytes
    __m128i redFromVScale;   // 106 on the V bytes
    __m128i blueFromU;       // 32061: 132 * 32061 / 32768 = 129.152
    __m128i greenFromU;      // -6212: 132 * -6212 / 32768 = -25.024
    __m128i greenFromV;      // -29912: 57 * -29912 / 32768 = -52.032
    __m128i redFromV;        // 31576: 106 * 31576 / 32768 = 102.144
    __m128i ones;            // 1 in every byte: both green corrections of a pair summed
    __m128i shiftBy6;        // 1024: the high half of x * 1024 is x >> 6
};

KERNEL_INLINE __m128i EvenOddBytes(int even, int odd)
{
    return _mm_set1_epi16(static_cast<short>((odd & 0xFF) << 8 | (even & 0xFF)));
}

KERNEL_INLINE PairTableConversion MakePairTableConversion()
{
    PairTableConversion k;
    k.lowBytes = _mm_set1_epi8(16);
    k.lumaHighBytes = _mm_set1_epi8(static_cast<char>(235));
    k.chromaHighBytes = _mm_set1_epi8(static_cast<char>(240));
    k.chromaCentre = _mm_set1_epi8(static_cast<char>(128));
    k.evenLumaScale = EvenOddBytes(100, 0);
    k.oddLumaScale = EvenOddBytes(0, 100);
    k.lumaFactor = _mm_set1_epi16(24411);
    k.lumaOffset = _mm_set1_epi16(-1192);
    k.uScale = EvenOddBytes(132, 0);
    k.greenFromVScale = EvenOddBytes(0, 57);
    k.redFromVScale = EvenOddBytes(0, 106);
    k.blueFromU = _mm_set1_epi16(32061);
    k.greenFromU = _mm_set1_epi16(-6212);
    k.greenFromV = _mm_set1_epi16(-29912);
    k.redFromV = _mm_set1_epi16(31576);
    k.ones = _mm_set1_epi8(1);
    k.shiftBy6 = _mm_set1_epi16(1024);
    return k;
}

// The luma terms of sixteen pixels without their -1192, even pixels and odd pixels apart.
struct PairLumaTerms {
    __m128i even;
    __m128i odd;
};

KERNEL_INLINE PairLumaTerms PairTableLuma(const PairTableConversion& k, __m128i lumaBytes)
{
    const __m128i y = _mm_min_epu8(_mm_max_epu8(lumaBytes, k.lowBytes), k.lumaHighBytes);
    PairLumaTerms terms;
    terms.even = _mm_mulhrs_epi16(_mm_maddubs_epi16(y, k.evenLumaScale), k.lumaFactor);
    terms.odd = _mm_mulhrs_epi16(_mm_maddubs_epi16(y, k.oddLumaScale), k.lumaFactor);
    return terms;
}

// The chroma terms of eight pairs from their eight U and eight V bytes (low halves), in
// 1/64 units: the blue, green and red lanes of each pair's table entries summed, with the
// luma terms' -1192.
KERNEL_INLINE TableSums PairTableChromaOfInterleaved(const PairTableConversion& k, __m128i uvBytes);

KERNEL_INLINE TableSums PairTableChroma(const PairTableConversion& k, __m128i uBytes, __m128i vBytes)
{
    return PairTableChromaOfInterleaved(k, _mm_unpacklo_epi8(uBytes, vBytes));
}

// The same from the U and V bytes of the eight pairs interleaved, U0 V0 U1 V1 ...
KERNEL_INLINE TableSums PairTableChromaOfInterleaved(const PairTableConversion& k, __m128i uvBytes)
{
    const __m128i uv = _mm_min_epu8(_mm_max_epu8(uvBytes, k.lowBytes), k.chromaHighBytes);
    const __m128i centred = _mm_sub_epi8(uv, k.chromaCentre);
    const __m128i u = _mm_maddubs_epi16(k.uScale, centred);
    const __m128i greenV = _mm_maddubs_epi16(k.greenFromVScale, centred);
    const __m128i redV = _mm_maddubs_epi16(k.redFromVScale, centred);
    const __m128i zero = _mm_setzero_si128();
    // Minus the number of positive samples of each pair: where the green products are negative.
    const __m128i positive = _mm_maddubs_epi16(k.ones, _mm_cmpgt_epi8(centred, zero));
    const __m128i blue = _mm_sub_epi16(_mm_mulhrs_epi16(u, k.blueFromU), _mm_srai_epi16(u, 15));
    const __m128i green = _mm_sub_epi16(_mm_add_epi16(_mm_mulhrs_epi16(u, k.greenFromU), _mm_mulhrs_epi16(greenV, k.greenFromV)),
                                        positive);
    const __m128i red = _mm_sub_epi16(_mm_mulhrs_epi16(redV, k.redFromV), _mm_srai_epi16(redV, 15));
    TableSums terms;
    terms.blue = _mm_add_epi16(blue, k.lumaOffset);
    terms.green = _mm_add_epi16(green, k.lumaOffset);
    terms.red = _mm_add_epi16(red, k.lumaOffset);
    return terms;
}

// The clip table's bytes of two sets of eight sums as ClipTableSums, the shifts done by
// multiplications, which leave the shift and shuffle units to the packing.
KERNEL_INLINE __m128i ClipPairTableSums(const PairTableConversion& k, __m128i first, __m128i second)
{
    return _mm_packus_epi16(_mm_mulhi_epi16(first, k.shiftBy6), _mm_mulhi_epi16(second, k.shiftBy6));
}

} // namespace

#endif
