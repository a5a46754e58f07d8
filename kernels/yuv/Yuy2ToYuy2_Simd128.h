// The 16-byte box-averaging kernels shared by the SSE2, SSE3 and SSSE3 files. Each file
// includes this header with its own instruction set and passes a tier type with
//   static __m128i LoadUnaligned(const BYTE*);
//   static __m128i SumPairs(__m128i a, __m128i b);  // (a0 + a1, a2 + a3, .., b6 + b7) of the words
//   static __m128i PairUp(__m128i v);               // words (a, b, c, d) -> (a, c, b, d) in each half
//   static __m128i PairedChroma(__m128i v);         // PairUp of the chroma bytes as words
// (Sse2Arithmetic below gives the last three in SSE2). Everything here has internal linkage,
// so each tier keeps its own copy.
#ifndef NEMBRILL_KERNELS_YUV_YUY2TOYUY2_SIMD128_H
#define NEMBRILL_KERNELS_YUV_YUY2TOYUY2_SIMD128_H

#include <emmintrin.h>
#include <stdint.h>

#include "kernels/yuv/Yuy2ToYuy2.h"
#include "kernels/yuv/Yuy2ToYuy2_Blocks.h"

namespace {

// Which addresses decide between the aligned and the unaligned path.
enum AlignmentTest {
    ALIGN_TEST_SOURCE,   // first source row and source step; stores stay unaligned
    ALIGN_TEST_ALL_FOUR, // and the destination address and pitch; aligned stores too
};

template <class Tier, bool aligned>
inline __m128i Load16(const BYTE* p)
{
    if constexpr (aligned)
        return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
    else
        return Tier::LoadUnaligned(p);
}

template <bool aligned>
inline void Store16(BYTE* p, __m128i v)
{
    if constexpr (aligned)
        _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// The rows used of a block, averaged into one in reading order.
template <class Tier, bool aligned, int rowsUsed>
inline __m128i FoldRows(const BYTE* p, ptrdiff_t step)
{
    __m128i folded = Load16<Tier, aligned>(p);
    for (int k = 1; k < rowsUsed; ++k)
        folded = _mm_avg_epu8(folded, Load16<Tier, aligned>(p + step * k));
    return folded;
}

inline __m128i Luma(__m128i v)
{
    return _mm_and_si128(v, _mm_set1_epi16(0x00FF));
}

inline __m128i Chroma(__m128i v)
{
    return _mm_srli_epi16(v, 8);
}

// The word arithmetic of SSE2, without horizontal adds or byte shuffles.
struct Sse2Arithmetic {
    static __m128i SumPairs(__m128i a, __m128i b)
    {
        const __m128i ones = _mm_set1_epi16(1);
        return _mm_packs_epi32(_mm_madd_epi16(a, ones), _mm_madd_epi16(b, ones));
    }

    // U words of two pairs side by side, then their V words.
    static __m128i PairUp(__m128i v)
    {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0));
    }

    static __m128i PairedChroma(__m128i v) { return PairUp(Chroma(v)); }
};

// Luma words in the low bytes, chroma words in the high bytes: Y, U, Y, V order.
inline __m128i Interleave(__m128i luma, __m128i chroma)
{
    return _mm_or_si128(luma, _mm_slli_epi16(chroma, 8));
}

// Eight source pairs -> four destination pairs.
template <class Tier>
inline __m128i HalveColumns(__m128i a, __m128i b)
{
    const __m128i luma = Tier::SumPairs(Luma(a), Luma(b));
    const __m128i chroma = Tier::SumPairs(Tier::PairedChroma(a), Tier::PairedChroma(b));
    return Interleave(_mm_srli_epi16(luma, 1), _mm_srli_epi16(chroma, 1));
}

// Luma sums of four source pixels each, for 16 source pairs.
template <class Tier>
inline __m128i LumaOfFours(__m128i a, __m128i b, __m128i c, __m128i d)
{
    return Tier::SumPairs(Tier::SumPairs(Luma(a), Luma(b)), Tier::SumPairs(Luma(c), Luma(d)));
}

// U and V sums of four source pairs each (one per vector), in U, V order.
template <class Tier>
inline __m128i ChromaOfFours(__m128i a, __m128i b, __m128i c, __m128i d)
{
    const __m128i ab = Tier::SumPairs(Tier::PairedChroma(a), Tier::PairedChroma(b));
    const __m128i cd = Tier::SumPairs(Tier::PairedChroma(c), Tier::PairedChroma(d));
    return Tier::SumPairs(Tier::PairUp(ab), Tier::PairUp(cd));
}

// Sixteen source pairs -> four destination pairs.
template <class Tier>
inline __m128i QuarterColumns(__m128i a, __m128i b, __m128i c, __m128i d)
{
    return Interleave(_mm_srli_epi16(LumaOfFours<Tier>(a, b, c, d), 2),
                      _mm_srli_epi16(ChromaOfFours<Tier>(a, b, c, d), 2));
}

