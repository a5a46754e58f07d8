// The SSE3 tier: the SSE2 kernels with LDDQU in their unaligned loop.
#include "kernels/yuv/Yuy2ToRgb565_Simd128.h"

YUY2_TO_RGB565_128_COMMON(Sse3Tier, _SSE3)
YUY2_TO_RGB565_128_1X1_AND_HALFV(Sse3Tier, _SSE3)
// Field heights 240 and 288.
YUY2_TO_RGB565_128_KERNEL(Yuy2ToRgb565_QuarterHHalfV_SSE3, Sse3Tier, 4, 2, 8, 2, ALIGN_TEST_ALL_FOUR,
                          Yuy2ToRgb565_QuarterHHalfV)
YUY2_TO_RGB565_128_KERNEL(Yuy2ToRgb565_EighthHQuarterV_SSE3, Sse3Tier, 8, 4, 4, 4, ALIGN_TEST_SOURCE,
                          Yuy2ToRgb565_EighthHQuarterV)
