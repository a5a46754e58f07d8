// The SSE3 kernels with the pixel boundaries rejoined by palignr.
#include "kernels/rgb/Rgb24ToRgb32_Simd128.h"

RGB24_SOURCE_SIMD_KERNELS(Rgb24ToRgb32, Ssse3Tier, _SSSE3)
