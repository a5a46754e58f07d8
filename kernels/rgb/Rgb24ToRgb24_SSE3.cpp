// The SSE2 kernels with every unaligned 16-byte load made by lddqu.
#include "kernels/rgb/Rgb24ToRgb24_Simd128.h"

RGB24_TO_RGB24_128_TIER(Sse3Tier, _SSE3)
RGB24_TO_RGB24_128_HALFV_KERNEL(Sse3Tier, _SSE3)
