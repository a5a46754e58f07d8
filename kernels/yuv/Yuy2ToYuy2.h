// YUY2-to-YUY2 kernels: the row copy, point sampling at the fixed ratios and at any ratio,
// and box averaging at the fixed ratios in every processor tier.
#ifndef NEMBRILL_KERNELS_YUV_YUY2TOYUY2_H
#define NEMBRILL_KERNELS_YUV_YUY2TOYUY2_H

#include "engine/KernelTable.h"

#define YUY2_TO_YUY2_KERNEL(name) \
    void name(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width, int height, \
              int dstPitch)

YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_1x1);

YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Half_Drop);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Quarter_Drop);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_HalfH_Drop);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_QuarterHHalfV_Drop);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_HalfV_Drop);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Eighth_Drop);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_EighthHQuarterV_Drop);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Any_Drop);

YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Half);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Quarter);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_HalfH);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_QuarterHHalfV);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_HalfV);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Eighth);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_EighthHQuarterV);

YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Half_MMX);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Quarter_MMX);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_HalfH_MMX);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_QuarterHHalfV_MMX);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_HalfV_MMX);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Eighth_MMX);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_EighthHQuarterV_MMX);

YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Half_SSE2);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Quarter_SSE2);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_HalfH_SSE2);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_QuarterHHalfV_SSE2);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_HalfV_SSE2);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Eighth_SSE2);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_EighthHQuarterV_SSE2);

YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Half_SSE3);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Quarter_SSE3);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_HalfH_SSE3);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_QuarterHHalfV_SSE3);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_HalfV_SSE3);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Eighth_SSE3);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_EighthHQuarterV_SSE3);

YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Half_SSSE3);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Quarter_SSSE3);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_HalfH_SSSE3);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_QuarterHHalfV_SSSE3);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_Eighth_SSSE3);
YUY2_TO_YUY2_KERNEL(Yuy2ToYuy2_EighthHQuarterV_SSSE3);

#endif
