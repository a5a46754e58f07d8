// SSSE3 point sampling of YUY2 blocks, writing the scalar kernels' bytes through the exact
// table conversion, over a destination `Writer`:
//   typedef ... Pixel;   // the scalar pixel of Yuy2ToRgbScalar.h, for rows under one group
//   static void StoreSixteen(BYTE* out, const TableSums& first, const TableSums& second);
// The sampled pairs of four blocks are gathered into one YUY2 vector; two such vectors are
// converted as the sixteen pixels of a plain row.
#ifndef NEMBRILL_KERNELS_YUV_YUY2POINTSAMPLINGSSSE3_H
#define NEMBRILL_KERNELS_YUV_YUY2POINTSAMPLINGSSSE3_H

#include "kernels/yuv/TableConvertSsse3.h"
#include "kernels/yuv/YuvToRgb.h"
#include "kernels/yuv/Yuy2ToRgbScalar.h"

namespace {

enum { SAMPLED_PAIRS_PER_GATHER = 4, SAMPLED_PAIRS_PER_GROUP = 8 };

struct PointSamplingConstants {
    PairTableConversion table;
    __m128i chromaBytes; // U and V of the four pairs, interleaved, in the low half
};

KERNEL_INLINE PointSamplingConstants MakePointSamplingConstants()
{
    PointSamplingConstants k;
    k.table = MakePairTableConversion();
    k.chromaBytes = _mm_setr_epi8(1, 3, 5, 7, 9, 11, 13, 15, -1, -1, -1, -1, -1, -1, -1, -1);
    return k;
}

KERNEL_INLINE __m128i LoadBytes(const BYTE* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The four sampled pairs of the Hf-wide blocks at in, as YUY2 pairs (Y0 U Y1 V): the Y of
// each block's first and middle pixel and the chroma of its first pair.
template <int Hf>
KERNEL_INLINE __m128i GatherSampledPairs(const BYTE* in)
{
    if constexpr (Hf == 1) {
        return LoadBytes(in);
    } else if constexpr (Hf == 2) {
        const __m128i sample = _mm_setr_epi8(0, 1, 4, 3, 8, 9, 12, 11, -1, -1, -1, -1, -1, -1, -1, -1);
        return _mm_unpacklo_epi64(_mm_shuffle_epi8(LoadBytes(in), sample),
                                  _mm_shuffle_epi8(LoadBytes(in + 16), sample));
    } else if constexpr (Hf == 4) {
        const __m128i sample = _mm_setr_epi8(0, 1, 8, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
        const __m128i pairs01 = _mm_unpacklo_epi32(_mm_shuffle_epi8(LoadBytes(in), sample),
                                                   _mm_shuffle_epi8(LoadBytes(in + 16), sample));
        const __m128i pairs23 = _mm_unpacklo_epi32(_mm_shuffle_epi8(LoadBytes(in + 32), sample),
                                                   _mm_shuffle_epi8(LoadBytes(in + 48), sample));
        return _mm_unpacklo_epi64(pairs01, pairs23);
    } else {
        static_assert(Hf == 8, "blocks 1, 2, 4 or 8 pixels wide");
        // A block's first pair and its middle pixel interleaved: Y0 Y1 U . . . V at 0 to 6.
        const __m128i sample = _mm_setr_epi8(0, 2, 1, 6, 8, 10, 9, 14, -1, -1, -1, -1, -1, -1, -1, -1);
        __m128i interleaved[SAMPLED_PAIRS_PER_GATHER];
        for (int k = 0; k < SAMPLED_PAIRS_PER_GATHER; ++k)
            interleaved[k] = _mm_unpacklo_epi8(LoadBytes(in + 32 * k), LoadBytes(in + 32 * k + 16));
        return _mm_unpacklo_epi64(_mm_shuffle_epi8(_mm_unpacklo_epi64(interleaved[0], interleaved[1]), sample),
                                  _mm_shuffle_epi8(_mm_unpacklo_epi64(interleaved[2], interleaved[3]), sample));
    }
}

// The table conversion of the sixteen pixels of eight YUY2 pairs, four in each vector: the
// luma bytes sit at the even bytes of YUY2, the chroma sums are formed once a pair; the two
// halves' sums to the writer.
template <class Writer>
KERNEL_INLINE void StoreYuy2Pairs(const PointSamplingConstants& k, __m128i first, __m128i second, BYTE* out)
{
    const TableSums chroma = PairTableChromaOfInterleaved(
        k.table, _mm_unpacklo_epi64(_mm_shuffle_epi8(first, k.chromaBytes), _mm_shuffle_epi8(second, k.chromaBytes)));
    const __m128i firstLuma = PairTableLuma(k.table, first).even;
    const __m128i secondLuma = PairTableLuma(k.table, second).even;
    Writer::StoreSixteen(out, AddPairChromaToPixels<0>(firstLuma, chroma), AddPairChromaToPixels<1>(secondLuma, chroma));
}

// Point sampling of Hf x Vf blocks: eight blocks a group; a row's last group overlaps the one
// before it (both write the same bytes), and rows of fewer pairs go pair by pair.
template <class Writer, int Hf, int Vf>
KERNEL_INLINE void Yuy2PointSamplingSsse3(const BYTE* src, int srcPitch, BYTE* dst, int width, int height,
                                          int dstPitch)
{
    typedef typename Writer::Pixel Pixel;
    constexpr ptrdiff_t BLOCK_BYTES = 4 * Hf, PAIR_BYTES = 2 * Pixel::kBytesPerPixel;
    const BlockMap map = MapYuy2Blocks<Hf, Vf>(src, srcPitch, dst, width, height, dstPitch, Pixel::kBytesPerPixel,
                                               NO_FIELD_RULE);
    const PointSamplingConstants k = MakePointSamplingConstants();
    const int pairs = map.width / 2;
    const auto storeGroup = [&k](const BYTE* in, BYTE* out) {
        StoreYuy2Pairs<Writer>(k, GatherSampledPairs<Hf>(in),
                               GatherSampledPairs<Hf>(in + BLOCK_BYTES * SAMPLED_PAIRS_PER_GATHER), out);
    };
    for (int r = 0; r < map.rows; ++r) {
        const BYTE* in = map.BlockRow(r, 0, Vf);
        BYTE* out = map.OutRow(r);
        if (pairs < SAMPLED_PAIRS_PER_GROUP) {
            for (int j = 0; j < pairs; ++j)
                StoreTablePair<Pixel>(out + PAIR_BYTES * j, PointSample<Hf>(in + BLOCK_BYTES * j));
            continue;
        }
        for (int j = 0; j + SAMPLED_PAIRS_PER_GROUP <= pairs; j += SAMPLED_PAIRS_PER_GROUP)
            storeGroup(in + BLOCK_BYTES * j, out + PAIR_BYTES * j);
        if (pairs % SAMPLED_PAIRS_PER_GROUP != 0) {
            const int last = pairs - SAMPLED_PAIRS_PER_GROUP;
            storeGroup(in + BLOCK_BYTES * last, out + PAIR_BYTES * last);
        }
    }
}

} // namespace

// Entries of the mode lists of engine/KernelTable.h, defining a family's SSSE3
// point-sampling kernel of one mode (Family_Mode_Drop_SSSE3) over Writer.
#define YUY2_TO_RGB_DROP_SSSE3_KERNEL(mode, modeName, h, v, family, Writer)                 \
    SCALE_KERNEL(family##_##modeName##_Drop_SSSE3)                                          \
    {                                                                                       \
        Yuy2PointSamplingSsse3<Writer, h, v>(src, srcPitch, dst, width, height, dstPitch);  \
    }

#endif
