/*
 * Instantiates the SSE2 kernels of the RGB24-to-RGB565 box averages for Sse2Tier.
 */
#include "kernels/rgb/Rgb24ToRgb565_Simd128.h"

RGB24_SOURCE_SIMD_KERNELS(Rgb24ToRgb565, Sse2Tier, _SSE2)
