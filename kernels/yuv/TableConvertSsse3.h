// The table conversion of eight pixels in SSSE3, exactly: each table term is computed as
// whole * c + PMULHRSW(c, fraction), plus one where the product is negative, c being the
// clamped and centred sample. The sums shifted right by 6 and packed with unsigned
// saturation are the clip table's bytes.
#ifndef NEMBRILL_KERNELS_YUV_TABLECONVERTSSSE3_H
#define NEMBRILL_KERNELS_YUV_TABLECONVERTSSSE3_H

#include <tmmintrin.h>

#include "kernels/KernelShape.h"

namespace {

// One table lane: its factor in 1/64 units split into whole + fraction / 32768, fraction >= 0.
struct TableTerm {
    __m128i whole;
    __m128i fraction;
};

KERNEL_INLINE TableTerm MakeTableTerm(int whole, int fraction)
{
    return {_mm_set1_epi16(static_cast<short>(whole)), _mm_set1_epi16(static_cast<short>(fraction))};
}

// whole * c + c * fraction / 32768 rounded; the table rounds toward zero after adding a half,
// so one more where the product is negative (negativeMask all ones there).
KERNEL_INLINE __m128i TableValue(__m128i c, const TableTerm& term, __m128i negativeMask)
{
    const __m128i rounded = _mm_add_epi16(_mm_mullo_epi16(c, term.whole), _mm_mulhrs_epi16(c, term.fraction));
    return _mm_sub_epi16(rounded, negativeMask);
}

struct TableConversion {
    __m128i lowBytes;        // 16: the lowest luma and chroma sample
    __m128i lumaHighBytes;   // 235
    __m128i chromaHighBytes; // 240
    __m128i lumaOffset;
    __m128i chromaOffset;
    TableTerm luma;       // 1.164 * 64 = 74.496
    TableTerm blueFromU;  // 2.018 * 64 = 129.152
    TableTerm greenFromU; // -0.391 * 64 = -25.024
    TableTerm greenFromV; // -0.813 * 64 = -52.032
    TableTerm redFromV;   // 1.596 * 64 = 102.144
};

KERNEL_INLINE TableConversion MakeTableConversion()
{
    TableConversion k;
    k.lowBytes = _mm_set1_epi8(16);
    k.lumaHighBytes = _mm_set1_epi8(static_cast<char>(235));
    k.chromaHighBytes = _mm_set1_epi8(static_cast<char>(240));
    k.lumaOffset = _mm_set1_epi16(16);
    k.chromaOffset = _mm_set1_epi16(128);
    k.luma = MakeTableTerm(74, 16253);
    k.blueFromU = MakeTableTerm(129, 4981);
    k.greenFromU = MakeTableTerm(-26, 31982);
    k.greenFromV = MakeTableTerm(-53, 31719);
    k.redFromV = MakeTableTerm(102, 4719);
    return k;
}

// The sample ranges the tables cover, on bytes.
KERNEL_INLINE __m128i ClampLumaBytes(const TableConversion& k, __m128i bytes)
{
    return _mm_min_epu8(_mm_max_epu8(bytes, k.lowBytes), k.lumaHighBytes);
}

KERNEL_INLINE __m128i ClampChromaBytes(const TableConversion& k, __m128i bytes)
{
    return _mm_min_epu8(_mm_max_epu8(bytes, k.lowBytes), k.chromaHighBytes);
}

// Blue, green and red sums in 1/64 units of eight pixels.
struct TableSums {
    __m128i blue;
    __m128i green;
    __m128i red;
};

// Eight pixels from clamped samples in 16-bit lanes, the chroma of each pixel in its lane.
KERNEL_INLINE TableSums TableConvertLanes(const TableConversion& k, __m128i y, __m128i u, __m128i v)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i yc = _mm_sub_epi16(y, k.lumaOffset);
    const __m128i uc = _mm_sub_epi16(u, k.chromaOffset);
    const __m128i vc = _mm_sub_epi16(v, k.chromaOffset);
    const __m128i uNegative = _mm_srai_epi16(uc, 15);
    const __m128i vNegative = _mm_srai_epi16(vc, 15);
    const __m128i uPositive = _mm_cmpgt_epi16(uc, zero);
    const __m128i vPositive = _mm_cmpgt_epi16(vc, zero);

    const __m128i luma = TableValue(yc, k.luma, zero);
    TableSums sums;
    sums.blue = _mm_add_epi16(luma, TableValue(uc, k.blueFromU, uNegative));
    sums.green = _mm_add_epi16(
        luma, _mm_add_epi16(TableValue(uc, k.greenFromU, uPositive), TableValue(vc, k.greenFromV, vPositive)));
    sums.red = _mm_add_epi16(luma, TableValue(vc, k.redFromV, vNegative));
    return sums;
}

// The chroma terms of eight pairs in 1/64 units, from clamped samples in 16-bit lanes, one
// pair a lane: what the table conversion adds to the luma of both pixels of the pair.
struct TableChromaTerms {
    __m128i blue;
    __m128i green;
    __m128i red;
};

