// Which cells each tier of the YV12-to-YUY2 family fills.
#include "kernels/yuv/Yv12ToYuy2.h"

namespace {

#define YV12_YUY2(fn) KERNEL_CELL(FILTER_AVERAGE, PF_YV12, PF_YUY2, SCALE_1X1, fn)

const KernelEntry kScalar[] = {
    MODE_CELLS(KERNEL_MODES_0_TO_7, FILTER_AVERAGE, PF_YV12, PF_YUY2, Yv12ToYuy2, )
};

const KernelEntry kMmx[] = {YV12_YUY2(Yv12ToYuy2_1x1_MMX)};
const KernelEntry kSse2[] = {
    YV12_YUY2(Yv12ToYuy2_1x1_SSE2),
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_AVERAGE, PF_YV12, PF_YUY2, Yv12ToYuy2, _SSE2)
};
const KernelEntry kSse3[] = {YV12_YUY2(Yv12ToYuy2_1x1_SSE3)};
// Unlike kSse2, this table has neither the 1x1 interleave nor mode 5.
const KernelEntry kSsse3[] = {
    MODE_CELLS(KERNEL_MODES_1_TO_4_6_7, FILTER_AVERAGE, PF_YV12, PF_YUY2, Yv12ToYuy2, _SSSE3)
};

} // namespace

// A namespace-scope const object has internal linkage by default in C++; extern makes this one
// visible to the linker whether or not a header declared it first.
extern const KernelFamily g_yv12ToYuy2Kernels = {
    "Yv12ToYuy2",
    {KERNEL_TIER(kScalar), KERNEL_TIER(kMmx), KERNEL_TIER(kSse2), KERNEL_TIER(kSse3), KERNEL_TIER(kSsse3)},
};
