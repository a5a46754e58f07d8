// The 128-bit frame walk of every YUY2-source family: groups of source bytes folded over the
// block rows read on the aligned or the unaligned loop, handed block by block to a
// destination `Writer` that packs and stores them:
//   static constexpr int kBytesPerPixel;
//   template <class Tier, class Stores, int Hf> static void StoreBlock(BYTE* out, const __m128i* folded);
// A block is 8 destination pixels (Hf vectors) for Hf 1, 2 and 4, and 4 pixels (4 vectors)
// for Hf 8; a group of Group pixels is one block or, at Hf 1, two.
#ifndef NEMBRILL_KERNELS_YUV_YUY2SOURCE128_H
#define NEMBRILL_KERNELS_YUV_YUY2SOURCE128_H

#include "kernels/KernelSimd128.h"
#include "kernels/yuv/YuvToRgbSse2.h"

namespace {

enum { SSE_VECTOR_BYTES = 16 };

template <class Tier, class Writer, class Access, int Hf, int Vf, int Group, int RowsRead>
KERNEL_INLINE void Yuy2Rows128(const BlockMap& map, int groups)
{
    constexpr int kVectors = Group * Hf * 2 / SSE_VECTOR_BYTES;
    constexpr int kVectorsPerBlock = Hf == 8 ? 4 : Hf;
    constexpr int kBlocks = kVectors / kVectorsPerBlock;
    constexpr int kBlockPixels = Group / kBlocks;
    const ptrdiff_t rowStep = map.walk.step * map.blockRows.step;
    for (int r = 0; r < map.rows; ++r) {
        const BYTE* in = SourceRow(map.walk, Vf * r);
        BYTE* out = map.OutRow(r);
        for (int g = 0; g < groups; ++g) {
            const BYTE* group = in + static_cast<ptrdiff_t>(g) * Group * Hf * 2;
            __m128i folded[kVectors];
            for (int v = 0; v < kVectors; ++v)
                folded[v] = SseFoldRows<Access, RowsRead>(group + SSE_VECTOR_BYTES * v, rowStep);
            for (int b = 0; b < kBlocks; ++b)
                Writer::template StoreBlock<Tier, Access, Hf>(
                    out + Writer::kBytesPerPixel * (Group * g + kBlockPixels * b), folded + kVectorsPerBlock * b);
        }
    }
}

template <class Tier, class Writer, class Access, int Hf, int Vf, int Group>
KERNEL_INLINE void Yuy2FieldOrFrameRows128(const BlockMap& map, int groups)
{
    if (map.field)
        Yuy2Rows128<Tier, Writer, Access, Hf, Vf, Group, (Vf > 1 ? Vf / 2 : 1)>(map, groups);
    else
        Yuy2Rows128<Tier, Writer, Access, Hf, Vf, Group, Vf>(map, groups);
}

// A 128-bit kernel of factors Hf x Vf converting Group pixels at a time over the map, on the
// loop that Test chooses; then the columns left handed to finish.
template <class Tier, class Writer, int Hf, int Vf, int Group, AlignmentTest Test, class Finish>
KERNEL_INLINE void Yuy2Groups128(const BlockMap& map, Finish finish)
{
    const int groups = map.width > 0 ? map.width / Group : 0;
    if (groups > 0) {
        if (TakesAlignedPath<Test>(map))
            Yuy2FieldOrFrameRows128<Tier, Writer, AlignedAccess<Test>, Hf, Vf, Group>(map, groups);
        else
            Yuy2FieldOrFrameRows128<Tier, Writer, UnalignedAccess<Tier>, Hf, Vf, Group>(map, groups);
    }
    FinishColumns(map, groups * Group, finish);
}

} // namespace

#endif
