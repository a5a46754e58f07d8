/*
 * Converts YUY2 to RGB565 without SIMD, through one kernel per reduction mode built on two shared
 * templates. Pixels are converted in pairs, each from a point sample or a box average. The SIMD
 * tiers hand leftover columns to the 1x1 and averaging kernels, so a change here also reaches
 * their right edge.
 */
#include "kernels/yuv/Yuy2ToRgb565.h"

#include "kernels/yuv/Yuy2ToRgbScalar.h"

// Fills the 1x1 cell of both filter rows, since averaging a one-pixel block gives that pixel.
SCALE_KERNEL(Yuy2ToRgb565_1x1)
{
    Yuy2PointSampling<Rgb565Pixel, 1, 1>(src, srcPitch, dst, width, height, dstPitch);
}

// No field divisor is passed, because point sampling applies no field rule. At hf 4, eight source
// pixels (16 bytes) become two RGB565 words (4 bytes).
#define YUY2_TO_RGB565_DROP_KERNEL(name, hf, vf) \
    SCALE_KERNEL(name) { Yuy2PointSampling<Rgb565Pixel, hf, vf>(src, srcPitch, dst, width, height, dstPitch); }

YUY2_TO_RGB565_DROP_KERNEL(Yuy2ToRgb565_Half_Drop, 2, 2)
YUY2_TO_RGB565_DROP_KERNEL(Yuy2ToRgb565_Quarter_Drop, 4, 4)
YUY2_TO_RGB565_DROP_KERNEL(Yuy2ToRgb565_HalfH_Drop, 2, 1)
YUY2_TO_RGB565_DROP_KERNEL(Yuy2ToRgb565_QuarterHHalfV_Drop, 4, 2)
YUY2_TO_RGB565_DROP_KERNEL(Yuy2ToRgb565_HalfV_Drop, 1, 2)
YUY2_TO_RGB565_DROP_KERNEL(Yuy2ToRgb565_Eighth_Drop, 8, 8)
YUY2_TO_RGB565_DROP_KERNEL(Yuy2ToRgb565_EighthHQuarterV_Drop, 8, 4)

// hf x vf blocks; field heights 480 and 576 divided by fieldDivisor.
#define YUY2_TO_RGB565_AVERAGE_KERNEL(name, hf, vf, fieldDivisor)                                          \
    SCALE_KERNEL(name)                                                                                     \
    {                                                                                                      \
        Yuy2BoxAveraging<Rgb565Pixel, hf, vf>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor);  \
    }

YUY2_TO_RGB565_AVERAGE_KERNEL(Yuy2ToRgb565_Half, 2, 2, 2)
YUY2_TO_RGB565_AVERAGE_KERNEL(Yuy2ToRgb565_Quarter, 4, 4, 4)
YUY2_TO_RGB565_AVERAGE_KERNEL(Yuy2ToRgb565_HalfH, 2, 1, NO_FIELD_RULE)
// Field heights 120 and 144, as for a vertical factor of 4.
YUY2_TO_RGB565_AVERAGE_KERNEL(Yuy2ToRgb565_QuarterHHalfV, 4, 2, 4)
YUY2_TO_RGB565_AVERAGE_KERNEL(Yuy2ToRgb565_HalfV, 1, 2, 2)
YUY2_TO_RGB565_AVERAGE_KERNEL(Yuy2ToRgb565_Eighth, 8, 8, 8)
YUY2_TO_RGB565_AVERAGE_KERNEL(Yuy2ToRgb565_EighthHQuarterV, 8, 4, 4)
