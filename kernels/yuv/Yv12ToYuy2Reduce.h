// The 128-bit YV12-to-YUY2 reductions, shared by the SSE2 and SSSE3 files: each pair of
// converted rows in groups of 16 pixels, the chroma of a group formed once for both rows
// that share it. A `Sums` policy gives the Hf x Vf block sums of 8 neighbouring values in
// words (at most 64 x 255, so they neither wrap nor saturate) and spreads 8 U bytes and 8 V
// bytes into UV pairs; the sums are truncated like the scalar ones, and 1 x 2 takes byte means.
#ifndef NEMBRILL_KERNELS_YUV_YV12TOYUY2REDUCE_H
#define NEMBRILL_KERNELS_YUV_YV12TOYUY2REDUCE_H

#include "kernels/KernelSimd128.h"
#include "kernels/yuv/Yv12ToYuy2.h"
#include "kernels/yuv/Yv12Walk.h"

namespace {

enum { REDUCE_GROUP = 16, REDUCE_VECTOR_BYTES = 16 };

// (a + b) >> 1 of each byte: the rounded-up mean less the carry-out of the low bits.
KERNEL_INLINE __m128i TwoRowMeans(__m128i a, __m128i b)
{
    const __m128i oddSums = _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1));
    return _mm_sub_epi8(_mm_avg_epu8(a, b), oddSums);
}

// 8 bytes at first, then 8 bytes at second.
KERNEL_INLINE __m128i EightAndEight(const BYTE* first, const BYTE* second)
{
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second)));
}

// The truncated block means of 8 values from first, then 8 from second, as bytes.
template <class Sums, int Hf, int Vf>
KERNEL_INLINE __m128i BlockMeans8And8(const BYTE* first, const BYTE* second, ptrdiff_t pitch)
{
    constexpr int kShift = Log2(Hf * Vf);
    return _mm_packus_epi16(_mm_srli_epi16(Sums::template Sums8<Hf, Vf>(first, pitch), kShift),
                            _mm_srli_epi16(Sums::template Sums8<Hf, Vf>(second, pitch), kShift));
}

// The 16 luma bytes of a group from its first luma row.
template <class Sums, int Hf, int Vf>
KERNEL_INLINE __m128i LumaMeans16(const BYTE* luma, ptrdiff_t pitch)
{
    if constexpr (Hf == 1)
        return TwoRowMeans(Sums::LoadUnaligned(luma), Sums::LoadUnaligned(luma + pitch));
    else
        return BlockMeans8And8<Sums, Hf, Vf>(luma, luma + 8 * Hf, pitch);
}

// The 8 UV pairs of a group from its first chroma rows.
template <class Sums, int Hf, int Vf>
KERNEL_INLINE __m128i ChromaMeans8(const BYTE* u, const BYTE* v, ptrdiff_t pitch)
{
    if constexpr (Hf == 1)
        return Sums::SpreadUv(TwoRowMeans(EightAndEight(u, v), EightAndEight(u + pitch, v + pitch)));
    else
        return Sums::SpreadUv(BlockMeans8And8<Sums, Hf, Vf>(u, v, pitch));
}

// The group of 16 pixels from pixel first of both converted rows of a pair.
template <class Sums, int Hf, int Vf>
KERNEL_INLINE void ReduceGroupOfRowPair(const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out, ptrdiff_t lumaPitch,
                                        ptrdiff_t chromaPitch, ptrdiff_t lumaStep, ptrdiff_t dstStep, int first)
{
    const ptrdiff_t chromaAt = Hf * first / 2;
    const __m128i chroma = ChromaMeans8<Sums, Hf, Vf>(u + chromaAt, v + chromaAt, chromaPitch);
    for (int row = 0; row < 2; ++row) {
        const __m128i lumaBytes = LumaMeans16<Sums, Hf, Vf>(luma + lumaStep * row + Hf * first, lumaPitch);
        BYTE* at = out + dstStep * row + YUY2_BYTES * first;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_unpacklo_epi8(lumaBytes, chroma));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + REDUCE_VECTOR_BYTES), _mm_unpackhi_epi8(lumaBytes, chroma));
    }
}

// Rows of at least one group end in a group that ends at the last macropixel, overlapping
// the one before it; narrower rows are reduced by the scalar sums alone.
template <class Sums, int Hf, int Vf>
void ReduceYv12Wide(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    static_assert(Hf > 1 || Vf == 2, "a horizontal factor of 1 is only reduced over two rows");
    const Yv12Walk walk = WalkYv12(src, srcPitch, dst, width, height, dstPitch, Hf, Vf, YUY2_BYTES);
    const ptrdiff_t lumaPitch = walk.lumaPitch;
    const ptrdiff_t chromaPitch = walk.chromaPitch;
    const ptrdiff_t lumaStep = walk.lumaStep;
    const ptrdiff_t dstStep = walk.dstStep;
    const int groups = width / REDUCE_GROUP;
    const int pairs = width / 2;
    const int lastGroup = 2 * pairs - REDUCE_GROUP;
    WalkYv12RowPairs(walk, [=](const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out) {
        if (groups == 0) {
            for (int row = 0; row < 2; ++row)
                ReduceYv12Pairs<Hf, Vf>(luma + lumaStep * row, u, v, out + dstStep * row, lumaPitch, chromaPitch, 0,
                                        pairs);
            return;
        }
        for (int g = 0; g < groups; ++g)
            ReduceGroupOfRowPair<Sums, Hf, Vf>(luma, u, v, out, lumaPitch, chromaPitch, lumaStep, dstStep,
                                               REDUCE_GROUP * g);
        if (lastGroup > REDUCE_GROUP * (groups - 1))
            ReduceGroupOfRowPair<Sums, Hf, Vf>(luma, u, v, out, lumaPitch, chromaPitch, lumaStep, dstStep, lastGroup);
    });
}

} // namespace

// Yv12ToYuy2_<mode><suffix>: the reduction of the mode with the block sums of Sums.
#define DEFINE_YV12_YUY2_REDUCTION(mode, modeName, hf, vf, suffix, Sums)                                   \
    SCALE_KERNEL(Yv12ToYuy2_##modeName##suffix)                                                           \
    {                                                                                                     \
        ReduceYv12Wide<Sums, hf, vf>(src, srcPitch, dst, width, height, dstPitch);                         \
    }

#endif
