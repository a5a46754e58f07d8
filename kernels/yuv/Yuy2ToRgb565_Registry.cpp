// Which cells each tier of the YUY2-to-RGB565 family fills.
#include "kernels/yuv/Yuy2ToRgb565.h"

namespace {

const KernelEntry kScalar[] = {
    KERNEL_CELL(FILTER_DROP, PF_YUY2, PF_RGB565, SCALE_1X1, Yuy2ToRgb565_1x1),
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_DROP, PF_YUY2, PF_RGB565, Yuy2ToRgb565, _Drop)
    KERNEL_CELL(FILTER_AVERAGE, PF_YUY2, PF_RGB565, SCALE_1X1, Yuy2ToRgb565_1x1),
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_AVERAGE, PF_YUY2, PF_RGB565, Yuy2ToRgb565, )
};

const KernelEntry kMmx[] = {
    MODE_CELLS(KERNEL_MODES_0_TO_7, FILTER_AVERAGE, PF_YUY2, PF_RGB565, Yuy2ToRgb565, _MMX)
};

const KernelEntry kSse2[] = {
    MODE_CELLS(KERNEL_MODES_0_TO_7, FILTER_AVERAGE, PF_YUY2, PF_RGB565, Yuy2ToRgb565, _SSE2)
};

const KernelEntry kSse3[] = {
    MODE_CELLS(KERNEL_MODES_0_TO_7, FILTER_AVERAGE, PF_YUY2, PF_RGB565, Yuy2ToRgb565, _SSE3)
};

// No 1x1 or HalfV box kernel: the SSE3 ones stay in their cells. The point-sampling kernels
// write the scalar kernels' bytes, faster.
const KernelEntry kSsse3[] = {
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_DROP, PF_YUY2, PF_RGB565, Yuy2ToRgb565, _Drop_SSSE3)
    MODE_CELLS(KERNEL_MODES_1_TO_4_6_7, FILTER_AVERAGE, PF_YUY2, PF_RGB565, Yuy2ToRgb565, _SSSE3)
};

} // namespace

extern const KernelFamily g_yuy2ToRgb565Kernels = {
    "Yuy2ToRgb565",
    {KERNEL_TIER(kScalar), KERNEL_TIER(kMmx), KERNEL_TIER(kSse2), KERNEL_TIER(kSse3), KERNEL_TIER(kSsse3)},
};
