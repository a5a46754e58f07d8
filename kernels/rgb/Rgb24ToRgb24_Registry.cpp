// RGB24-to-RGB24 cells. The RGB555 source rows hold the scalar RGB24 kernels; the SIMD
// tiers fill only the RGB24 row of FILTER_AVERAGE.
#include "kernels/rgb/Rgb24ToRgb24.h"

namespace {

#define RGB24_SCALAR_ROWS(source)                                                               \
    KERNEL_CELL(FILTER_DROP, source, PF_RGB24, SCALE_1X1, Rgb24ToRgb24_1x1),                    \
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_DROP, source, PF_RGB24, Rgb24ToRgb24, _Drop)         \
    KERNEL_CELL(FILTER_DROP, source, PF_RGB24, SCALE_ANY, Rgb24ToRgb24_Any_Drop),               \
    KERNEL_CELL(FILTER_AVERAGE, source, PF_RGB24, SCALE_1X1, Rgb24ToRgb24_1x1),                 \
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_AVERAGE, source, PF_RGB24, Rgb24ToRgb24, )

const KernelEntry kScalar[] = {
    RGB24_SCALAR_ROWS(PF_RGB555)
    RGB24_SCALAR_ROWS(PF_RGB24)
};

const KernelEntry kSse2[] = {
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_AVERAGE, PF_RGB24, PF_RGB24, Rgb24ToRgb24, _SSE2)
};

const KernelEntry kSse3[] = {
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_AVERAGE, PF_RGB24, PF_RGB24, Rgb24ToRgb24, _SSE3)
};

// No SCALE_HALF_V box kernel: the SSE3 one stays in its cell. The point-sampling kernels
// give the scalar kernels' bytes, faster.
const KernelEntry kSsse3[] = {
    MODE_CELLS(RGB24_DROP_STEP_MODES, FILTER_DROP, PF_RGB24, PF_RGB24, Rgb24ToRgb24, _Drop_SSSE3)
    KERNEL_CELL(FILTER_DROP, PF_RGB24, PF_RGB24, SCALE_ANY, Rgb24ToRgb24_Any_Drop_SSSE3),
    MODE_CELLS(KERNEL_MODES_1_TO_4_6_7, FILTER_AVERAGE, PF_RGB24, PF_RGB24, Rgb24ToRgb24, _SSSE3)
};

} // namespace

extern const KernelFamily g_rgb24ToRgb24Kernels = {
    "Rgb24ToRgb24",
    {KERNEL_TIER(kScalar), NO_KERNEL_TIER, KERNEL_TIER(kSse2), KERNEL_TIER(kSse3), KERNEL_TIER(kSsse3)},
};
