// The SSE3 tier: the SSE2 kernel with LDDQU in its unaligned loop.
#include "kernels/yuv/Yuy2ToRgb24_Simd128.h"

YUY2_TO_RGB24_128_KERNEL(Yuy2ToRgb24_1x1_SSE3, Sse3Tier)
