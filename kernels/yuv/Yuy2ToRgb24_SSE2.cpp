// The SSE2 tier: groups of sixteen pixels.
#include "kernels/yuv/Yuy2ToRgb24_Simd128.h"

YUY2_TO_RGB24_128_KERNEL(Yuy2ToRgb24_1x1_SSE2, Sse2Tier)
