// SSE3 box averaging: the SSE2 kernels with LDDQU for every unaligned load.
#include "kernels/yuv/Yuy2ToYuy2_Simd128.h"

YUY2_TO_YUY2_128_TIER(Sse3Tier, _SSE3)
