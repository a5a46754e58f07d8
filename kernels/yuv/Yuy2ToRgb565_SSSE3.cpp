// The SSSE3 tier: the SSE3 kernels with PHADDW for the horizontal sums.
#include "kernels/yuv/Yuy2ToRgb565_Simd128.h"

YUY2_TO_RGB565_128_COMMON(Ssse3Tier, _SSSE3)
// Field heights 120 and 144, as in the scalar kernel of this mode.
YUY2_TO_RGB565_128_KERNEL(Yuy2ToRgb565_QuarterHHalfV_SSSE3, Ssse3Tier, 4, 2, 8, 4, ALIGN_TEST_ALL_FOUR,
                          Yuy2ToRgb565_QuarterHHalfV)
YUY2_TO_RGB565_128_KERNEL(Yuy2ToRgb565_EighthHQuarterV_SSSE3, Ssse3Tier, 8, 4, 4, 4, ALIGN_TEST_SOURCE,
                          Yuy2ToRgb565_EighthHQuarterV)
