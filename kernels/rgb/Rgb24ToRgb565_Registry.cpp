// RGB24-to-RGB565 cells. The RGB555 source rows hold the scalar kernels; MMX and the 128-bit
// tiers fill only the RGB24 row of FILTER_AVERAGE, SCALE_HALF_V staying scalar. SSSE3 also
// takes the 1:1 cell from MMX, and the FILTER_DROP SCALE_HALF and SCALE_ANY cells of the RGB24
// row from the scalar kernels, with kernels that write the same bytes.
#include "kernels/rgb/Rgb24ToRgb565.h"

namespace {

#define RGB24_TO_RGB565_SCALAR_ROWS(source)                                               \
    KERNEL_CELL(FILTER_DROP, source, PF_RGB565, SCALE_1X1, Rgb24ToRgb565_1x1),            \
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_DROP, source, PF_RGB565, Rgb24ToRgb565, _Drop) \
    KERNEL_CELL(FILTER_DROP, source, PF_RGB565, SCALE_ANY, Rgb24ToRgb565_Any_Drop),       \
    KERNEL_CELL(FILTER_AVERAGE, source, PF_RGB565, SCALE_1X1, Rgb24ToRgb565_1x1),         \
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_AVERAGE, source, PF_RGB565, Rgb24ToRgb565, )

const KernelEntry kScalar[] = {
    RGB24_TO_RGB565_SCALAR_ROWS(PF_RGB555)
    RGB24_TO_RGB565_SCALAR_ROWS(PF_RGB24)
};

const KernelEntry kMmx[] = {
    KERNEL_CELL(FILTER_AVERAGE, PF_RGB24, PF_RGB565, SCALE_1X1, Rgb24ToRgb565_1x1_MMX),
};

const KernelEntry kSse2[] = {
    MODE_CELLS(KERNEL_MODES_1_TO_4_6_7, FILTER_AVERAGE, PF_RGB24, PF_RGB565, Rgb24ToRgb565, _SSE2)
};

const KernelEntry kSse3[] = {
    MODE_CELLS(KERNEL_MODES_1_TO_4_6_7, FILTER_AVERAGE, PF_RGB24, PF_RGB565, Rgb24ToRgb565, _SSE3)
};

const KernelEntry kSsse3[] = {
    KERNEL_CELL(FILTER_DROP, PF_RGB24, PF_RGB565, SCALE_HALF, Rgb24ToRgb565_Half_Drop_SSSE3),
    KERNEL_CELL(FILTER_DROP, PF_RGB24, PF_RGB565, SCALE_ANY, Rgb24ToRgb565_Any_Drop_SSSE3),
    KERNEL_CELL(FILTER_AVERAGE, PF_RGB24, PF_RGB565, SCALE_1X1, Rgb24ToRgb565_1x1_SSSE3),
    MODE_CELLS(KERNEL_MODES_1_TO_4_6_7, FILTER_AVERAGE, PF_RGB24, PF_RGB565, Rgb24ToRgb565, _SSSE3)
};

} // namespace

extern const KernelFamily g_rgb24ToRgb565Kernels = {
    "Rgb24ToRgb565",
    {KERNEL_TIER(kScalar), KERNEL_TIER(kMmx), KERNEL_TIER(kSse2), KERNEL_TIER(kSse3), KERNEL_TIER(kSsse3)},
};
