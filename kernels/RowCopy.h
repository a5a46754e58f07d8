// The row copy of the same-format kernels: line 0 of every block of V source lines copied to
// its destination row, rowBytes bytes a row; packed rows on both sides are one run.
#ifndef NEMBRILL_KERNELS_ROWCOPY_H
#define NEMBRILL_KERNELS_ROWCOPY_H

#include <cstring>

#include "kernels/KernelShape.h"

namespace {

template <int V>
KERNEL_INLINE void CopyBlockRows(const BlockMap& map, size_t rowBytes)
{
    const ptrdiff_t srcStep = V * map.walk.step;
    if (map.rows > 1 && srcStep == static_cast<ptrdiff_t>(rowBytes) && map.dstPitch == srcStep) {
        std::memcpy(map.dst, map.walk.first, rowBytes * map.rows);
        return;
    }
    for (int y = 0; y < map.rows; ++y)
        std::memcpy(map.OutRow(y), SourceRow(map.walk, V * y), rowBytes);
}

} // namespace

#endif
