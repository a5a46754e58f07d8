// SSSE3 point sampling at half width, at half height or full, writing the scalar kernels'
// bytes: each table term is computed exactly as whole * c + PMULHRSW(c, fraction), plus one
// where the product is negative, c being the clamped and centred sample.
#include <tmmintrin.h>

#include "kernels/yuv/Yuy2ToRgb32.h"
#include "kernels/yuv/YuvToRgb.h"
#include "kernels/yuv/Yuy2ToRgbScalar.h"

namespace {

enum { RGB32_BYTES = 4, PAIRS_PER_GROUP = 4 };

// One table lane: its factor in 1/64 units split into whole + fraction / 32768, fraction >= 0.
struct TableTerm {
    __m128i whole;
    __m128i fraction;
};

KERNEL_INLINE TableTerm MakeTerm(int whole, int fraction)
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

struct DropConstants {
    __m128i sampleShuffle;
    __m128i low;
    __m128i lumaAndChromaHigh;
    __m128i chromaHigh;
    __m128i lumaOffset;
    __m128i chromaOffset;
    TableTerm luma;       // 1.164 * 64 = 74.496
    TableTerm blueFromU;  // 2.018 * 64 = 129.152
    TableTerm greenFromU; // -0.391 * 64 = -25.024
    TableTerm greenFromV; // -0.813 * 64 = -52.032
    TableTerm redFromV;   // 1.596 * 64 = 102.144
};

KERNEL_INLINE DropConstants MakeConstants()
{
    DropConstants k;
    // Of two 8-byte blocks: the Y of each block's first and middle pixel, then its U and its
    // V, each twice.
    k.sampleShuffle = _mm_setr_epi8(0, 4, 8, 12, 1, 1, 9, 9, 3, 3, 11, 11, -1, -1, -1, -1);
    k.low = _mm_set1_epi8(16);
    k.lumaAndChromaHigh = _mm_setr_epi8(static_cast<char>(235), static_cast<char>(235), static_cast<char>(235),
                                        static_cast<char>(235), static_cast<char>(235), static_cast<char>(235),
                                        static_cast<char>(235), static_cast<char>(235), static_cast<char>(240),
                                        static_cast<char>(240), static_cast<char>(240), static_cast<char>(240),
                                        static_cast<char>(240), static_cast<char>(240), static_cast<char>(240),
                                        static_cast<char>(240));
    k.chromaHigh = _mm_set1_epi8(static_cast<char>(240));
    k.lumaOffset = _mm_set1_epi16(16);
    k.chromaOffset = _mm_set1_epi16(128);
    k.luma = MakeTerm(74, 16253);
    k.blueFromU = MakeTerm(129, 4981);
    k.greenFromU = MakeTerm(-26, 31982);
    k.greenFromV = MakeTerm(-53, 31719);
    k.redFromV = MakeTerm(102, 4719);
    return k;
}

// Eight pixels of the four 8-byte blocks at in.
KERNEL_INLINE void ConvertGroup(const DropConstants& k, const BYTE* in, BYTE* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), k.sampleShuffle);
    const __m128i second =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16)), k.sampleShuffle);
    __m128i lumaAndU = _mm_unpacklo_epi32(first, second);
    __m128i v = _mm_unpackhi_epi32(first, second);
    lumaAndU = _mm_min_epu8(_mm_max_epu8(lumaAndU, k.low), k.lumaAndChromaHigh);
    v = _mm_min_epu8(_mm_max_epu8(v, k.low), k.chromaHigh);

    const __m128i yc = _mm_sub_epi16(_mm_unpacklo_epi8(lumaAndU, zero), k.lumaOffset);
    const __m128i uc = _mm_sub_epi16(_mm_unpackhi_epi8(lumaAndU, zero), k.chromaOffset);
    const __m128i vc = _mm_sub_epi16(_mm_unpacklo_epi8(v, zero), k.chromaOffset);
    const __m128i uNegative = _mm_srai_epi16(uc, 15);
    const __m128i vNegative = _mm_srai_epi16(vc, 15);
    const __m128i uPositive = _mm_cmpgt_epi16(uc, zero);
    const __m128i vPositive = _mm_cmpgt_epi16(vc, zero);

    const __m128i luma = TableValue(yc, k.luma, zero);
    const __m128i blue = _mm_add_epi16(luma, TableValue(uc, k.blueFromU, uNegative));
    const __m128i green = _mm_add_epi16(
        luma, _mm_add_epi16(TableValue(uc, k.greenFromU, uPositive), TableValue(vc, k.greenFromV, vPositive)));
    const __m128i red = _mm_add_epi16(luma, TableValue(vc, k.redFromV, vNegative));

    const __m128i blueBytes = _mm_packus_epi16(_mm_srai_epi16(blue, 6), zero);
    const __m128i greenBytes = _mm_packus_epi16(_mm_srai_epi16(green, 6), zero);
    const __m128i redBytes = _mm_packus_epi16(_mm_srai_epi16(red, 6), zero);
    const __m128i blueGreen = _mm_unpacklo_epi8(blueBytes, greenBytes);
    const __m128i redZero = _mm_unpacklo_epi8(redBytes, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(blueGreen, redZero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(blueGreen, redZero));
}

// Point sampling of 2 x Vf blocks.
template <int Vf>
void HalfWidthPointSampling(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    enum { HF = 2, BLOCK_BYTES = 4 * HF };
    const BlockMap map = MapYuy2Blocks<HF, Vf>(src, srcPitch, dst, width, height, dstPitch, RGB32_BYTES, NO_FIELD_RULE);
    const DropConstants k = MakeConstants();
    const int pairs = map.width / 2;
    const int groupPairs = pairs - pairs % PAIRS_PER_GROUP;
    for (int r = 0; r < map.rows; ++r) {
        const BYTE* in = map.BlockRow(r, 0, Vf);
        BYTE* out = map.OutRow(r);
        int j = 0;
        for (; j < groupPairs; j += PAIRS_PER_GROUP)
            ConvertGroup(k, in + BLOCK_BYTES * j, out + 2 * RGB32_BYTES * j);
        for (; j < pairs; ++j)
            StoreTablePair<Rgb32Pixel>(out + 2 * RGB32_BYTES * j, PointSample<HF>(in + BLOCK_BYTES * j));
    }
}

} // namespace

SCALE_KERNEL(Yuy2ToRgb32_Half_Drop_SSSE3)
{
    HalfWidthPointSampling<2>(src, srcPitch, dst, width, height, dstPitch);
}

SCALE_KERNEL(Yuy2ToRgb32_HalfH_Drop_SSSE3)
{
    HalfWidthPointSampling<1>(src, srcPitch, dst, width, height, dstPitch);
}
