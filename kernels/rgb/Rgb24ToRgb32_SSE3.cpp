// The SSE2 kernels with every unaligned 16-byte load made by lddqu.
#include "kernels/rgb/Rgb24ToRgb32_Simd128.h"

RGB24_SOURCE_SIMD_KERNELS(Rgb24ToRgb32, Sse3Tier, _SSE3)
