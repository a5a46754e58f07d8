// The SSSE3 tier: the SSE3 kernel with the RGB24 interleave by PSHUFB.
#include "kernels/yuv/Yuy2ToRgb24_Simd128.h"

YUY2_TO_RGB24_128_KERNEL(Yuy2ToRgb24_1x1_SSSE3, Ssse3Tier)
