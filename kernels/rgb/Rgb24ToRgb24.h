// RGB24-to-RGB24 kernels: row copy, point sampling, box averages and nearest neighbour.
#ifndef NEMBRILL_KERNELS_RGB_RGB24TORGB24_H
#define NEMBRILL_KERNELS_RGB_RGB24TORGB24_H

#include "engine/KernelTable.h"

SCALE_KERNEL(Rgb24ToRgb24_1x1);
SCALE_KERNEL(Rgb24ToRgb24_Any_Drop);
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Rgb24ToRgb24, _Drop)
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Rgb24ToRgb24, )
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Rgb24ToRgb24, _SSE2)
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Rgb24ToRgb24, _SSE3)
DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_4_6_7, Rgb24ToRgb24, _SSSE3)

// The point-sampling modes of blocks two and four pixels wide, gathered in SSSE3 steps.
#define RGB24_DROP_STEP_MODES(X, ...)                           \
    X(SCALE_HALF, Half, 2, 2, __VA_ARGS__)                      \
    X(SCALE_QUARTER, Quarter, 4, 4, __VA_ARGS__)                \
    X(SCALE_HALF_H, HalfH, 2, 1, __VA_ARGS__)                   \
    X(SCALE_QUARTER_H_HALF_V, QuarterHHalfV, 4, 2, __VA_ARGS__)

DECLARE_MODE_KERNELS(RGB24_DROP_STEP_MODES, Rgb24ToRgb24, _Drop_SSSE3)
SCALE_KERNEL(Rgb24ToRgb24_Any_Drop_SSSE3);

#endif
