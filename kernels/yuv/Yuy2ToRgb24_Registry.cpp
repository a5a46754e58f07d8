// Which cells each tier of the YUY2-to-RGB24 family fills: no FILTER_DROP row, the 1x1
// cell in the MMX, SSE2 and SSE3 tiers and every mode up to 7 in SSSE3, whose 1x1 kernel
// writes the SSE3 kernel's bytes and whose box averages the scalar kernels' bytes, faster.
#include "kernels/yuv/Yuy2ToRgb24.h"

namespace {

const KernelEntry kScalar[] = {
    MODE_CELLS(KERNEL_MODES_0_TO_7, FILTER_AVERAGE, PF_YUY2, PF_RGB24, Yuy2ToRgb24, )
};

const KernelEntry kMmx[] = {
    KERNEL_CELL(FILTER_AVERAGE, PF_YUY2, PF_RGB24, SCALE_1X1, Yuy2ToRgb24_1x1_MMX),
};

const KernelEntry kSse2[] = {
    KERNEL_CELL(FILTER_AVERAGE, PF_YUY2, PF_RGB24, SCALE_1X1, Yuy2ToRgb24_1x1_SSE2),
};

const KernelEntry kSse3[] = {
    KERNEL_CELL(FILTER_AVERAGE, PF_YUY2, PF_RGB24, SCALE_1X1, Yuy2ToRgb24_1x1_SSE3),
};

const KernelEntry kSsse3[] = {
    KERNEL_CELL(FILTER_AVERAGE, PF_YUY2, PF_RGB24, SCALE_1X1, Yuy2ToRgb24_1x1_SSSE3),
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_AVERAGE, PF_YUY2, PF_RGB24, Yuy2ToRgb24, _SSSE3)
};

} // namespace

extern const KernelFamily g_yuy2ToRgb24Kernels = {
    "Yuy2ToRgb24",
    {KERNEL_TIER(kScalar), KERNEL_TIER(kMmx), KERNEL_TIER(kSse2), KERNEL_TIER(kSse3), KERNEL_TIER(kSsse3)},
};
