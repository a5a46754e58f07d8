// The SSE2 kernels with every unaligned 16-byte load made by lddqu.
#include "kernels/rgb/Rgb24ToRgb24_Simd.h"
#include "kernels/rgb/Rgb24ToRgb24_SimdHalfV.h"

RGB24_TO_RGB24_SIMD_TIER(Sse3Tier, _SSE3)
RGB24_TO_RGB24_HALFV_KERNEL(Sse3Tier, _SSE3)
