// Which cells each tier of the YV12-to-RGB families fills: RGB24, RGB32 and RGB565 at 1x1,
// with SIMD kernels for RGB24. The SSSE3 RGB24 kernel writes the SSE3 kernel's bytes, the
// SSSE3 RGB32 and RGB565 kernels the scalar kernels' bytes, faster.
#include "kernels/yuv/Yv12ToRgb.h"

namespace {

#define YV12_RGB(dst, fn) KERNEL_CELL(FILTER_AVERAGE, PF_YV12, dst, SCALE_1X1, fn)

const KernelEntry kScalar[] = {
    YV12_RGB(PF_RGB24, Yv12ToRgb24_1x1),
    YV12_RGB(PF_RGB32, Yv12ToRgb32_1x1),
    YV12_RGB(PF_RGB565, Yv12ToRgb565_1x1),
};

const KernelEntry kMmx[] = {YV12_RGB(PF_RGB24, Yv12ToRgb24_1x1_MMX)};
const KernelEntry kSse2[] = {YV12_RGB(PF_RGB24, Yv12ToRgb24_1x1_SSE2)};
const KernelEntry kSse3[] = {YV12_RGB(PF_RGB24, Yv12ToRgb24_1x1_SSE3)};
const KernelEntry kSsse3[] = {
    YV12_RGB(PF_RGB24, Yv12ToRgb24_1x1_SSSE3),
    YV12_RGB(PF_RGB32, Yv12ToRgb32_1x1_SSSE3),
    YV12_RGB(PF_RGB565, Yv12ToRgb565_1x1_SSSE3),
};

} // namespace

extern const KernelFamily g_yv12ToRgbKernels = {
    "Yv12ToRgb",
    {KERNEL_TIER(kScalar), KERNEL_TIER(kMmx), KERNEL_TIER(kSse2), KERNEL_TIER(kSse3), KERNEL_TIER(kSsse3)},
};
