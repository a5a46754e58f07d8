// RGB32-source cells: scalar kernels of FILTER_AVERAGE at modes 0-7 in every tier; the SSE2
// tier adds 128-bit kernels of the same bytes (the RGB32 row copy excepted), the SSSE3 tier
// its box averages by pmaddubsw and every RGB24 kernel packed by pshufb.
#include "kernels/rgb/Rgb32Source.h"

namespace {

const KernelEntry kScalar[] = {
    MODE_CELLS(KERNEL_MODES_0_TO_7, FILTER_AVERAGE, PF_RGB32, PF_RGB24, Rgb32ToRgb24, )
    MODE_CELLS(KERNEL_MODES_0_TO_7, FILTER_AVERAGE, PF_RGB32, PF_RGB32, Rgb32ToRgb32, )
    MODE_CELLS(KERNEL_MODES_0_TO_7, FILTER_AVERAGE, PF_RGB32, PF_RGB565, Rgb32ToRgb565, )
};

const KernelEntry kSse2[] = {
    MODE_CELLS(KERNEL_MODES_0_TO_7, FILTER_AVERAGE, PF_RGB32, PF_RGB24, Rgb32ToRgb24, _SSE2)
    MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_AVERAGE, PF_RGB32, PF_RGB32, Rgb32ToRgb32, _SSE2)
    MODE_CELLS(KERNEL_MODES_0_TO_7, FILTER_AVERAGE, PF_RGB32, PF_RGB565, Rgb32ToRgb565, _SSE2)
};

const KernelEntry kSsse3[] = {
    MODE_CELLS(KERNEL_MODES_0_TO_7, FILTER_AVERAGE, PF_RGB32, PF_RGB24, Rgb32ToRgb24, _SSSE3)
    MODE_CELLS(KERNEL_MODES_1_TO_4_6_7, FILTER_AVERAGE, PF_RGB32, PF_RGB32, Rgb32ToRgb32, _SSSE3)
    MODE_CELLS(KERNEL_MODES_1_TO_4_6_7, FILTER_AVERAGE, PF_RGB32, PF_RGB565, Rgb32ToRgb565, _SSSE3)
};

} // namespace

extern const KernelFamily g_rgb32SourceKernels = {
    "Rgb32Source",
    {KERNEL_TIER(kScalar), NO_KERNEL_TIER, KERNEL_TIER(kSse2), NO_KERNEL_TIER, KERNEL_TIER(kSsse3)},
};
