// SSSE3 box averages of every reducing mode, writing the scalar kernels' bytes: exact sums of
// each block in 16-bit lanes, truncated, then the exact table conversion, sixteen pixels a
// group; the pairs after the last group by the scalar walk.
#include "kernels/yuv/TableConvertSsse3.h"
#include "kernels/yuv/YuvToRgbSse2.h"
#include "kernels/yuv/Yuy2ToRgb24.h"
#include "kernels/yuv/Yuy2ToRgbScalar.h"

namespace {

enum { GROUP_PIXELS = 16, HALF_GROUP_PIXELS = 8, RGB24_BYTES = 3 };

// The block sums of eight destination pixels in 16-bit lanes: the luma of each pixel, and the
// U and V of their four pairs interleaved.
struct BoxSamples {
    __m128i luma;
    __m128i chroma;
};

// term(row vector at p) summed over the Rows rows read, step bytes apart.
template <int Rows, class Term>
KERNEL_INLINE __m128i SumRows(const BYTE* p, ptrdiff_t step, Term term)
{
    __m128i sum = term(Ssse3Tier::LoadUnaligned(p));
    for (int r = 1; r < Rows; ++r)
        sum = _mm_add_epi16(sum, term(Ssse3Tier::LoadUnaligned(p + step * r)));
    return sum;
}

// The sums of the byte pairs that order puts side by side, as words.
KERNEL_INLINE __m128i PairSums(__m128i bytes, __m128i order)
{
    return _mm_maddubs_epi16(_mm_shuffle_epi8(bytes, order), _mm_set1_epi8(1));
}

// The 32-bit lanes of a and b that Pattern picks: two of each, a's first.
template <int Pattern>
KERNEL_INLINE __m128i PickLanes(__m128i a, __m128i b)
{
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), Pattern));
}

// The sums of the four pairs of Hf-wide blocks at p over the rows read.
template <int Hf, int Rows>
KERNEL_INLINE BoxSamples SumBlocks(const BYTE* p, ptrdiff_t step)
{
    BoxSamples sums;
    if constexpr (Hf == 1) {
        const __m128i lumaMask = _mm_set1_epi16(0x00FF);
        sums.luma = SumRows<Rows>(p, step, [lumaMask](__m128i v) { return _mm_and_si128(v, lumaMask); });
        sums.chroma = SumRows<Rows>(p, step, [](__m128i v) { return _mm_srli_epi16(v, 8); });
    } else if constexpr (Hf == 2) {
        // A vector holds two blocks: both pixels of each, then U V of each.
        const __m128i order = _mm_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, 1, 5, 3, 7, 9, 13, 11, 15);
        const auto term = [order](__m128i v) { return PairSums(v, order); };
        const __m128i pairs01 = SumRows<Rows>(p, step, term);
        const __m128i pairs23 = SumRows<Rows>(p + 16, step, term);
        sums.luma = _mm_unpacklo_epi64(pairs01, pairs23);
        sums.chroma = _mm_unpackhi_epi64(pairs01, pairs23);
    } else {
        static_assert(Hf == 4 || Hf == 8, "blocks of 1, 2, 4 or 8 pairs");
        // Of a vector's four source pairs: four luma sums of two pixels, two of U, two of V.
        const __m128i order = _mm_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, 1, 5, 9, 13, 3, 7, 11, 15);
        const auto term = [order](__m128i v) { return PairSums(v, order); };
        __m128i vectors[Hf];
        for (int i = 0; i < Hf; ++i)
            vectors[i] = SumRows<Rows>(p + 16 * i, step, term);
        // Both pixels' luma, then U and V, of pairs 0 and 1 and of pairs 2 and 3.
        __m128i pairs[2];
        if constexpr (Hf == 4) {
            for (int i = 0; i < 2; ++i)
                pairs[i] = _mm_hadd_epi16(vectors[2 * i], vectors[2 * i + 1]);
        } else {
            // A vector per pixel; its halves of luma side by side with the other pixel's, then
            // the U and the V of both.
            const __m128i halvesAndChroma = _mm_setr_epi8(0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
            __m128i pixels[4];
            for (int i = 0; i < 4; ++i)
                pixels[i] = _mm_shuffle_epi8(_mm_hadd_epi16(vectors[2 * i], vectors[2 * i + 1]), halvesAndChroma);
            for (int i = 0; i < 2; ++i)
                pairs[i] = _mm_hadd_epi16(pixels[2 * i], pixels[2 * i + 1]);
        }
        sums.luma = PickLanes<_MM_SHUFFLE(2, 0, 2, 0)>(pairs[0], pairs[1]);
        sums.chroma = PickLanes<_MM_SHUFFLE(3, 1, 3, 1)>(pairs[0], pairs[1]);
    }
    return sums;
}

