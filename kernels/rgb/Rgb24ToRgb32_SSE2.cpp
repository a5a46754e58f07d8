/*
 * Generates the SSE2 RGB24-to-RGB32 box averages, with scalar kernels finishing leftover columns.
 */
#include "kernels/rgb/Rgb24ToRgb32_Simd128.h"

RGB24_SOURCE_SIMD_KERNELS(Rgb24ToRgb32, Sse2Tier, _SSE2)
