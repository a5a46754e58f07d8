// Which cells each tier of the YUY2-to-RGB32 family fills.
#include "kernels/yuv/Yuy2ToRgb32.h"

namespace {

const KernelEntry kScalar[] = {
    KERNEL_CELL(FILTER_DROP, PF_YUY2, PF_RGB32, SCALE_1X1, Yuy2ToRgb32_1x1),
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_DROP, PF_YUY2, PF_RGB32, Yuy2ToRgb32, _Drop)
    KERNEL_CELL(FILTER_AVERAGE, PF_YUY2, PF_RGB32, SCALE_1X1, Yuy2ToRgb32_1x1),
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_AVERAGE, PF_YUY2, PF_RGB32, Yuy2ToRgb32, )
};

const KernelEntry kMmx[] = {
    MODE_CELLS(KERNEL_MODES_0_TO_7, FILTER_AVERAGE, PF_YUY2, PF_RGB32, Yuy2ToRgb32, _MMX)
};

const KernelEntry kSse2[] = {
    MODE_CELLS(KERNEL_MODES_0_TO_7, FILTER_AVERAGE, PF_YUY2, PF_RGB32, Yuy2ToRgb32, _SSE2)
};

const KernelEntry kSse3[] = {
    MODE_CELLS(KERNEL_MODES_0_TO_7, FILTER_AVERAGE, PF_YUY2, PF_RGB32, Yuy2ToRgb32, _SSE3)
};

// No HalfV box kernel: the SSE3 one stays in its cell. The 1x1 kernel writes the SSE3 kernel's
// bytes, faster, and so do the point-sampling kernels the scalar kernels'.
const KernelEntry kSsse3[] = {
    KERNEL_CELL(FILTER_AVERAGE, PF_YUY2, PF_RGB32, SCALE_1X1, Yuy2ToRgb32_1x1_SSSE3),
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_DROP, PF_YUY2, PF_RGB32, Yuy2ToRgb32, _Drop_SSSE3)
    MODE_CELLS(KERNEL_MODES_1_TO_4_6_7, FILTER_AVERAGE, PF_YUY2, PF_RGB32, Yuy2ToRgb32, _SSSE3)
};

} // namespace

extern const KernelFamily g_yuy2ToRgb32Kernels = {
    "Yuy2ToRgb32",
    {KERNEL_TIER(kScalar), KERNEL_TIER(kMmx), KERNEL_TIER(kSse2), KERNEL_TIER(kSse3), KERNEL_TIER(kSsse3)},
};
