// Which cells each tier of the YV12-to-YUY2 family fills.
#include "kernels/yuv/Yv12ToYuy2.h"

namespace {

#define YV12_YUY2(mode, fn) KERNEL_CELL(FILTER_AVERAGE, PF_YV12, PF_YUY2, mode, fn)

const KernelEntry kScalar[] = {
    YV12_YUY2(SCALE_1X1, Yv12ToYuy2_1x1),
    YV12_YUY2(SCALE_HALF, Yv12ToYuy2_Half),
    YV12_YUY2(SCALE_QUARTER, Yv12ToYuy2_Quarter),
    YV12_YUY2(SCALE_HALF_H, Yv12ToYuy2_HalfH),
    YV12_YUY2(SCALE_QUARTER_H_HALF_V, Yv12ToYuy2_QuarterHHalfV),
    YV12_YUY2(SCALE_HALF_V, Yv12ToYuy2_HalfV),
    YV12_YUY2(SCALE_EIGHTH, Yv12ToYuy2_Eighth),
    YV12_YUY2(SCALE_EIGHTH_H_QUARTER_V, Yv12ToYuy2_EighthHQuarterV),
};

const KernelEntry kMmx[] = {YV12_YUY2(SCALE_1X1, Yv12ToYuy2_1x1_MMX)};
const KernelEntry kSse2[] = {YV12_YUY2(SCALE_1X1, Yv12ToYuy2_1x1_SSE2)};
const KernelEntry kSse3[] = {YV12_YUY2(SCALE_1X1, Yv12ToYuy2_1x1_SSE3)};

} // namespace

extern const KernelFamily g_yv12ToYuy2Kernels = {
    "Yv12ToYuy2",
    {KERNEL_TIER(kScalar), KERNEL_TIER(kMmx), KERNEL_TIER(kSse2), KERNEL_TIER(kSse3), NO_KERNEL_TIER},
};