// Sixteen source pairs -> two destination pairs (the low 8 bytes).
template <class Tier>
inline __m128i EighthColumns(__m128i a, __m128i b, __m128i c, __m128i d)
{
    const __m128i fours = LumaOfFours<Tier>(a, b, c, d);
    const __m128i chromaFours = Tier::PairUp(ChromaOfFours<Tier>(a, b, c, d));
    return Interleave(_mm_srli_epi16(Tier::SumPairs(fours, fours), 3),
                      _mm_srli_epi16(Tier::SumPairs(chromaFours, chromaFours), 3));
}

constexpr int GroupPixels(int hf)
{
    return hf == 1 ? 16 : hf == 8 ? 4 : 8;
}

// One group: 16 destination pixels for hf 1, 4 for hf 8, else 8.
template <class Tier, int hf, int rowsUsed, bool alignedLoads, bool alignedStores>
inline void ConvertGroup(const BYTE* in, ptrdiff_t rowStep, BYTE* out)
{
    auto fold = [rowStep](const BYTE* p) { return FoldRows<Tier, alignedLoads, rowsUsed>(p, rowStep); };
    if constexpr (hf == 1) {
        Store16<alignedStores>(out, fold(in));
        Store16<alignedStores>(out + 16, fold(in + 16));
    } else if constexpr (hf == 2) {
        Store16<alignedStores>(out, HalveColumns<Tier>(fold(in), fold(in + 16)));
    } else if constexpr (hf == 4) {
        Store16<alignedStores>(out, QuarterColumns<Tier>(fold(in), fold(in + 16), fold(in + 32), fold(in + 48)));
    } else {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out),
                         EighthColumns<Tier>(fold(in), fold(in + 16), fold(in + 32), fold(in + 48)));
    }
}

template <class Tier, int hf, int vf, int rowsUsed, bool alignedLoads, bool alignedStores>
void ConvertGroups(const Yuy2Blocks& blocks, BYTE* dst, int groups)
{
    const ptrdiff_t rowStep = blocks.walk.step * (vf / rowsUsed);
    ForEachGroup(blocks, dst, vf, groups, 2 * hf * GroupPixels(hf), 2 * GroupPixels(hf),
                 [rowStep](const BYTE* in, BYTE* out) {
                     ConvertGroup<Tier, hf, rowsUsed, alignedLoads, alignedStores>(in, rowStep, out);
                 });
}

template <class Tier, int hf, int vf, int rowsUsed>
void ConvertGroupsOnPath(const Yuy2Blocks& blocks, BYTE* dst, int groups, bool aligned, AlignmentTest test)
{
    if (!aligned)
        ConvertGroups<Tier, hf, vf, rowsUsed, false, false>(blocks, dst, groups);
    else if (test == ALIGN_TEST_ALL_FOUR)
        ConvertGroups<Tier, hf, vf, rowsUsed, true, true>(blocks, dst, groups);
    else
        ConvertGroups<Tier, hf, vf, rowsUsed, true, false>(blocks, dst, groups);
}

inline bool IsAligned16(uintptr_t bits)
{
    return (bits & 15) == 0;
}

inline bool TakesAlignedPath(const Yuy2Blocks& blocks, const BYTE* dst, AlignmentTest test)
{
    const bool source = IsAligned16(reinterpret_cast<uintptr_t>(blocks.walk.first)
                                    | static_cast<uintptr_t>(blocks.walk.step));
    if (test == ALIGN_TEST_SOURCE)
        return source;
    return source && IsAligned16(reinterpret_cast<uintptr_t>(dst) | static_cast<uintptr_t>(blocks.dstPitch));
}

template <class Tier, int hf, int vf, AlignmentTest test>
void Average128(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width, int height,
                int dstPitch, ScaleKernelFn remainder)
{
    const Yuy2Blocks blocks = MapYuy2Blocks(src, srcPitch, width, height, dstPitch, hf, vf);
    if (hf == 1 && blocks.field) {
        // One row per block: a plain copy of whole pairs.
        Yuy2ToYuy2_HalfV(engine, src, srcPitch, dst, width, height, dstPitch);
        return;
    }
    const int groups = width > 0 ? width / GroupPixels(hf) : 0;
    if (groups > 0) {
        const bool aligned = TakesAlignedPath(blocks, dst, test);
        if (blocks.field)
            ConvertGroupsOnPath<Tier, hf, vf, (vf > 1 ? vf / 2 : 1)>(blocks, dst, groups, aligned, test);
        else
            ConvertGroupsOnPath<Tier, hf, vf, vf>(blocks, dst, groups, aligned, test);
    }
    FinishColumns(remainder, engine, src, dst, groups * GroupPixels(hf), width, height, blocks, hf);
}

} // namespace

// The kernels of one tier whose unaligned loads and horizontal sums come from `tier`.
#define YUY2_TO_YUY2_SIMD128_KERNEL(name, tier, hf, vf, test, remainder)                       \
    void name(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width, int height, \
              int dstPitch)                                                                   \
    {                                                                                         \
        Average128<tier, hf, vf, test>(engine, src, srcPitch, dst, width, height, dstPitch, &remainder); \
    }

#endif
