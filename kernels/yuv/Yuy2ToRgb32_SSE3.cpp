// The SSE3 tier: the SSE2 kernels with LDDQU in their unaligned loop.
#include "kernels/yuv/Yuy2ToRgb32_Simd128.h"

YUY2_TO_RGB32_128_TIER(Sse3Tier, _SSE3)
YUY2_TO_RGB32_128_1X1_AND_HALFV(Sse3Tier, _SSE3)
