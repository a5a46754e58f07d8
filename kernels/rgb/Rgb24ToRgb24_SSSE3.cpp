// The SSE3 kernels with the pixel boundaries rejoined by palignr.
#include "kernels/rgb/Rgb24ToRgb24_Simd128.h"

RGB24_TO_RGB24_128_TIER(Ssse3Tier, _SSSE3)
