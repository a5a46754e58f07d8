// The MMX frame walk of every YUY2-source family: groups of source bytes folded over the
// block rows read, handed to a destination `Writer` that packs and stores them:
//   static constexpr int kBytesPerPixel;
//   template <int Hf> static void StoreGroupMmx(BYTE* out, const __m64* folded);
// Groups are 4 destination pixels for Hf 1 and 2, else 2.
#ifndef NEMBRILL_KERNELS_YUV_YUY2SOURCEMMX_H
#define NEMBRILL_KERNELS_YUV_YUY2SOURCEMMX_H

#include "kernels/yuv/YuvToRgbMmx.h"

namespace {

enum { MMX_VECTOR_BYTES = 8 };

constexpr int MmxGroupPixels(int hf)
{
    return hf <= 2 ? 4 : 2;
}

template <class Writer, int Hf, int Vf, int RowsRead>
KERNEL_INLINE void Yuy2RowsMmx(const BlockMap& map, int groups)
{
    constexpr int kGroup = MmxGroupPixels(Hf);
    constexpr int kVectors = kGroup * Hf * 2 / MMX_VECTOR_BYTES;
    const ptrdiff_t rowStep = map.walk.step * map.blockRows.step;
    for (int r = 0; r < map.rows; ++r) {
        const BYTE* in = SourceRow(map.walk, Vf * r);
        BYTE* out = map.OutRow(r);
        for (int g = 0; g < groups; ++g) {
            const BYTE* group = in + static_cast<ptrdiff_t>(g) * kGroup * Hf * 2;
            __m64 folded[kVectors];
            for (int v = 0; v < kVectors; ++v)
                folded[v] = MmxFoldRows<RowsRead>(group + MMX_VECTOR_BYTES * v, rowStep);
            Writer::template StoreGroupMmx<Hf>(out + Writer::kBytesPerPixel * kGroup * g, folded);
        }
    }
}

// An MMX kernel of factors Hf x Vf over the map: whole groups here, then the MMX state
// emptied and the columns left handed to finish.
template <class Writer, int Hf, int Vf, class Finish>
KERNEL_INLINE void Yuy2GroupsMmx(const BlockMap& map, Finish finish)
{
    constexpr int kGroup = MmxGroupPixels(Hf);
    const int groups = map.width > 0 ? map.width / kGroup : 0;
    if (groups > 0) {
        if (map.field)
            Yuy2RowsMmx<Writer, Hf, Vf, (Vf > 1 ? Vf / 2 : 1)>(map, groups);
        else
            Yuy2RowsMmx<Writer, Hf, Vf, Vf>(map, groups);
    }
    _mm_empty();
    FinishColumns(map, groups * kGroup, finish);
}

} // namespace

#endif
