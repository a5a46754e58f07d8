// The frame walk of the 128-bit YUY2-to-RGB32 kernels, shared by the SSE2, SSE3 and SSSE3
// files. Ops gives the tier's unaligned load (LoadUnaligned) and adjacent-word sums
// (PairSums); everything else is the same in the three tiers.
#ifndef NEMBRILL_KERNELS_YUV_YUY2TORGB32WIDE_H
#define NEMBRILL_KERNELS_YUV_YUY2TORGB32WIDE_H

#include <cstdint>

#include "kernels/yuv/Yuy2ToRgb32.h"
#include "kernels/yuv/YuvToRgbSse2.h"

namespace {

enum { WIDE_RGB32_BYTES = 4, WIDE_VECTOR_BYTES = 16 };

// Loads and stores that fault on an address off a 16-byte boundary, so ConvertWide picks this type
// only after testing the addresses and steps.
struct AlignedAccess {
    static __m128i Load(const BYTE* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(BYTE* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
};

// The fallback for frames that fail the alignment test. Loads go through Ops so that a tier can
// use its own unaligned load instruction; the store is the same in each tier.
template <class Ops>
struct UnalignedAccess {
    static __m128i Load(const BYTE* p) { return Ops::LoadUnaligned(p); }
    static void Store(BYTE* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
};

bool IsAligned16(const void* p)
{
    return reinterpret_cast<uintptr_t>(p) % WIDE_VECTOR_BYTES == 0;
}

// Also right for a negative step, since the remainder is zero for any multiple of 16: -32 passes,
// while -24 leaves -8 and fails.
bool IsAligned16(ptrdiff_t step)
{
    return step % WIDE_VECTOR_BYTES == 0;
}

// Converts one group of vertically folded source bytes into RGB32 pixels: 16 at 1x1 (two
// blocks), 4 at the 8-wide modes (stored 8 bytes at a time), else 8.
template <class Ops, class Access, int Hf, int Group>
void StoreWideGroup(BYTE* out, const __m128i* folded)
{
    // Source vectors that one block of output consumes. At 8 wide a block is four pixels, 4 * 8 *
    // 2 = 64 bytes or four vectors; otherwise it is eight pixels, 8 * Hf * 2 bytes or Hf vectors.
    constexpr int kVectorsPerBlock = Hf == 8 ? 4 : Hf;
    // Only Hf 1 can need a second pass: Group 16 gives two blocks of eight pixels, Group 8 gives
    // one. The wider modes fill their group in a single pass.
    for (int block = 0; block < (Hf == 1 ? Group / 8 : 1); ++block) {
        __m128i luma, chroma, pixels0to3, pixels4to7;
        SseHorizontalMeans<Ops, Hf>(folded + kVectorsPerBlock * block, luma, chroma);
        SsePackRgb32(SseYuvToRgb(luma, chroma), pixels0to3, pixels4to7);
        BYTE* at = out + 2 * WIDE_VECTOR_BYTES * block;
        // Only four pixels are valid here, so pixels4to7 is dropped; storing it would write 16
        // bytes past the group. The two 8-byte stores need no alignment, which is why ConvertWide
        // does not test the destination for this mode.
        if constexpr (Hf == 8) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(at), pixels0to3);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(at + 8), _mm_srli_si128(pixels0to3, 8));
        } else {
            Access::Store(at, pixels0to3);
            Access::Store(at + WIDE_VECTOR_BYTES, pixels4to7);
        }
    }
}

// Walks the destination rows top to bottom. For each group it folds the rows of a block into one
// row of vectors, then StoreWideGroup averages across and converts. Access must suit the alignment
// of every source row, and of the destination rows too when whole vectors are stored.
template <class Ops, class Access, int Hf, int Vf, int Group>
void ConvertRows(const SourceWalk& walk, BlockRows blockRows, BYTE* dst, ptrdiff_t dstStep, int rows, int groups)
{
    // Vectors of source per group, at 2 bytes a pixel: 16 * 1 * 2 / 16 = 2 at 1x1, 8 * 4 * 2 / 16
    // = 4 for four-wide blocks.
    constexpr int kVectors = Group * Hf * 2 / WIDE_VECTOR_BYTES;
    // Sized for a full block; only the first blockRows.count entries are set and read.
    const BYTE* block[Vf];
    for (int r = 0; r < rows; ++r) {
        // Blocks start Vf source rows apart however many rows are read from each, so at Vf 4
        // destination row 3 starts at source row 12. The row pointers are set once per destination
        // row and shared by its groups.
        for (int k = 0; k < blockRows.count; ++k)
            block[k] = SourceRow(walk, r * Vf + k * blockRows.step);
        BYTE* out = dst + dstStep * r;
        for (int g = 0; g < groups; ++g) {
            // Widened before multiplying so the product is formed in ptrdiff_t. With Group 8 and
            // Hf 4, group 3 starts at source byte 3 * 8 * 4 * 2 = 192 and at destination byte 4 *
            // 8 * 3 = 96. Each group spans a multiple of 16 source bytes, so an aligned row start
            // keeps every load aligned.
            const ptrdiff_t offset = static_cast<ptrdiff_t>(g) * Group * Hf * 2;
            __m128i folded[kVectors];
            // Rows are folded before columns, so StoreWideGroup sees one row of vectors whatever
            // Vf is.
            for (int v = 0; v < kVectors; ++v)
                folded[v] = SseFoldRows<Access>(block, blockRows.count, offset + WIDE_VECTOR_BYTES * v);
            StoreWideGroup<Ops, Access, Hf, Group>(out + WIDE_RGB32_BYTES * Group * g, folded);
        }
    }
}

// A 128-bit kernel of factors Hf x Vf converting Group pixels at a time. The aligned loop
// runs when the source rows (and, for 16-byte stores, the destination rows) all start on
// 16 bytes; leftover converts the columns after the last group.
template <class Ops, int Hf, int Vf, int Group, int FieldDivisor>
void ConvertWide(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width, int height,
                 int dstPitch, ScaleKernelFn leftover)
{
    // False only for the groups of four pixels, which are stored as 8-byte halves.
    constexpr bool kStoresVectors = Group >= 8;
    // The row count drops the sign of height, while WalkSource and leftover get height with its
    // sign. The destination is therefore written in the same row order either way.
    const int rows = AbsoluteHeight(height);
    // A source row holds width * Hf pixels of 2 bytes, hence 2 * Hf bytes for each destination
    // pixel.
    const int srcStep = ResolvePitch(srcPitch, width, 2 * Hf);
    const int dstStep = ResolvePitch(dstPitch, width, WIDE_RGB32_BYTES);
    const int groups = width / Group;
    if (groups > 0) {
        const SourceWalk walk = WalkSource(src, srcStep, height, Vf);
        const BlockRows blockRows = ReadBlockRows(Vf, InFieldMode(rows, FieldDivisor));
        // An aligned first row and a step that is a multiple of 16 make every row start aligned,
        // so testing these two values covers the whole frame.
        const bool aligned = IsAligned16(walk.first) && IsAligned16(walk.step)
            && (!kStoresVectors || (IsAligned16(dst) && IsAligned16(static_cast<ptrdiff_t>(dstStep))));
        // The choice is made once per frame, which keeps the test out of the inner loops.
        if (aligned)
            ConvertRows<Ops, AlignedAccess, Hf, Vf, Group>(walk, blockRows, dst, dstStep, rows, groups);
        else
            ConvertRows<Ops, UnalignedAccess<Ops>, Hf, Vf, Group>(walk, blockRows, dst, dstStep, rows, groups);
    }
    // At 1x1 a width of 37 gives two groups of 16 and leaves 5 columns, starting at source byte 64
    // and destination byte 128. A width below Group makes no groups, and leftover converts the
    // whole frame.
    const int leftoverWidth = width - groups * Group;
    // Leftover gets the resolved steps, not the caller's pitches: ResolvePitch depends on the
    // width, and this call passes a narrower one than the frame's.
    if (leftoverWidth != 0)
        leftover(engine, src + (width - leftoverWidth) * Hf * 2, srcStep,
                 dst + (width - leftoverWidth) * WIDE_RGB32_BYTES, leftoverWidth, height, dstStep);
}

} // namespace

