// MMX box averaging: rows folded by rounding byte averages, then exact horizontal sums.
#include <mmintrin.h>
#include <xmmintrin.h>

#include "kernels/yuv/Yuy2ToYuy2.h"
#include "kernels/yuv/Yuy2ToYuy2_Blocks.h"

namespace {

inline __m64 Load8(const BYTE* p)
{
    __m64 v;
    __builtin_memcpy(&v, p, 8);
    return v;
}

inline void Store8(BYTE* p, __m64 v)
{
    __builtin_memcpy(p, &v, 8);
}

inline void Store4(BYTE* p, __m64 v)
{
    const int low = _mm_cvtsi64_si32(v);
    __builtin_memcpy(p, &low, 4);
}

// The rows used of a block, averaged into one in reading order.
template <int rowsUsed>
inline __m64 FoldRows(const BYTE* p, ptrdiff_t step)
{
    __m64 folded = Load8(p);
    for (int k = 1; k < rowsUsed; ++k)
        folded = _mm_avg_pu8(folded, Load8(p + step * k));
    return folded;
}

inline __m64 Luma(__m64 v)
{
    return _mm_and_si64(v, _mm_set1_pi16(0x00FF));
}

inline __m64 Chroma(__m64 v)
{
    return _mm_srli_pi16(v, 8);
}

// Words (a, b, c, d) -> (a, c, b, d): the U words of two pairs side by side, then their V words.
inline __m64 PairUp(__m64 v)
{
    return _mm_shuffle_pi16(v, _MM_SHUFFLE(3, 1, 2, 0));
}

// (a0 + a1, a2 + a3, b0 + b1, b2 + b3) of the words of a and b.
inline __m64 SumPairs(__m64 a, __m64 b)
{
    const __m64 ones = _mm_set1_pi16(1);
    return _mm_packs_pi32(_mm_madd_pi16(a, ones), _mm_madd_pi16(b, ones));
}

// Luma words in the low bytes, chroma words in the high bytes: Y, U, Y, V order.
inline __m64 Interleave(__m64 luma, __m64 chroma)
{
    return _mm_or_si64(luma, _mm_slli_pi16(chroma, 8));
}

// Four source pairs -> two destination pairs (8 bytes).
inline __m64 HalveColumns(__m64 a, __m64 b)
{
    const __m64 luma = SumPairs(Luma(a), Luma(b));
    const __m64 chroma = SumPairs(PairUp(Chroma(a)), PairUp(Chroma(b)));
    return Interleave(_mm_srli_pi16(luma, 1), _mm_srli_pi16(chroma, 1));
}

// Four source pairs -> one destination pair (the low 4 bytes).
inline __m64 QuarterColumns(__m64 a, __m64 b)
{
    const __m64 pairLuma = SumPairs(Luma(a), Luma(b));
    const __m64 pairChroma = PairUp(SumPairs(PairUp(Chroma(a)), PairUp(Chroma(b))));
    const __m64 luma = SumPairs(pairLuma, pairLuma);
    const __m64 chroma = SumPairs(pairChroma, pairChroma);
    return Interleave(_mm_srli_pi16(luma, 2), _mm_srli_pi16(chroma, 2));
}

// One group of destination pixels: 4 for hf 1 and 2, else 2.
template <int hf, int rowsUsed>
inline void ConvertGroup(const BYTE* in, ptrdiff_t rowStep, BYTE* out)
{
    if constexpr (hf == 1) {
        Store8(out, FoldRows<rowsUsed>(in, rowStep));
    } else if constexpr (hf == 2) {
        Store8(out, HalveColumns(FoldRows<rowsUsed>(in, rowStep), FoldRows<rowsUsed>(in + 8, rowStep)));
    } else if constexpr (hf == 4) {
        Store4(out, QuarterColumns(FoldRows<rowsUsed>(in, rowStep), FoldRows<rowsUsed>(in + 8, rowStep)));
    } else {
        // Pixels four apart and pairs two apart are averaged first.
        const __m64 first = _mm_avg_pu8(FoldRows<rowsUsed>(in, rowStep), FoldRows<rowsUsed>(in + 8, rowStep));
        const __m64 second =
            _mm_avg_pu8(FoldRows<rowsUsed>(in + 16, rowStep), FoldRows<rowsUsed>(in + 24, rowStep));
        Store4(out, QuarterColumns(first, second));
    }
}

constexpr int GroupPixels(int hf)
{
    return hf <= 2 ? 4 : 2;
}

template <int hf, int vf, int rowsUsed>
void ConvertGroups(const Yuy2Blocks& blocks, BYTE* dst, int groups)
{
    const ptrdiff_t rowStep = blocks.walk.step * (vf / rowsUsed);
    ForEachGroup(blocks, dst, vf, groups, 2 * hf * GroupPixels(hf), 2 * GroupPixels(hf),
                 [rowStep](const BYTE* in, BYTE* out) { ConvertGroup<hf, rowsUsed>(in, rowStep, out); });
}

template <int hf, int vf>
void AverageMmx(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width, int height,
                int dstPitch, ScaleKernelFn remainder)
{
    const Yuy2Blocks blocks = MapYuy2Blocks(src, srcPitch, width, height, dstPitch, hf, vf);
    const int groups = width / GroupPixels(hf);
    if (groups > 0) {
        if (blocks.field)
            ConvertGroups<hf, vf, (vf > 1 ? vf / 2 : 1)>(blocks, dst, groups);
        else
            ConvertGroups<hf, vf, vf>(blocks, dst, groups);
        _mm_empty();
    }
    FinishColumns(remainder, engine, src, dst, groups > 0 ? groups * GroupPixels(hf) : 0, width, height, blocks,
                  hf);
}

} // namespace