// The table sums of the sixteen pixels of two sets of block sums: the means, the sums shifted
// right by Shift, are bytes, a pixel's luma in the low byte of its lane as in YUY2.
template <int Shift>
KERNEL_INLINE void ConvertMeans(const PairTableConversion& k, const BoxSamples& first, const BoxSamples& second,
                                TableSums (&pixels)[2])
{
    const TableSums chroma = PairTableChromaOfInterleaved(
        k, _mm_packus_epi16(_mm_srli_epi16(first.chroma, Shift), _mm_srli_epi16(second.chroma, Shift)));
    pixels[0] = AddPairChromaToPixels<0>(PairTableLuma(k, _mm_srli_epi16(first.luma, Shift)).even, chroma);
    pixels[1] = AddPairChromaToPixels<1>(PairTableLuma(k, _mm_srli_epi16(second.luma, Shift)).even, chroma);
}

// The sums in whole levels, shifted by multiplications as ClipPairTableSums; the unsigned
// saturation of the pack that follows is the clip table.
KERNEL_INLINE SseRgb ShiftedTableSums(const PairTableConversion& k, const TableSums& sums)
{
    return {_mm_mulhi_epi16(sums.blue, k.shiftBy6), _mm_mulhi_epi16(sums.green, k.shiftBy6),
            _mm_mulhi_epi16(sums.red, k.shiftBy6)};
}

template <int Hf, int Vf, int Rows>
KERNEL_INLINE void BoxGroupsSsse3(const BlockMap& map)
{
    constexpr int kShift = Log2(Hf * Rows);
    constexpr int kHalfGroupBytes = HALF_GROUP_PIXELS * Hf * YUY2_PIXEL_BYTES;
    const PairTableConversion k = MakePairTableConversion();
    const int groups = map.width > 0 ? map.width / GROUP_PIXELS : 0;
    const ptrdiff_t step = map.walk.step * map.blockRows.step;
    for (int r = 0; r < map.rows; ++r) {
        const BYTE* in = map.BlockRow(r, 0, Vf);
        BYTE* out = map.OutRow(r);
        for (int g = 0; g < groups; ++g) {
            const BYTE* group = in + 2 * kHalfGroupBytes * g;
            TableSums pixels[2];
            ConvertMeans<kShift>(k, SumBlocks<Hf, Rows>(group, step), SumBlocks<Hf, Rows>(group + kHalfGroupBytes, step),
                                 pixels);
            __m128i bgr[3];
            SsePackRgb24<Ssse3Tier>(ShiftedTableSums(k, pixels[0]), ShiftedTableSums(k, pixels[1]), bgr);
            for (int i = 0; i < 3; ++i)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + RGB24_BYTES * GROUP_PIXELS * g) + i, bgr[i]);
        }
    }
    FinishColumns(map, groups * GROUP_PIXELS, [](const BlockMap& rest) {
        Yuy2BoxAveragePairs<Rgb24Pixel, Hf, Vf>(rest);
    });
}

// Box averages of Hf x Vf blocks under the scalar kernels' field rule.
template <int Hf, int Vf>
void Yuy2ToRgb24BoxSsse3(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    const BlockMap map = MapYuy2Blocks<Hf, Vf>(src, srcPitch, dst, width, height, dstPitch, RGB24_BYTES,
                                               ScalarFieldDivisor(Hf, Vf));
    if (map.blockRows.count == Vf)
        BoxGroupsSsse3<Hf, Vf, Vf>(map);
    else
        BoxGroupsSsse3<Hf, Vf, (Vf > 1 ? Vf / 2 : 1)>(map);
}

} // namespace

#define YUY2_TO_RGB24_BOX_SSSE3_KERNEL(mode, modeName, h, v, unused)                   \
    SCALE_KERNEL(Yuy2ToRgb24_##modeName##_SSSE3)                                       \
    {                                                                                  \
        Yuy2ToRgb24BoxSsse3<h, v>(src, srcPitch, dst, width, height, dstPitch);        \
    }

KERNEL_MODES_1_TO_7(YUY2_TO_RGB24_BOX_SSSE3_KERNEL, )