KERNEL_INLINE TableChromaTerms TableChromaOfPairs(const TableConversion& k, __m128i u, __m128i v)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i uc = _mm_sub_epi16(u, k.chromaOffset);
    const __m128i vc = _mm_sub_epi16(v, k.chromaOffset);
    TableChromaTerms terms;
    terms.blue = TableValue(uc, k.blueFromU, _mm_srai_epi16(uc, 15));
    terms.green = _mm_add_epi16(TableValue(uc, k.greenFromU, _mm_cmpgt_epi16(uc, zero)),
                                TableValue(vc, k.greenFromV, _mm_cmpgt_epi16(vc, zero)));
    terms.red = TableValue(vc, k.redFromV, _mm_srai_epi16(vc, 15));
    return terms;
}

// The luma term of eight pixels, from clamped samples in 16-bit lanes.
KERNEL_INLINE __m128i TableLumaOfPixels(const TableConversion& k, __m128i y)
{
    return TableValue(_mm_sub_epi16(y, k.lumaOffset), k.luma, _mm_setzero_si128());
}

// The sums of eight pixels: their luma terms plus the chroma terms of their pairs, pair p of
// the terms' lanes feeding pixels 2p and 2p + 1 (Half 0: pairs 0 to 3; Half 1: pairs 4 to 7).
template <int Half>
KERNEL_INLINE TableSums AddChromaToPixels(__m128i luma, const TableChromaTerms& terms)
{
    const auto spread = [](__m128i pairs) {
        return Half == 0 ? _mm_unpacklo_epi16(pairs, pairs) : _mm_unpackhi_epi16(pairs, pairs);
    };
    TableSums sums;
    sums.blue = _mm_add_epi16(luma, spread(terms.blue));
    sums.green = _mm_add_epi16(luma, spread(terms.green));
    sums.red = _mm_add_epi16(luma, spread(terms.red));
    return sums;
}

// The sums of eight pixels from clamped samples in 16-bit lanes: the luma of each pixel, and
// the U and V of their four pairs interleaved, U0 V0 U1 V1 ...; each chroma term computed once
// a pair, beside its partner of the same sign of factor, then spread to both pixels.
KERNEL_INLINE TableSums TableConvertPairLanes(const TableConversion& k, __m128i y, __m128i uv)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i c = _mm_sub_epi16(uv, k.chromaOffset);
    const TableTerm blueAndRed = {_mm_unpacklo_epi16(k.blueFromU.whole, k.redFromV.whole),
                                  _mm_unpacklo_epi16(k.blueFromU.fraction, k.redFromV.fraction)};
    const TableTerm greens = {_mm_unpacklo_epi16(k.greenFromU.whole, k.greenFromV.whole),
                              _mm_unpacklo_epi16(k.greenFromU.fraction, k.greenFromV.fraction)};
    const __m128i blueRed = TableValue(c, blueAndRed, _mm_srai_epi16(c, 15));
    const __m128i green = TableValue(c, greens, _mm_cmpgt_epi16(c, zero));
    const __m128i firstOfPair = _mm_setr_epi8(0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13);
    const __m128i secondOfPair = _mm_setr_epi8(2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15);
    const __m128i swapInPair = _mm_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13);

    // The centred luma is below 256, so PMADDUBSW forms its whole product from the low byte
    // of each lane: the same words as a multiplication, which the compiler leaves as it is.
    const __m128i yc = _mm_sub_epi16(y, k.lumaOffset);
    const __m128i luma = _mm_add_epi16(_mm_maddubs_epi16(yc, k.luma.whole), _mm_mulhrs_epi16(yc, k.luma.fraction));
    TableSums sums;
    sums.blue = _mm_add_epi16(luma, _mm_shuffle_epi8(blueRed, firstOfPair));
    sums.green = _mm_add_epi16(luma, _mm_add_epi16(green, _mm_shuffle_epi8(green, swapInPair)));
    sums.red = _mm_add_epi16(luma, _mm_shuffle_epi8(blueRed, secondOfPair));
    return sums;
}

// The clip table's bytes of two sets of eight sums, first then second.
KERNEL_INLINE __m128i ClipTableSums(__m128i first, __m128i second)
{
    return _mm_packus_epi16(_mm_srai_epi16(first, 6), _mm_srai_epi16(second, 6));
}

// The same table terms with one rounding product each, for kernels that form the chroma
// terms once per pixel pair: a luma term is PMULHRSW(100 * Y, 24411) - 1192 on Y clamped to
// 16 .. 235; a chroma term is PMULHRSW(k * c, f) plus one where the product is negative, c
// being the clamped and centred sample and k * c formed by PMADDUBSW from signed c bytes.
// The luma terms' -1192 is added to the chroma sums, once for every pixel sharing them.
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
KERNEL_INLINE TableSums PairTableChroma(const PairTableConversion& k, __m128i uBytes, __m128i vBytes)
{
    const __m128i uv = _mm_min_epu8(_mm_max_epu8(_mm_unpacklo_epi8(uBytes, vBytes), k.lowBytes),
                                    k.chromaHighBytes);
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
