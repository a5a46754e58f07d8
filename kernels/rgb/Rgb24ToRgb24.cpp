#include "kernels/rgb/Rgb24ToRgb24.h"

#include "kernels/RowCopy.h"
#include "kernels/rgb/Rgb24Source.h"

namespace {

// Line 0 of every block of V lines, copied.
template <int V>
void CopyRows(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    if (IsEmptyFrame(width, height))
        return;
    const BlockMap map = MapRgb24Blocks<Rgb24Pixels, 1, V>(src, srcPitch, dst, width, height, dstPitch, NO_FIELD_RULE);
    CopyBlockRows<V>(map, static_cast<size_t>(RGB24_PIXEL_BYTES) * width);
}

} // namespace

SCALE_KERNEL(Rgb24ToRgb24_1x1)
{
    CopyRows<1>(src, srcPitch, dst, width, height, dstPitch);
}

SCALE_KERNEL(Rgb24ToRgb24_HalfV_Drop)
{
    CopyRows<2>(src, srcPitch, dst, width, height, dstPitch);
}

// Point sampling at the modes other than HalfV, whose kernel is the row copy above.
#define RGB24_DROP_KERNEL(mode, modeName, h, v, ...) \
    SCALE_KERNEL(Rgb24ToRgb24_##modeName##_Drop) { Rgb24PointSample<Rgb24Pixels, h, v>(src, srcPitch, dst, width, height, dstPitch); }

KERNEL_MODES_1_TO_4_6_7(RGB24_DROP_KERNEL)

// h x v blocks; field heights 480 and 576 divided by fieldDivisor.
#define RGB24_AVERAGE_KERNEL(name, h, v, fieldDivisor) \
    SCALE_KERNEL(name) { Rgb24Average<Rgb24Pixels, h, v>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor); }

// The 8 x 4 kernel takes the field heights of SCALE_EIGHTH.
RGB24_AVERAGE_KERNEL(Rgb24ToRgb24_Half, 2, 2, 2)
RGB24_AVERAGE_KERNEL(Rgb24ToRgb24_Quarter, 4, 4, 4)
RGB24_AVERAGE_KERNEL(Rgb24ToRgb24_HalfH, 2, 1, NO_FIELD_RULE)
RGB24_AVERAGE_KERNEL(Rgb24ToRgb24_QuarterHHalfV, 4, 2, 2)
RGB24_AVERAGE_KERNEL(Rgb24ToRgb24_HalfV, 1, 2, 2)
RGB24_AVERAGE_KERNEL(Rgb24ToRgb24_Eighth, 8, 8, 8)
RGB24_AVERAGE_KERNEL(Rgb24ToRgb24_EighthHQuarterV, 8, 4, 8)

SCALE_KERNEL(Rgb24ToRgb24_Any_Drop)
{
    Rgb24NearestNeighbour<Rgb24Pixels>(engine, src, srcPitch, dst, height, dstPitch);
}
