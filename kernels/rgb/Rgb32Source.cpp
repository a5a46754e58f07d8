/*
 * Defines the scalar RGB32-source kernels for RGB24, RGB32 and RGB565 destinations. The mode lists
 * expand into kernels that go through Average, which maps the blocks and runs the RGB24 box
 * average with the RGB32 pixel size. RGB32 to RGB32 at 1:1 copies rows instead.
 */
#include "kernels/rgb/Rgb32Source.h"

#include "kernels/RowCopy.h"
#include "kernels/rgb/Rgb32Source_Scheme.h"

namespace {

template <class Writer, int H, int V>
void Average(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch, int fieldDivisor)
{
    if (!IsEmptyFrame(width, height))
        Rgb24BoxAverage<Writer, H, V, kRgb32SourceBytes>(
            MapRgb32Blocks<Writer, H, V>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor));
}

} // namespace

// X(Half, 2, 2, 2, Rgb32ToRgb24, Rgb24Pixels) becomes Rgb32ToRgb24_Half, calling
// Average<Rgb24Pixels, 2, 2> with field divisor 2.
#define RGB32_SOURCE_AVERAGE_KERNEL_(modeName, h, v, fieldDivisor, family, writer)        \
    SCALE_KERNEL(family##_##modeName)                                                     \
    {                                                                                     \
        Average<writer, h, v>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor); \
    }

// Rgb32ToRgb32 takes the shorter list because its 1x1 and HalfV kernels are written out below; the
// longer one would define them twice.
RGB32_SOURCE_CONVERSIONS(RGB32_SOURCE_AVERAGE_KERNEL_, Rgb32ToRgb24, Rgb24Pixels)
RGB32_SOURCE_AVERAGES(RGB32_SOURCE_AVERAGE_KERNEL_, Rgb32ToRgb32, Rgb32Pixels)
RGB32_SOURCE_CONVERSIONS(RGB32_SOURCE_AVERAGE_KERNEL_, Rgb32ToRgb565, Rgb565Pixels)

SCALE_KERNEL(Rgb32ToRgb32_1x1)
{
    if (!IsEmptyFrame(width, height))
        CopyBlockRows<1>(MapRgb32Blocks<Rgb32Pixels, 1, 1>(src, srcPitch, dst, width, height, dstPitch, NO_FIELD_RULE),
                         static_cast<size_t>(kRgb32SourceBytes) * width);
}

SCALE_KERNEL(Rgb32ToRgb32_HalfV)
{
    Rgb32ToRgb32HalfV(src, srcPitch, dst, width, height, dstPitch,
                      Rgb24ScalarColumns<Rgb32Pixels, 1, 2, kRgb32SourceBytes>());
}
