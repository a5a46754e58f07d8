// The SSE2 tier: groups of 8 pixels (16 at 1x1 and HalfV, 4 at the 8-wide modes).
#include "kernels/yuv/Yuy2ToRgb565_Simd128.h"

YUY2_TO_RGB565_128_COMMON(Sse2Tier, _SSE2)
YUY2_TO_RGB565_128_1X1_AND_HALFV(Sse2Tier, _SSE2)
// Field heights 240 and 288; the source alone chooses the loop and every store is unaligned.
YUY2_TO_RGB565_128_KERNEL(Yuy2ToRgb565_QuarterHHalfV_SSE2, Sse2Tier, 4, 2, 8, 2, ALIGN_TEST_SOURCE,
                          Yuy2ToRgb565_QuarterHHalfV)
// In field mode the destination and its pitch take part in the loop choice too.
YUY2_TO_RGB565_128_KERNEL_TESTS(Yuy2ToRgb565_EighthHQuarterV_SSE2, Sse2Tier, 8, 4, 4, 4, ALIGN_TEST_SOURCE,
                                ALIGN_TEST_ALL_FOUR, Yuy2ToRgb565_EighthHQuarterV)
