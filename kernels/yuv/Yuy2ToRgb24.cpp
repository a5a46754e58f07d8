/*
 * Supplies the scalar YUY2-to-RGB24 kernels: a 1x1 conversion by point sampling, and one box
 * average for each reducing mode, stamped out by a macro. The 1x1 kernel also finishes the columns
 * the MMX kernel leaves after its last whole group.
 */
#include "kernels/yuv/Yuy2ToRgb24.h"

#include "kernels/yuv/Yuy2ToRgbScalar.h"

SCALE_KERNEL(Yuy2ToRgb24_1x1)
{
    // A 1x1 block holds one source pixel, so there is nothing to average and no field divisor to
    // pass.
    Yuy2PointSampling<Rgb24Pixel, 1, 1>(src, srcPitch, dst, width, height, dstPitch);
}

// hf x vf blocks; field heights 480 and 576 divided by fieldDivisor.
#define YUY2_TO_RGB24_AVERAGE_KERNEL(name, hf, vf, fieldDivisor)                                           \
    SCALE_KERNEL(name)                                                                                     \
    {                                                                                                      \
        Yuy2BoxAveraging<Rgb24Pixel, hf, vf>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor);   \
    }

// Divisor 2 puts the field heights at 480 / 2 = 240 and 576 / 2 = 288.
YUY2_TO_RGB24_AVERAGE_KERNEL(Yuy2ToRgb24_Half, 2, 2, 2)
YUY2_TO_RGB24_AVERAGE_KERNEL(Yuy2ToRgb24_Quarter, 4, 4, 4)
YUY2_TO_RGB24_AVERAGE_KERNEL(Yuy2ToRgb24_HalfH, 2, 1, NO_FIELD_RULE)
// Field heights 120 and 144, as for a vertical factor of 4.
YUY2_TO_RGB24_AVERAGE_KERNEL(Yuy2ToRgb24_QuarterHHalfV, 4, 2, 4)
YUY2_TO_RGB24_AVERAGE_KERNEL(Yuy2ToRgb24_HalfV, 1, 2, 2)
YUY2_TO_RGB24_AVERAGE_KERNEL(Yuy2ToRgb24_Eighth, 8, 8, 8)
YUY2_TO_RGB24_AVERAGE_KERNEL(Yuy2ToRgb24_EighthHQuarterV, 8, 4, 4)
