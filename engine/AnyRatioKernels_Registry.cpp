// The bilinear SCALE_ANY cells; the RGB555 source rows hold the kernels of RGB24 and YUY2.
#include "engine/AnyRatioKernels.h"

namespace {

// The three RGB24 cells of a source row, kernels of one tier.
#define RGB24_ANY_CELLS(src, tier)                                                  \
    KERNEL_CELL(FILTER_AVERAGE, src, PF_RGB565, SCALE_ANY, Rgb24ToRgb565_Any##tier), \
        KERNEL_CELL(FILTER_AVERAGE, src, PF_RGB24, SCALE_ANY, Rgb24ToRgb24_Any##tier), \
        KERNEL_CELL(FILTER_AVERAGE, src, PF_RGB32, SCALE_ANY, Rgb24ToRgb32_Any##tier)

const KernelEntry kScalar[] = {
    RGB24_ANY_CELLS(PF_RGB555, ),
    KERNEL_CELL(FILTER_AVERAGE, PF_RGB555, PF_YUY2, SCALE_ANY, Yuy2ToYuy2_Any),
    KERNEL_CELL(FILTER_AVERAGE, PF_YUY2, PF_YUY2, SCALE_ANY, Yuy2ToYuy2_Any),
    RGB24_ANY_CELLS(PF_RGB24, ),
};

const KernelEntry kMmx[] = {
    KERNEL_CELL(FILTER_AVERAGE, PF_YUY2, PF_YUY2, SCALE_ANY, Yuy2ToYuy2_Any_MMX),
};

// The same bytes as the scalar RGB24 kernels, faster.
const KernelEntry kSse2[] = {
    RGB24_ANY_CELLS(PF_RGB555, _SSE2),
    RGB24_ANY_CELLS(PF_RGB24, _SSE2),
};

// Columns blended first, with SSSE3 gathers: the same bytes again; YUY2 with the MMX kernel's bytes.
const KernelEntry kSsse3[] = {
    RGB24_ANY_CELLS(PF_RGB555, _SSSE3),
    RGB24_ANY_CELLS(PF_RGB24, _SSSE3),
    KERNEL_CELL(FILTER_AVERAGE, PF_YUY2, PF_YUY2, SCALE_ANY, Yuy2ToYuy2_Any_SSSE3),
};

#undef RGB24_ANY_CELLS

} // namespace

extern const KernelFamily g_anyRatioKernels = {
    "AnyRatio",
    {KERNEL_TIER(kScalar), KERNEL_TIER(kMmx), KERNEL_TIER(kSse2), NO_KERNEL_TIER, KERNEL_TIER(kSsse3)},
};

bool ReadsSimdTables(ScaleKernelFn kernel)
{
    return kernel == &Yuy2ToYuy2_Any_MMX || kernel == &Yuy2ToYuy2_Any_SSSE3;
}
