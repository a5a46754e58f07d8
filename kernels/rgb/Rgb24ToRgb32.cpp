/*
 * Generates the scalar RGB24-to-RGB32 kernels from the shared scheme with a four-byte writer.
 */
#include "kernels/rgb/Rgb24ToRgb32.h"

#include "kernels/rgb/Rgb24Source.h"
#include "kernels/rgb/Rgb24ToRgb32_Pixels.h"
#include "kernels/rgb/Rgb24ToRgb32_Scheme.h"

RGB24_SOURCE_SCALAR_KERNELS(Rgb24ToRgb32, Rgb32Pixels)
