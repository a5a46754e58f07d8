// The SSSE3 tier of YV12 to YUY2: the reductions with a horizontal factor of 2 or more,
// whose block sums start from byte pair sums by multiply-add and end in horizontal word sums.
#include "kernels/yuv/Yv12ToYuy2Reduce.h"

namespace {

struct Ssse3Sums : Ssse3Tier {
    // The Hf x Vf block sums of 8 values in a row from column 0 of rows pitch apart.
    template <int Hf, int Vf>
    static KERNEL_INLINE __m128i Sums8(const BYTE* rows, ptrdiff_t pitch)
    {
        constexpr int kVectors = Hf / 2; // 16 bytes a vector, 8 pair sums
        const __m128i ones = _mm_set1_epi8(1);
        __m128i words[kVectors];
        for (int i = 0; i < kVectors; ++i)
            words[i] = _mm_maddubs_epi16(LoadUnaligned(rows + REDUCE_VECTOR_BYTES * i), ones);
        for (int r = 1; r < Vf; ++r)
            for (int i = 0; i < kVectors; ++i)
                words[i] = _mm_add_epi16(
                    words[i], _mm_maddubs_epi16(LoadUnaligned(rows + pitch * r + REDUCE_VECTOR_BYTES * i), ones));
        for (int count = kVectors; count > 1; count /= 2)
            for (int i = 0; i < count / 2; ++i)
                words[i] = PairSums(words[2 * i], words[2 * i + 1]);
        return words[0];
    }

    // U0 .. U7 V0 .. V7 -> U0 V0 U1 V1 .. U7 V7.
    static KERNEL_INLINE __m128i SpreadUv(__m128i uThenV)
    {
        return _mm_shuffle_epi8(uThenV, _mm_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15));
    }
};

} // namespace

KERNEL_MODES_1_TO_4_6_7(DEFINE_YV12_YUY2_REDUCTION, _SSSE3, Ssse3Sums)
