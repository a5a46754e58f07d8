// The SSE2 tier: groups of 8 pixels (16 at 1x1, 4 at the 8-wide modes).
#include "kernels/yuv/Yuy2ToRgb32_Simd128.h"

YUY2_TO_RGB32_128_TIER(Sse2Tier, _SSE2)
YUY2_TO_RGB32_128_1X1_AND_HALFV(Sse2Tier, _SSE2)
