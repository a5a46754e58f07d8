// The SSE2 tier of YV12 to YUY2: the interleave, and the reductions whose block sums are
// formed by widening each byte to a word.
#include "kernels/yuv/Yv12ToYuy2Reduce.h"
#include "kernels/yuv/Yv12ToYuy2Wide.h"

SCALE_KERNEL(Yv12ToYuy2_1x1_SSE2)
{
    InterleaveYv12Wide<Sse2Tier>(src, srcPitch, dst, width, height, dstPitch);
}

namespace {

struct Sse2Sums : Sse2Tier {
    // The Hf x Vf block sums of 8 values in a row from column 0 of rows pitch apart.
    template <int Hf, int Vf>
    static KERNEL_INLINE __m128i Sums8(const BYTE* rows, ptrdiff_t pitch)
    {
        constexpr int kVectors = Hf / 2; // 16 bytes a vector, unpacked into a pair of word vectors
        __m128i words[2 * kVectors];
        const __m128i zero = _mm_setzero_si128();
        for (int i = 0; i < 2 * kVectors; ++i)
            words[i] = zero;
        for (int r = 0; r < Vf; ++r) {
            const BYTE* row = rows + pitch * r;
            for (int i = 0; i < kVectors; ++i) {
                const __m128i bytes = LoadUnaligned(row + REDUCE_VECTOR_BYTES * i);
                words[2 * i] = _mm_add_epi16(words[2 * i], _mm_unpacklo_epi8(bytes, zero));
                words[2 * i + 1] = _mm_add_epi16(words[2 * i + 1], _mm_unpackhi_epi8(bytes, zero));
            }
        }
        // Each level sums adjacent words, halving the vectors until Hf columns make one word.
        for (int count = 2 * kVectors; count > 1; count /= 2)
            for (int i = 0; i < count / 2; ++i)
                words[i] = PairSums(words[2 * i], words[2 * i + 1]);
        return words[0];
    }

    // U0 .. U7 V0 .. V7 -> U0 V0 U1 V1 .. U7 V7.
    static KERNEL_INLINE __m128i SpreadUv(__m128i uThenV) { return _mm_unpacklo_epi8(uThenV, _mm_srli_si128(uThenV, 8)); }
};

} // namespace

KERNEL_MODES_1_TO_7(DEFINE_YV12_YUY2_REDUCTION, _SSE2, Sse2Sums)
