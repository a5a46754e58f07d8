#include "kernels/rgb/Rgb32Source.h"

#include <cstring>

#include "kernels/rgb/Rgb24Source.h"
#include "kernels/rgb/Rgb24ToRgb32_Pixels.h"
#include "kernels/rgb/Rgb24ToRgb565_Pixels.h"

namespace {

const int kSourceBytes = 4;

template <class Writer, int H, int V>
KERNEL_INLINE BlockMap MapRgb32Blocks(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch,
                                      int fieldDivisor)
{
    return MapBlocks<H, V>(src, srcPitch, dst, width, height, dstPitch, kSourceBytes, Writer::kBytesPerPixel,
                           fieldDivisor);
}

template <class Writer, int H, int V>
void Average(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch, int fieldDivisor)
{
    if (!IsEmptyFrame(width, height))
        Rgb24BoxAverage<Writer, H, V, kSourceBytes>(
            MapRgb32Blocks<Writer, H, V>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor));
}

// Line 0 of each block of V lines copied whole, X included.
template <int V>
void CopyRows(const BlockMap& map)
{
    for (int y = 0; y < map.rows; ++y)
        std::memcpy(map.OutRow(y), SourceRow(map.walk, V * y), static_cast<size_t>(kSourceBytes) * map.width);
}

} // namespace

// Box averages: X(mode name, h, v, field divisor, family, writer); field heights 480 and 576
// divided by the divisor. The 4 x 2 and 8 x 4 kernels take those of SCALE_QUARTER.
#define RGB32_SOURCE_AVERAGES(X, ...)          \
    X(Half, 2, 2, 2, __VA_ARGS__)              \
    X(Quarter, 4, 4, 4, __VA_ARGS__)           \
    X(HalfH, 2, 1, NO_FIELD_RULE, __VA_ARGS__) \
    X(QuarterHHalfV, 4, 2, 4, __VA_ARGS__)     \
    X(Eighth, 8, 8, 8, __VA_ARGS__)            \
    X(EighthHQuarterV, 8, 4, 4, __VA_ARGS__)

#define RGB32_SOURCE_AVERAGE_KERNEL_(modeName, h, v, fieldDivisor, family, writer) \
    SCALE_KERNEL(family##_##modeName)                                                         \
    {                                                                                         \
        Average<writer, h, v>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor);     \
    }

RGB32_SOURCE_AVERAGES(RGB32_SOURCE_AVERAGE_KERNEL_, Rgb32ToRgb24, Rgb24Pixels)
RGB32_SOURCE_AVERAGES(RGB32_SOURCE_AVERAGE_KERNEL_, Rgb32ToRgb32, Rgb32Pixels)
RGB32_SOURCE_AVERAGES(RGB32_SOURCE_AVERAGE_KERNEL_, Rgb32ToRgb565, Rgb565Pixels)
RGB32_SOURCE_AVERAGE_KERNEL_(1x1, 1, 1, NO_FIELD_RULE, Rgb32ToRgb24, Rgb24Pixels)
RGB32_SOURCE_AVERAGE_KERNEL_(1x1, 1, 1, NO_FIELD_RULE, Rgb32ToRgb565, Rgb565Pixels)
RGB32_SOURCE_AVERAGE_KERNEL_(HalfV, 1, 2, 2, Rgb32ToRgb24, Rgb24Pixels)
RGB32_SOURCE_AVERAGE_KERNEL_(HalfV, 1, 2, 2, Rgb32ToRgb565, Rgb565Pixels)

SCALE_KERNEL(Rgb32ToRgb32_1x1)
{
    if (!IsEmptyFrame(width, height))
        CopyRows<1>(MapRgb32Blocks<Rgb32Pixels, 1, 1>(src, srcPitch, dst, width, height, dstPitch, NO_FIELD_RULE));
}

// In field mode line 0 of each pair is copied whole, X included.
SCALE_KERNEL(Rgb32ToRgb32_HalfV)
{
    if (IsEmptyFrame(width, height))
        return;
    const BlockMap map = MapRgb32Blocks<Rgb32Pixels, 1, 2>(src, srcPitch, dst, width, height, dstPitch, 2);
    if (map.field)
        CopyRows<2>(map);
    else
        Rgb24BoxAverage<Rgb32Pixels, 1, 2, kSourceBytes>(map);
}
