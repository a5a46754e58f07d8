// The SIMD RGB24-to-RGB24 box averages of one tier, on the RGB24-source walk with 3-byte
// pixels; their leftover columns take the scalar formula under the SIMD field decision.
#ifndef NEMBRILL_KERNELS_RGB_RGB24TORGB24_SIMD_H
#define NEMBRILL_KERNELS_RGB_RGB24TORGB24_SIMD_H

#include "kernels/rgb/Rgb24SourceSimd.h"
#include "kernels/rgb/Rgb24ToRgb24.h"

namespace {

template <class Tier, int H, int V>
KERNEL_INLINE void Rgb24ToRgb24Groups(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch,
                                      int fieldDivisor)
{
    if (IsEmptyFrame(width, height))
        return;
    const BlockMap map = MapRgb24Blocks<Rgb24PixelsSimd, H, V>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor);
    Rgb24AverageGroups<Tier, Rgb24PixelsSimd, H, V>(map, Rgb24ScalarColumns<Rgb24PixelsSimd, H, V>());
}

} // namespace

#define RGB24_TO_RGB24_SIMD_KERNEL(name, tier, h, v, fieldDivisor) \
    SCALE_KERNEL(name) { Rgb24ToRgb24Groups<tier, h, v>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor); }

// The six kernels of one tier. Unlike the scalar one, the 4 x 2 kernel takes the field
// heights of SCALE_QUARTER; the 8 x 4 kernel, as in every tier, those of SCALE_EIGHTH.
#define RGB24_TO_RGB24_SIMD_TIER(tier, suffix)                                                  \
    RGB24_TO_RGB24_SIMD_KERNEL(Rgb24ToRgb24_Half##suffix, tier, 2, 2, 2)                        \
    RGB24_TO_RGB24_SIMD_KERNEL(Rgb24ToRgb24_Quarter##suffix, tier, 4, 4, 4)                     \
    RGB24_TO_RGB24_SIMD_KERNEL(Rgb24ToRgb24_HalfH##suffix, tier, 2, 1, NO_FIELD_RULE)           \
    RGB24_TO_RGB24_SIMD_KERNEL(Rgb24ToRgb24_QuarterHHalfV##suffix, tier, 4, 2, 4)               \
    RGB24_TO_RGB24_SIMD_KERNEL(Rgb24ToRgb24_Eighth##suffix, tier, 8, 8, 8)                      \
    RGB24_TO_RGB24_SIMD_KERNEL(Rgb24ToRgb24_EighthHQuarterV##suffix, tier, 8, 4, 8)

#endif
