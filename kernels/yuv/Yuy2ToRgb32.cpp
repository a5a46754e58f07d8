/*
 * Generates the scalar YUY2-to-RGB32 kernels: 1x1, then point sampling and box averages for each
 * reducing mode.
 */
#include "kernels/yuv/Yuy2ToRgb32.h"

#include "kernels/yuv/Yuy2ToRgbScalar.h"

YUY2_TO_RGB_1X1_KERNEL(Yuy2ToRgb32, Rgb32Pixel)
KERNEL_MODES_1_TO_7(YUY2_TO_RGB_DROP_KERNEL, Yuy2ToRgb32, Rgb32Pixel)
KERNEL_MODES_1_TO_7(YUY2_TO_RGB_AVERAGE_KERNEL, Yuy2ToRgb32, Rgb32Pixel)
