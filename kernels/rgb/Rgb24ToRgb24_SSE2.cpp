/*
 * Instantiates the SSE2 RGB24 box averages and the rounding line-pair average.
 */
#include "kernels/rgb/Rgb24ToRgb24_Simd.h"
#include "kernels/rgb/Rgb24ToRgb24_SimdHalfV.h"

RGB24_TO_RGB24_SIMD_TIER(Sse2Tier, _SSE2)
RGB24_TO_RGB24_HALFV_KERNEL(Sse2Tier, _SSE2)
