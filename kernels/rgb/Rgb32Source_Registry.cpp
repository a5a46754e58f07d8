// RGB32-source cells: scalar kernels of FILTER_AVERAGE at modes 0-7 in every tier.
#include "kernels/rgb/Rgb32Source.h"

namespace {

const KernelEntry kScalar[] = {
    MODE_CELLS(KERNEL_MODES_0_TO_7, FILTER_AVERAGE, PF_RGB32, PF_RGB24, Rgb32ToRgb24, )
    MODE_CELLS(KERNEL_MODES_0_TO_7, FILTER_AVERAGE, PF_RGB32, PF_RGB32, Rgb32ToRgb32, )
    MODE_CELLS(KERNEL_MODES_0_TO_7, FILTER_AVERAGE, PF_RGB32, PF_RGB565, Rgb32ToRgb565, )
};

} // namespace

extern const KernelFamily g_rgb32SourceKernels = {
    "Rgb32Source",
    {KERNEL_TIER(kScalar), NO_KERNEL_TIER, NO_KERNEL_TIER, NO_KERNEL_TIER, NO_KERNEL_TIER},
};