#define YUY2_TO_YUY2_MMX_KERNEL(name, hf, vf, remainder)                                          \
    void name(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width, int height, \
              int dstPitch)                                                                      \
    {                                                                                            \
        AverageMmx<hf, vf>(engine, src, srcPitch, dst, width, height, dstPitch, &remainder);    \
    }

YUY2_TO_YUY2_MMX_KERNEL(Yuy2ToYuy2_Half_MMX, 2, 2, Yuy2ToYuy2_Half)
YUY2_TO_YUY2_MMX_KERNEL(Yuy2ToYuy2_Quarter_MMX, 4, 4, Yuy2ToYuy2_Quarter)
YUY2_TO_YUY2_MMX_KERNEL(Yuy2ToYuy2_HalfH_MMX, 2, 1, Yuy2ToYuy2_HalfH)
YUY2_TO_YUY2_MMX_KERNEL(Yuy2ToYuy2_QuarterHHalfV_MMX, 4, 2, Yuy2ToYuy2_QuarterHHalfV)
YUY2_TO_YUY2_MMX_KERNEL(Yuy2ToYuy2_Eighth_MMX, 8, 8, Yuy2ToYuy2_Eighth)
YUY2_TO_YUY2_MMX_KERNEL(Yuy2ToYuy2_EighthHQuarterV_MMX, 8, 4, Yuy2ToYuy2_EighthHQuarterV)

// Below one group, and in field mode (a plain copy of whole pairs), the scalar kernel does it all.
void Yuy2ToYuy2_HalfV_MMX(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width,
                          int height, int dstPitch)
{
    if (width < GroupPixels(1)
        || IsFieldHeight(AbsoluteHeight(height), FIELD_FRAME_HEIGHTS[0] / 2, FIELD_FRAME_HEIGHTS[1] / 2)) {
        Yuy2ToYuy2_HalfV(engine, src, srcPitch, dst, width, height, dstPitch);
        return;
    }
    AverageMmx<1, 2>(engine, src, srcPitch, dst, width, height, dstPitch, &Yuy2ToYuy2_HalfV);
}
