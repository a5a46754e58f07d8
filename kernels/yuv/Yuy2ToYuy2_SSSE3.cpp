// SSSE3 box averaging: horizontal sums by PHADDW, word and byte orders by PSHUFB, unaligned
// loads by LDDQU. Unlike the SSE2 and SSE3 tiers, the 4-wide kernels test all four addresses.
#include "kernels/yuv/Yuy2ToYuy2_Simd128.h"

YUY2_TO_YUY2_128_KERNEL(Yuy2ToYuy2_Half_SSSE3, Ssse3Tier, 2, 2, ALIGN_TEST_ALL_FOUR, Yuy2ToYuy2_Half)
YUY2_TO_YUY2_128_KERNEL(Yuy2ToYuy2_Quarter_SSSE3, Ssse3Tier, 4, 4, ALIGN_TEST_ALL_FOUR, Yuy2ToYuy2_Quarter)
YUY2_TO_YUY2_128_KERNEL(Yuy2ToYuy2_HalfH_SSSE3, Ssse3Tier, 2, 1, ALIGN_TEST_ALL_FOUR, Yuy2ToYuy2_HalfH)
YUY2_TO_YUY2_128_KERNEL(Yuy2ToYuy2_QuarterHHalfV_SSSE3, Ssse3Tier, 4, 2, ALIGN_TEST_ALL_FOUR, Yuy2ToYuy2_QuarterHHalfV)
YUY2_TO_YUY2_128_KERNEL(Yuy2ToYuy2_Eighth_SSSE3, Ssse3Tier, 8, 8, ALIGN_TEST_SOURCE, Yuy2ToYuy2_Eighth)
YUY2_TO_YUY2_128_KERNEL(Yuy2ToYuy2_EighthHQuarterV_SSSE3, Ssse3Tier, 8, 4, ALIGN_TEST_SOURCE, Yuy2ToYuy2_EighthHQuarterV)
