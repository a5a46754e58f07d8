// The cells of the YUY2-to-YUY2 kernels, tier by tier. The RGB555 source rows read YUY2 too.
#include "kernels/yuv/Yuy2ToYuy2.h"

namespace {

#define YUY2_DROP_ROW(source)                                                                \
    KERNEL_CELL(FILTER_DROP, source, PF_YUY2, SCALE_1X1, Yuy2ToYuy2_1x1),                    \
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_DROP, source, PF_YUY2, Yuy2ToYuy2, _Drop)         \
    KERNEL_CELL(FILTER_DROP, source, PF_YUY2, SCALE_ANY, Yuy2ToYuy2_Any_Drop),

// Mode 8 of the averaging rows is the bilinear resampler's.
#define YUY2_AVERAGE_ROW(source)                                                             \
    KERNEL_CELL(FILTER_AVERAGE, source, PF_YUY2, SCALE_1X1, Yuy2ToYuy2_1x1),                 \
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_AVERAGE, source, PF_YUY2, Yuy2ToYuy2, )

const KernelEntry kScalar[] = {
    YUY2_DROP_ROW(PF_RGB555)
    YUY2_DROP_ROW(PF_YUY2)
    YUY2_AVERAGE_ROW(PF_RGB555)
    YUY2_AVERAGE_ROW(PF_YUY2)
};

const KernelEntry kMmx[] = {
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_AVERAGE, PF_YUY2, PF_YUY2, Yuy2ToYuy2, _MMX)
};

const KernelEntry kSse2[] = {
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_AVERAGE, PF_YUY2, PF_YUY2, Yuy2ToYuy2, _SSE2)
};

const KernelEntry kSse3[] = {
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_AVERAGE, PF_YUY2, PF_YUY2, Yuy2ToYuy2, _SSE3)
};

// No SSSE3 kernel for SCALE_HALF_V: the SSE3 one stays in that cell.
const KernelEntry kSsse3[] = {
    MODE_CELLS(KERNEL_MODES_1_TO_4_6_7, FILTER_AVERAGE, PF_YUY2, PF_YUY2, Yuy2ToYuy2, _SSSE3)
};

} // namespace

extern const KernelFamily g_yuy2ToYuy2Kernels = {
    "Yuy2ToYuy2",
    {KERNEL_TIER(kScalar), KERNEL_TIER(kMmx), KERNEL_TIER(kSse2), KERNEL_TIER(kSse3), KERNEL_TIER(kSsse3)},
};
