// RGB24-to-YUY2 kernels (BT.601 studio range): double precision and SSE2 fixed point, the
// latter also with SSSE3 shuffles.
#ifndef NEMBRILL_KERNELS_RGB_RGB24TOYUY2_H
#define NEMBRILL_KERNELS_RGB_RGB24TOYUY2_H

#include <cstdint>

#include "engine/KernelTable.h"

// The scalar kernel's constants, in this order.
enum RgbToYuvFactor {
    RGB_TO_YUV_HALF,
    RGB_TO_YUV_V_B,
    RGB_TO_YUV_V_G,
    RGB_TO_YUV_CHROMA_OFFSET,
    RGB_TO_YUV_U_R,
    RGB_TO_YUV_U_G,
    RGB_TO_YUV_Y_G,
    RGB_TO_YUV_Y_R,
    RGB_TO_YUV_U_B_V_R,
    RGB_TO_YUV_LUMA_OFFSET,
    RGB_TO_YUV_Y_B,
    RGB_TO_YUV_FACTOR_COUNT,
};
extern const double g_rgbToYuvFactors[RGB_TO_YUV_FACTOR_COUNT];

// Eight vectors of eight words, factors in 1/4096: Y of R, G, B; chroma of R, G, B (even
// lanes U, odd lanes V); chroma offset; luma offset (both x 8, with 0.5 for rounding).
enum { RGB_TO_YUV_VECTOR_COUNT = 8, RGB_TO_YUV_LANES = 8 };
alignas(16) extern const int16_t g_rgbToYuvCoefficients[RGB_TO_YUV_VECTOR_COUNT][RGB_TO_YUV_LANES];

SCALE_KERNEL(Rgb24ToYuy2_1x1);
SCALE_KERNEL(Rgb24ToYuy2_1x1_SSE2);
SCALE_KERNEL(Rgb24ToYuy2_1x1_SSSE3);

#endif
