// The SSSE3 tier: the SSE3 kernels with PHADDW for the horizontal sums.
#include "kernels/yuv/Yuy2ToRgb32_Simd128.h"

YUY2_TO_RGB32_128_TIER(Ssse3Tier, _SSSE3)