// The six kernels every 128-bit tier has, each finishing its leftover columns with the
// scalar kernel of its mode.
#define DEFINE_WIDE_YUY2_TO_RGB32_KERNELS(Ops, Tier)                                                              \
    YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Half_##Tier)                                                                 \
    {                                                                                                             \
        ConvertWide<Ops, 2, 2, 8, 2>(engine, src, srcPitch, dst, width, height, dstPitch, &Yuy2ToRgb32_Half);     \
    }                                                                                                             \
    YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Quarter_##Tier)                                                              \
    {                                                                                                             \
        ConvertWide<Ops, 4, 4, 8, 4>(engine, src, srcPitch, dst, width, height, dstPitch, &Yuy2ToRgb32_Quarter);  \
    }                                                                                                             \
    YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfH_##Tier)                                                                \
    {                                                                                                             \
        ConvertWide<Ops, 2, 1, 8, 0>(engine, src, srcPitch, dst, width, height, dstPitch, &Yuy2ToRgb32_HalfH);    \
    }                                                                                                             \
    /* Field heights 240 and 288, unlike the scalar kernel of this mode. */                                      \
    YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_QuarterHHalfV_##Tier)                                                        \
    {                                                                                                             \
        ConvertWide<Ops, 4, 2, 8, 2>(engine, src, srcPitch, dst, width, height, dstPitch,                         \
                                     &Yuy2ToRgb32_QuarterHHalfV);                                                 \
    }                                                                                                             \
    YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Eighth_##Tier)                                                               \
    {                                                                                                             \
        ConvertWide<Ops, 8, 8, 4, 8>(engine, src, srcPitch, dst, width, height, dstPitch, &Yuy2ToRgb32_Eighth);   \
    }                                                                                                             \
    YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_EighthHQuarterV_##Tier)                                                      \
    {                                                                                                             \
        ConvertWide<Ops, 8, 4, 4, 4>(engine, src, srcPitch, dst, width, height, dstPitch,                         \
                                     &Yuy2ToRgb32_EighthHQuarterV);                                               \
    }

// The 1x1 and HalfV kernels, which the SSSE3 tier does not replace; the 1x1 kernel
// finishes its leftover columns with the MMX kernel.
#define DEFINE_WIDE_YUY2_TO_RGB32_1X1_AND_HALFV_KERNELS(Ops, Tier)                                                \
    YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_1x1_##Tier)                                                                  \
    {                                                                                                             \
        ConvertWide<Ops, 1, 1, 16, 0>(engine, src, srcPitch, dst, width, height, dstPitch, &Yuy2ToRgb32_1x1_MMX); \
    }                                                                                                             \
    YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfV_##Tier)                                                                \
    {                                                                                                             \
        ConvertWide<Ops, 1, 2, 8, 2>(engine, src, srcPitch, dst, width, height, dstPitch, &Yuy2ToRgb32_HalfV);    \
    }

#endif
