// RGB24-to-RGB24 kernels: row copy, point sampling, box averages and nearest neighbour.
#ifndef NEMBRILL_KERNELS_RGB_RGB24TORGB24_H
#define NEMBRILL_KERNELS_RGB_RGB24TORGB24_H

#include "engine/KernelTable.h"

#define RGB24_KERNEL(name) \
    void name(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)

#define RGB24_MODE_KERNELS(suffix)               \
    RGB24_KERNEL(Rgb24ToRgb24_Half##suffix);     \
    RGB24_KERNEL(Rgb24ToRgb24_Quarter##suffix);  \
    RGB24_KERNEL(Rgb24ToRgb24_HalfH##suffix);    \
    RGB24_KERNEL(Rgb24ToRgb24_QuarterHHalfV##suffix); \
    RGB24_KERNEL(Rgb24ToRgb24_Eighth##suffix);   \
    RGB24_KERNEL(Rgb24ToRgb24_EighthHQuarterV##suffix)

RGB24_KERNEL(Rgb24ToRgb24_1x1);
RGB24_KERNEL(Rgb24ToRgb24_HalfV_Drop);
RGB24_KERNEL(Rgb24ToRgb24_Any_Drop);
RGB24_KERNEL(Rgb24ToRgb24_HalfV);
RGB24_KERNEL(Rgb24ToRgb24_HalfV_SSE2);
RGB24_KERNEL(Rgb24ToRgb24_HalfV_SSE3);
RGB24_MODE_KERNELS(_Drop);
RGB24_MODE_KERNELS();
RGB24_MODE_KERNELS(_SSE2);
RGB24_MODE_KERNELS(_SSE3);
RGB24_MODE_KERNELS(_SSSE3);

#undef RGB24_MODE_KERNELS
#undef RGB24_KERNEL

// The two field heights of an averaging kernel: the interlaced frame heights divided by v.
#define RGB24_FIELD_HEIGHTS(v) FIELD_FRAME_HEIGHTS[0] / (v), FIELD_FRAME_HEIGHTS[1] / (v)

// The scalar box average of one fixed mode with the field decision already taken: the
// leftover columns of the SIMD kernels. Pitches are resolved and positive.
void Rgb24ToRgb24_AverageColumns(ScaleMode mode, bool fieldRows, const BYTE* src, int srcPitch, BYTE* dst,
                                 int width, int height, int dstPitch);

#endif
