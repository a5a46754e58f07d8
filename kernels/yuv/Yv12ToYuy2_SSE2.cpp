// The SSE2 tier of YV12 to YUY2: the interleave, and the reductions in groups of 16 pixels
// whose block sums are formed in words (at most 64 x 255) and truncated like the scalar ones
// (1 x 2 by byte means); the macropixels after the groups by the scalar reduction.
#include "kernels/yuv/Yv12ToYuy2Wide.h"

SCALE_KERNEL(Yv12ToYuy2_1x1_SSE2)
{
    InterleaveYv12Wide<Sse2Tier>(src, srcPitch, dst, width, height, dstPitch);
}

namespace {

enum { REDUCE_GROUP = 16 };

// The words of 8 bytes at p.
KERNEL_INLINE __m128i LoadEightAsWords(const BYTE* p)
{
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}

// The Hf x Vf block sums of 8 samples in a row from column 0 of rows pitch apart, as words.
template <int Hf, int Vf>
KERNEL_INLINE __m128i BlockSums8(const BYTE* rows, ptrdiff_t pitch)
{
    constexpr int kVectors = Hf == 1 ? 1 : Hf / 2; // 16 bytes per vector pair, 8 for Hf = 1
    __m128i words[2 * kVectors];
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < 2 * kVectors; ++i)
        words[i] = zero;
    for (int r = 0; r < Vf; ++r) {
        const BYTE* row = rows + pitch * r;
        if (Hf == 1) {
            words[0] = _mm_add_epi16(words[0], LoadEightAsWords(row));
            continue;
        }
        for (int i = 0; i < kVectors; ++i) {
            const __m128i bytes = Sse2Tier::LoadUnaligned(row + WIDE_VECTOR_BYTES * i);
            words[2 * i] = _mm_add_epi16(words[2 * i], _mm_unpacklo_epi8(bytes, zero));
            words[2 * i + 1] = _mm_add_epi16(words[2 * i + 1], _mm_unpackhi_epi8(bytes, zero));
        }
    }
    // Each level sums adjacent words, halving the vectors until Hf columns make one word.
    for (int count = 2 * kVectors; count > 1 && Hf > 1; count /= 2)
        for (int i = 0; i < count / 2; ++i)
            words[i] = Sse2Tier::PairSums(words[2 * i], words[2 * i + 1]);
    return words[0];
}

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

template <int Hf, int Vf>
void ReduceWide(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    constexpr int kShift = Log2(Hf * Vf);
    const Yv12Walk walk = WalkYv12(src, srcPitch, dst, width, height, dstPitch, Hf, Vf, YUY2_BYTES);
    const ptrdiff_t lumaPitch = walk.lumaPitch;
    const ptrdiff_t chromaPitch = walk.chromaPitch;
    const int groups = width / REDUCE_GROUP;
    const int pairs = width / 2;
    WalkYv12Rows(walk, [=](const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out) {
        for (int g = 0; g < groups; ++g) {
            const BYTE* lumaAt = luma + Hf * REDUCE_GROUP * g;
            const ptrdiff_t chromaAt = Hf * REDUCE_GROUP / 2 * g;
            __m128i lumaBytes, uvBytes;
            if constexpr (Hf == 1 && Vf == 2) {
                lumaBytes = TwoRowMeans(Sse2Tier::LoadUnaligned(lumaAt), Sse2Tier::LoadUnaligned(lumaAt + lumaPitch));
                uvBytes = TwoRowMeans(EightAndEight(u + chromaAt, v + chromaAt),
                                      EightAndEight(u + chromaAt + chromaPitch, v + chromaAt + chromaPitch));
            } else {
                lumaBytes = _mm_packus_epi16(_mm_srli_epi16(BlockSums8<Hf, Vf>(lumaAt, lumaPitch), kShift),
                                             _mm_srli_epi16(BlockSums8<Hf, Vf>(lumaAt + 8 * Hf, lumaPitch), kShift));
                uvBytes = _mm_packus_epi16(_mm_srli_epi16(BlockSums8<Hf, Vf>(u + chromaAt, chromaPitch), kShift),
                                           _mm_srli_epi16(BlockSums8<Hf, Vf>(v + chromaAt, chromaPitch), kShift));
            }
            const __m128i chroma = _mm_unpacklo_epi8(uvBytes, _mm_srli_si128(uvBytes, 8));
            BYTE* at = out + REDUCE_GROUP * YUY2_BYTES * g;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_unpacklo_epi8(lumaBytes, chroma));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at + WIDE_VECTOR_BYTES), _mm_unpackhi_epi8(lumaBytes, chroma));
        }
        ReduceYv12Pairs<Hf, Vf>(luma, u, v, out, lumaPitch, chromaPitch, groups * REDUCE_GROUP / 2, pairs);
    });
}

} // namespace

#define DEFINE_REDUCTION_SSE2_(mode, modeName, hf, vf, unused)                                             \
    SCALE_KERNEL(Yv12ToYuy2_##modeName##_SSE2)                                                            \
    {                                                                                                     \
        ReduceWide<hf, vf>(src, srcPitch, dst, width, height, dstPitch);                                  \
    }

KERNEL_MODES_1_TO_7(DEFINE_REDUCTION_SSE2_, )
