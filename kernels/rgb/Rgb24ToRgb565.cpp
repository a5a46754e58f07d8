/*
 * Generates the scalar RGB24-to-RGB565 kernels from the scheme shared with RGB32.
 */
#include "kernels/rgb/Rgb24ToRgb565.h"

#include "kernels/rgb/Rgb24Source.h"
#include "kernels/rgb/Rgb24ToRgb32_Scheme.h"
#include "kernels/rgb/Rgb24ToRgb565_Pixels.h"

RGB24_SOURCE_SCALAR_KERNELS(Rgb24ToRgb565, Rgb565Pixels)
