// RGB24-to-YUY2 cell: mode 0 of FILTER_AVERAGE only; the other modes keep NullKernel. The
// SSSE3 kernel writes the same bytes as the SSE2 one.
#include "kernels/rgb/Rgb24ToYuy2.h"

namespace {

const KernelEntry kScalar[] = {
    KERNEL_CELL(FILTER_AVERAGE, PF_RGB24, PF_YUY2, SCALE_1X1, Rgb24ToYuy2_1x1),
};

const KernelEntry kSse2[] = {
    KERNEL_CELL(FILTER_AVERAGE, PF_RGB24, PF_YUY2, SCALE_1X1, Rgb24ToYuy2_1x1_SSE2),
};

const KernelEntry kSsse3[] = {
    KERNEL_CELL(FILTER_AVERAGE, PF_RGB24, PF_YUY2, SCALE_1X1, Rgb24ToYuy2_1x1_SSSE3),
};

} // namespace

extern const KernelFamily g_rgb24ToYuy2Kernels = {
    "Rgb24ToYuy2",
    {KERNEL_TIER(kScalar), NO_KERNEL_TIER, KERNEL_TIER(kSse2), NO_KERNEL_TIER, KERNEL_TIER(kSsse3)},
};
