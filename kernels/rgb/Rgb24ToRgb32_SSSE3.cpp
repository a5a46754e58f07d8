// The SSSE3 kernels: the box averages with the pixel boundaries rejoined by palignr, and the
// 1:1 conversion, SCALE_HALF point sampling and nearest neighbour in steps of 8 pixels
// placed by pshufb.
#include "kernels/rgb/Rgb24DropSteps_Ssse3.h"
#include "kernels/rgb/Rgb24PixelSteps_Ssse3.h"
#include "kernels/rgb/Rgb24ToRgb32_Simd128.h"

RGB24_SOURCE_SIMD_KERNELS(Rgb24ToRgb32, Ssse3Tier, _SSSE3)

SCALE_KERNEL(Rgb24ToRgb32_1x1_SSSE3)
{
    Rgb24Steps1x1<Rgb32Steps>(src, srcPitch, dst, width, height, dstPitch);
}

SCALE_KERNEL(Rgb24ToRgb32_Half_Drop_SSSE3)
{
    Rgb24HalfDropSteps<Rgb32Steps>(src, srcPitch, dst, width, height, dstPitch);
}

SCALE_KERNEL(Rgb24ToRgb32_Any_Drop_SSSE3)
{
    Rgb24NearestSteps<Rgb32Steps>(engine, src, srcPitch, dst, height, dstPitch);
}
