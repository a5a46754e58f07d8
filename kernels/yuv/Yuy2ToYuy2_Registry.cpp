// The cells of the YUY2-to-YUY2 kernels, tier by tier. The RGB555 source rows read YUY2 too.
#include "kernels/yuv/Yuy2ToYuy2.h"

namespace {

#define YUY2_CELL(filter, src, mode, fn) KERNEL_CELL(filter, src, PF_YUY2, mode, fn)

#define DROP_ROW(src)                                                           \
    YUY2_CELL(FILTER_DROP, src, SCALE_1X1, Yuy2ToYuy2_1x1),                     \
    YUY2_CELL(FILTER_DROP, src, SCALE_HALF, Yuy2ToYuy2_Half_Drop),              \
    YUY2_CELL(FILTER_DROP, src, SCALE_QUARTER, Yuy2ToYuy2_Quarter_Drop),        \
    YUY2_CELL(FILTER_DROP, src, SCALE_HALF_H, Yuy2ToYuy2_HalfH_Drop),           \
    YUY2_CELL(FILTER_DROP, src, SCALE_QUARTER_H_HALF_V, Yuy2ToYuy2_QuarterHHalfV_Drop), \
    YUY2_CELL(FILTER_DROP, src, SCALE_HALF_V, Yuy2ToYuy2_HalfV_Drop),           \
    YUY2_CELL(FILTER_DROP, src, SCALE_EIGHTH, Yuy2ToYuy2_Eighth_Drop),          \
    YUY2_CELL(FILTER_DROP, src, SCALE_EIGHTH_H_QUARTER_V, Yuy2ToYuy2_EighthHQuarterV_Drop), \
    YUY2_CELL(FILTER_DROP, src, SCALE_ANY, Yuy2ToYuy2_Any_Drop)

// Mode 8 of the averaging rows is the bilinear resampler's.
#define AVERAGE_ROW(src)                                                        \
    YUY2_CELL(FILTER_AVERAGE, src, SCALE_1X1, Yuy2ToYuy2_1x1),                  \
    YUY2_CELL(FILTER_AVERAGE, src, SCALE_HALF, Yuy2ToYuy2_Half),                \
    YUY2_CELL(FILTER_AVERAGE, src, SCALE_QUARTER, Yuy2ToYuy2_Quarter),          \
    YUY2_CELL(FILTER_AVERAGE, src, SCALE_HALF_H, Yuy2ToYuy2_HalfH),             \
    YUY2_CELL(FILTER_AVERAGE, src, SCALE_QUARTER_H_HALF_V, Yuy2ToYuy2_QuarterHHalfV), \
    YUY2_CELL(FILTER_AVERAGE, src, SCALE_HALF_V, Yuy2ToYuy2_HalfV),             \
    YUY2_CELL(FILTER_AVERAGE, src, SCALE_EIGHTH, Yuy2ToYuy2_Eighth),            \
    YUY2_CELL(FILTER_AVERAGE, src, SCALE_EIGHTH_H_QUARTER_V, Yuy2ToYuy2_EighthHQuarterV)

const KernelEntry kScalar[] = {
    DROP_ROW(PF_RGB555),
    DROP_ROW(PF_YUY2),
    AVERAGE_ROW(PF_RGB555),
    AVERAGE_ROW(PF_YUY2),
};

#define SIMD_CELL(mode, fn) YUY2_CELL(FILTER_AVERAGE, PF_YUY2, mode, fn)

const KernelEntry kMmx[] = {
    SIMD_CELL(SCALE_HALF, Yuy2ToYuy2_Half_MMX),
    SIMD_CELL(SCALE_QUARTER, Yuy2ToYuy2_Quarter_MMX),
    SIMD_CELL(SCALE_HALF_H, Yuy2ToYuy2_HalfH_MMX),
    SIMD_CELL(SCALE_QUARTER_H_HALF_V, Yuy2ToYuy2_QuarterHHalfV_MMX),
    SIMD_CELL(SCALE_HALF_V, Yuy2ToYuy2_HalfV_MMX),
    SIMD_CELL(SCALE_EIGHTH, Yuy2ToYuy2_Eighth_MMX),
    SIMD_CELL(SCALE_EIGHTH_H_QUARTER_V, Yuy2ToYuy2_EighthHQuarterV_MMX),
};

const KernelEntry kSse2[] = {
    SIMD_CELL(SCALE_HALF, Yuy2ToYuy2_Half_SSE2),
    SIMD_CELL(SCALE_QUARTER, Yuy2ToYuy2_Quarter_SSE2),
    SIMD_CELL(SCALE_HALF_H, Yuy2ToYuy2_HalfH_SSE2),
    SIMD_CELL(SCALE_QUARTER_H_HALF_V, Yuy2ToYuy2_QuarterHHalfV_SSE2),
    SIMD_CELL(SCALE_HALF_V, Yuy2ToYuy2_HalfV_SSE2),
    SIMD_CELL(SCALE_EIGHTH, Yuy2ToYuy2_Eighth_SSE2),
    SIMD_CELL(SCALE_EIGHTH_H_QUARTER_V, Yuy2ToYuy2_EighthHQuarterV_SSE2),
};

const KernelEntry kSse3[] = {
    SIMD_CELL(SCALE_HALF, Yuy2ToYuy2_Half_SSE3),
    SIMD_CELL(SCALE_QUARTER, Yuy2ToYuy2_Quarter_SSE3),
    SIMD_CELL(SCALE_HALF_H, Yuy2ToYuy2_HalfH_SSE3),
    SIMD_CELL(SCALE_QUARTER_H_HALF_V, Yuy2ToYuy2_QuarterHHalfV_SSE3),
    SIMD_CELL(SCALE_HALF_V, Yuy2ToYuy2_HalfV_SSE3),
    SIMD_CELL(SCALE_EIGHTH, Yuy2ToYuy2_Eighth_SSE3),
    SIMD_CELL(SCALE_EIGHTH_H_QUARTER_V, Yuy2ToYuy2_EighthHQuarterV_SSE3),
};

// No SSSE3 kernel for SCALE_HALF_V: the SSE3 one stays in that cell.
const KernelEntry kSsse3[] = {
    SIMD_CELL(SCALE_HALF, Yuy2ToYuy2_Half_SSSE3),
    SIMD_CELL(SCALE_QUARTER, Yuy2ToYuy2_Quarter_SSSE3),
    SIMD_CELL(SCALE_HALF_H, Yuy2ToYuy2_HalfH_SSSE3),
    SIMD_CELL(SCALE_QUARTER_H_HALF_V, Yuy2ToYuy2_QuarterHHalfV_SSSE3),
    SIMD_CELL(SCALE_EIGHTH, Yuy2ToYuy2_Eighth_SSSE3),
    SIMD_CELL(SCALE_EIGHTH_H_QUARTER_V, Yuy2ToYuy2_EighthHQuarterV_SSSE3),
};

} // namespace

extern const KernelFamily g_yuy2ToYuy2Kernels = {
    "Yuy2ToYuy2",
    {KERNEL_TIER(kScalar), KERNEL_TIER(kMmx), KERNEL_TIER(kSse2), KERNEL_TIER(kSse3), KERNEL_TIER(kSsse3)},
};
