// The 128-bit tier policies shared by every family: a kernel template takes one `Tier`
// (Sse2Tier, Sse3Tier or Ssse3Tier) for its unaligned load, register rejoin and word sums,
// and its loops take an `Access` (loads and stores of one alignment path).
#ifndef NEMBRILL_KERNELS_KERNELSIMD128_H
#define NEMBRILL_KERNELS_KERNELSIMD128_H

#include <type_traits>

#include <emmintrin.h>
#ifdef __SSE3__
#include <pmmintrin.h>
#endif
#ifdef __SSSE3__
#include <tmmintrin.h>
#endif

#include "kernels/KernelShape.h"

namespace {

// Which addresses decide between the aligned and the unaligned loop.
enum AlignmentTest {
    ALIGN_TEST_SOURCE,   // first source row and source step; stores stay unaligned
    ALIGN_TEST_ALL_FOUR, // and the destination address and pitch; aligned stores too
};

struct Sse2Tier {
    static KERNEL_INLINE __m128i LoadUnaligned(const BYTE* p)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }

    // (hi:lo) >> Bytes, by shifts and OR.
    template <int Bytes>
    static KERNEL_INLINE __m128i Join(__m128i lo, __m128i hi)
    {
        return _mm_or_si128(_mm_srli_si128(lo, Bytes), _mm_slli_si128(hi, 16 - Bytes));
    }

    // Sums of adjacent words, a's then b's, by multiply-add and pack.
    static KERNEL_INLINE __m128i PairSums(__m128i a, __m128i b)
    {
        const __m128i ones = _mm_set1_epi16(1);
        return _mm_packs_epi32(_mm_madd_epi16(a, ones), _mm_madd_epi16(b, ones));
    }

    // Words (a, b, c, d) -> (a, c, b, d) in each half: U0 V0 U1 V1 -> U0 U1 V0 V1.
    static KERNEL_INLINE __m128i PairUp(__m128i words)
    {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0));
    }

    // The chroma bytes of YUY2 data as words, paired up.
    static KERNEL_INLINE __m128i PairedChroma(__m128i yuy2) { return PairUp(_mm_srli_epi16(yuy2, 8)); }
};

#ifdef __SSE3__
// SSE2 with every unaligned load made by lddqu.
struct Sse3Tier : Sse2Tier {
    static KERNEL_INLINE __m128i LoadUnaligned(const BYTE* p)
    {
        return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p));
    }
};
#endif

#ifdef __SSSE3__
// SSE3 with rejoins by palignr, word sums by phaddw and word orders by pshufb.
struct Ssse3Tier : Sse3Tier {
    template <int Bytes>
    static KERNEL_INLINE __m128i Join(__m128i lo, __m128i hi)
    {
        return _mm_alignr_epi8(hi, lo, Bytes);
    }

    static KERNEL_INLINE __m128i PairSums(__m128i a, __m128i b) { return _mm_hadd_epi16(a, b); }

    static KERNEL_INLINE __m128i PairUp(__m128i words)
    {
        const __m128i order = _mm_setr_epi8(0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15);
        return _mm_shuffle_epi8(words, order);
    }

    // The U and V bytes straight into paired words (-1 clears the high bytes).
    static KERNEL_INLINE __m128i PairedChroma(__m128i yuy2)
    {
        const __m128i order = _mm_setr_epi8(1, -1, 5, -1, 3, -1, 7, -1, 9, -1, 13, -1, 11, -1, 15, -1);
        return _mm_shuffle_epi8(yuy2, order);
    }
};
#endif

struct AlignedLoads {
    static KERNEL_INLINE __m128i Load(const BYTE* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
};

template <class Tier>
struct UnalignedLoads {
    static KERNEL_INLINE __m128i Load(const BYTE* p) { return Tier::LoadUnaligned(p); }
};

struct AlignedStores {
    static KERNEL_INLINE void Store(BYTE* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
};

struct UnalignedStores {
    static KERNEL_INLINE void Store(BYTE* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
};

// The loads and stores of one loop.
template <class Loads, class Stores>
struct Access : Loads, Stores {
};

// The 8-byte store of a register's low half.
KERNEL_INLINE void StoreLow64(BYTE* p, __m128i v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
}

// Whether the aligned loop runs: the first source row read and the source step are
// multiples of 16 and, under ALIGN_TEST_ALL_FOUR, the destination and its pitch too.
template <AlignmentTest Test>
KERNEL_INLINE bool TakesAlignedPath(const BlockMap& map)
{
    const bool source = IsAligned16(map.walk.first) && IsAligned16(map.walk.step);
    if (Test == ALIGN_TEST_SOURCE)
        return source;
    return source && IsAligned16(map.dst) && IsAligned16(static_cast<ptrdiff_t>(map.dstPitch));
}

// The loads and stores of the aligned loop under Test.
template <AlignmentTest Test>
using AlignedAccess = Access<AlignedLoads, std::conditional_t<Test == ALIGN_TEST_ALL_FOUR, AlignedStores, UnalignedStores>>;

template <class Tier>
using UnalignedAccess = Access<UnalignedLoads<Tier>, UnalignedStores>;

} // namespace

#endif
