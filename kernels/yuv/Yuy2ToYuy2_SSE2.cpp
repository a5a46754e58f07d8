// SSE2 box averaging.
#include "kernels/yuv/Yuy2ToYuy2_Simd128.h"

YUY2_TO_YUY2_128_TIER(Sse2Tier, _SSE2)
