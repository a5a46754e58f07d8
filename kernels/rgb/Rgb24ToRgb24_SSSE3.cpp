// The SSE3 kernels with the pixel boundaries rejoined by palignr.
#include "kernels/rgb/Rgb24ToRgb24_Simd.h"

RGB24_TO_RGB24_SIMD_TIER(Ssse3Tier, _SSSE3)
