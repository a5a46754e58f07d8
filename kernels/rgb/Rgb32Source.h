// RGB32-source kernels: box averages of the fixed modes into RGB24, RGB32 and RGB565.
#ifndef NEMBRILL_KERNELS_RGB_RGB32SOURCE_H
#define NEMBRILL_KERNELS_RGB_RGB32SOURCE_H

#include "engine/KernelTable.h"

// Box averages: X(mode name, h, v, field divisor, family, writer); field heights 480 and 576
// divided by the divisor. The 4 x 2 and 8 x 4 kernels take those of SCALE_QUARTER.
#define RGB32_SOURCE_AVERAGES(X, ...)          \
    X(Half, 2, 2, 2, __VA_ARGS__)              \
    X(Quarter, 4, 4, 4, __VA_ARGS__)           \
    X(HalfH, 2, 1, NO_FIELD_RULE, __VA_ARGS__) \
    X(QuarterHHalfV, 4, 2, 4, __VA_ARGS__)     \
    X(Eighth, 8, 8, 8, __VA_ARGS__)            \
    X(EighthHQuarterV, 8, 4, 4, __VA_ARGS__)

// The same with the SCALE_1X1 and SCALE_HALF_V averages of the RGB24 and RGB565 destinations.
#define RGB32_SOURCE_CONVERSIONS(X, ...)     \
    X(1x1, 1, 1, NO_FIELD_RULE, __VA_ARGS__) \
    X(HalfV, 1, 2, 2, __VA_ARGS__)           \
    RGB32_SOURCE_AVERAGES(X, __VA_ARGS__)

DECLARE_MODE_KERNELS(KERNEL_MODES_0_TO_7, Rgb32ToRgb24, )
DECLARE_MODE_KERNELS(KERNEL_MODES_0_TO_7, Rgb32ToRgb32, )
DECLARE_MODE_KERNELS(KERNEL_MODES_0_TO_7, Rgb32ToRgb565, )

DECLARE_MODE_KERNELS(KERNEL_MODES_0_TO_7, Rgb32ToRgb24, _SSE2)
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Rgb32ToRgb32, _SSE2)
DECLARE_MODE_KERNELS(KERNEL_MODES_0_TO_7, Rgb32ToRgb565, _SSE2)
DECLARE_MODE_KERNELS(KERNEL_MODES_0_TO_7, Rgb32ToRgb24, _SSSE3)
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_4_6_7, Rgb32ToRgb32, _SSSE3)
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_4_6_7, Rgb32ToRgb565, _SSSE3)

#endif
