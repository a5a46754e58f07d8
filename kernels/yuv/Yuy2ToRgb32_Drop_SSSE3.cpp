// SSSE3 point sampling at half width, at half height or full, writing the scalar kernels'
// bytes through the exact table conversion.
#include "kernels/yuv/TableConvertSsse3.h"
#include "kernels/yuv/Yuy2ToRgb32.h"
#include "kernels/yuv/YuvToRgb.h"
#include "kernels/yuv/Yuy2ToRgbScalar.h"

namespace {

enum { RGB32_BYTES = 4, PAIRS_PER_GROUP = 4 };

struct DropConstants {
    TableConversion table;
    __m128i sampleShuffle;
    __m128i lumaAndChromaHigh;
};

KERNEL_INLINE DropConstants MakeConstants()
{
    DropConstants k;
    k.table = MakeTableConversion();
    // Of two 8-byte blocks: the Y of each block's first and middle pixel, then its U and its
    // V, each twice.
    k.sampleShuffle = _mm_setr_epi8(0, 4, 8, 12, 1, 1, 9, 9, 3, 3, 11, 11, -1, -1, -1, -1);
    k.lumaAndChromaHigh = _mm_unpacklo_epi64(k.table.lumaHighBytes, k.table.chromaHighBytes);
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
    lumaAndU = _mm_min_epu8(_mm_max_epu8(lumaAndU, k.table.lowBytes), k.lumaAndChromaHigh);
    const __m128i v = ClampChromaBytes(k.table, _mm_unpackhi_epi32(first, second));

    const TableSums sums = TableConvertLanes(k.table, _mm_unpacklo_epi8(lumaAndU, zero),
                                             _mm_unpackhi_epi8(lumaAndU, zero), _mm_unpacklo_epi8(v, zero));
    const __m128i blueBytes = ClipTableSums(sums.blue, zero);
    const __m128i greenBytes = ClipTableSums(sums.green, zero);
    const __m128i redBytes = ClipTableSums(sums.red, zero);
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
