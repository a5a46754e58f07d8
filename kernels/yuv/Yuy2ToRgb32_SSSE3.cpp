// The SSSE3 tier: the SSE3 kernels with PHADDW for the horizontal sums, and a 1x1 kernel
// writing the SSE3 kernel's bytes with PMADDUBSW products.
#include "kernels/yuv/Yuy2ToRgb32_Simd128.h"

YUY2_TO_RGB32_128_TIER(Ssse3Tier, _SSSE3)
YUY2_TO_RGB32_128_1X1(Ssse3Tier, _SSSE3)
