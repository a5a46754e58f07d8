// The RGB32-source frame map and row copies, shared by the scalar and 128-bit kernels.
#ifndef NEMBRILL_KERNELS_RGB_RGB32SOURCE_SCHEME_H
#define NEMBRILL_KERNELS_RGB_RGB32SOURCE_SCHEME_H

#include <cstring>

#include "kernels/rgb/Rgb24Source.h"
#include "kernels/rgb/Rgb24ToRgb32_Pixels.h"
#include "kernels/rgb/Rgb24ToRgb565_Pixels.h"

namespace {

const int kRgb32SourceBytes = 4;

template <class Writer, int H, int V>
KERNEL_INLINE BlockMap MapRgb32Blocks(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch,
                                      int fieldDivisor)
{
    return MapBlocks<H, V>(src, srcPitch, dst, width, height, dstPitch, kRgb32SourceBytes, Writer::kBytesPerPixel,
                           fieldDivisor);
}

// Line 0 of each block of V lines copied whole, X included.
template <int V>
void CopyRows(const BlockMap& map)
{
    for (int y = 0; y < map.rows; ++y)
        std::memcpy(map.OutRow(y), SourceRow(map.walk, V * y), static_cast<size_t>(kRgb32SourceBytes) * map.width);
}

// SCALE_HALF_V into RGB32: in field mode line 0 of each pair copied whole, X included, else
// average(map).
template <class Average>
KERNEL_INLINE void Rgb32ToRgb32HalfV(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch,
                                     Average average)
{
    if (IsEmptyFrame(width, height))
        return;
    const BlockMap map = MapRgb32Blocks<Rgb32Pixels, 1, 2>(src, srcPitch, dst, width, height, dstPitch, 2);
    if (map.field)
        CopyRows<2>(map);
    else
        average(map);
}

} // namespace

#endif
