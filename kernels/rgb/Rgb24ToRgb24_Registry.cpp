// RGB24-to-RGB24 cells. The RGB555 source rows hold the scalar RGB24 kernels; the SIMD
// tiers fill only the RGB24 row of FILTER_AVERAGE.
#include "kernels/rgb/Rgb24ToRgb24.h"

namespace {

#define RGB24_SCALAR_ROW(source)                                                                            \
    KERNEL_CELL(FILTER_DROP, source, PF_RGB24, SCALE_1X1, Rgb24ToRgb24_1x1),                                \
    KERNEL_CELL(FILTER_DROP, source, PF_RGB24, SCALE_HALF, Rgb24ToRgb24_Half_Drop),                         \
    KERNEL_CELL(FILTER_DROP, source, PF_RGB24, SCALE_QUARTER, Rgb24ToRgb24_Quarter_Drop),                   \
    KERNEL_CELL(FILTER_DROP, source, PF_RGB24, SCALE_HALF_H, Rgb24ToRgb24_HalfH_Drop),                      \
    KERNEL_CELL(FILTER_DROP, source, PF_RGB24, SCALE_QUARTER_H_HALF_V, Rgb24ToRgb24_QuarterHHalfV_Drop),    \
    KERNEL_CELL(FILTER_DROP, source, PF_RGB24, SCALE_HALF_V, Rgb24ToRgb24_HalfV_Drop),                      \
    KERNEL_CELL(FILTER_DROP, source, PF_RGB24, SCALE_EIGHTH, Rgb24ToRgb24_Eighth_Drop),                     \
    KERNEL_CELL(FILTER_DROP, source, PF_RGB24, SCALE_EIGHTH_H_QUARTER_V, Rgb24ToRgb24_EighthHQuarterV_Drop), \
    KERNEL_CELL(FILTER_DROP, source, PF_RGB24, SCALE_ANY, Rgb24ToRgb24_Any_Drop),                           \
    KERNEL_CELL(FILTER_AVERAGE, source, PF_RGB24, SCALE_1X1, Rgb24ToRgb24_1x1),                             \
    KERNEL_CELL(FILTER_AVERAGE, source, PF_RGB24, SCALE_HALF, Rgb24ToRgb24_Half),                           \
    KERNEL_CELL(FILTER_AVERAGE, source, PF_RGB24, SCALE_QUARTER, Rgb24ToRgb24_Quarter),                     \
    KERNEL_CELL(FILTER_AVERAGE, source, PF_RGB24, SCALE_HALF_H, Rgb24ToRgb24_HalfH),                        \
    KERNEL_CELL(FILTER_AVERAGE, source, PF_RGB24, SCALE_QUARTER_H_HALF_V, Rgb24ToRgb24_QuarterHHalfV),      \
    KERNEL_CELL(FILTER_AVERAGE, source, PF_RGB24, SCALE_HALF_V, Rgb24ToRgb24_HalfV),                        \
    KERNEL_CELL(FILTER_AVERAGE, source, PF_RGB24, SCALE_EIGHTH, Rgb24ToRgb24_Eighth),                       \
    KERNEL_CELL(FILTER_AVERAGE, source, PF_RGB24, SCALE_EIGHTH_H_QUARTER_V, Rgb24ToRgb24_EighthHQuarterV)

const KernelEntry kScalar[] = {
    RGB24_SCALAR_ROW(PF_RGB555),
    RGB24_SCALAR_ROW(PF_RGB24),
};

#define RGB24_SIMD_CELLS(suffix)                                                                                \
    KERNEL_CELL(FILTER_AVERAGE, PF_RGB24, PF_RGB24, SCALE_HALF, Rgb24ToRgb24_Half##suffix),                     \
    KERNEL_CELL(FILTER_AVERAGE, PF_RGB24, PF_RGB24, SCALE_QUARTER, Rgb24ToRgb24_Quarter##suffix),               \
    KERNEL_CELL(FILTER_AVERAGE, PF_RGB24, PF_RGB24, SCALE_HALF_H, Rgb24ToRgb24_HalfH##suffix),                  \
    KERNEL_CELL(FILTER_AVERAGE, PF_RGB24, PF_RGB24, SCALE_QUARTER_H_HALF_V, Rgb24ToRgb24_QuarterHHalfV##suffix), \
    KERNEL_CELL(FILTER_AVERAGE, PF_RGB24, PF_RGB24, SCALE_EIGHTH, Rgb24ToRgb24_Eighth##suffix),                 \
    KERNEL_CELL(FILTER_AVERAGE, PF_RGB24, PF_RGB24, SCALE_EIGHTH_H_QUARTER_V, Rgb24ToRgb24_EighthHQuarterV##suffix)

const KernelEntry kSse2[] = {
    RGB24_SIMD_CELLS(_SSE2),
    KERNEL_CELL(FILTER_AVERAGE, PF_RGB24, PF_RGB24, SCALE_HALF_V, Rgb24ToRgb24_HalfV_SSE2),
};

const KernelEntry kSse3[] = {
    RGB24_SIMD_CELLS(_SSE3),
    KERNEL_CELL(FILTER_AVERAGE, PF_RGB24, PF_RGB24, SCALE_HALF_V, Rgb24ToRgb24_HalfV_SSE3),
};

// No SCALE_HALF_V kernel: the SSE3 one stays in its cell.
const KernelEntry kSsse3[] = {
    RGB24_SIMD_CELLS(_SSSE3),
};

} // namespace

extern const KernelFamily g_rgb24ToRgb24Kernels = {
    "Rgb24ToRgb24",
    {KERNEL_TIER(kScalar), NO_KERNEL_TIER, KERNEL_TIER(kSse2), KERNEL_TIER(kSse3), KERNEL_TIER(kSsse3)},
};
