// The SSSE3 kernels: the box averages with the pixel boundaries rejoined by palignr, and the
// 1:1 conversion, SCALE_HALF point sampling and nearest neighbour in steps of 8 pixels
// placed by pshufb.
#include "kernels/rgb/Rgb24DropSteps_Ssse3.h"
#include "kernels/rgb/Rgb24PixelSteps_Ssse3.h"
#include "kernels/rgb/Rgb24ToRgb565_Simd128.h"

RGB24_SOURCE_SIMD_KERNELS(Rgb24ToRgb565, Ssse3Tier, _SSSE3)

SCALE_KERNEL(Rgb24ToRgb565_1x1_SSSE3)
{
    Rgb24Steps1x1<Rgb565Steps>(src, srcPitch, dst, width, height, dstPitch);
}

SCALE_KERNEL(Rgb24ToRgb565_Half_Drop_SSSE3)
{
    Rgb24HalfDropSteps<Rgb565Steps>(src, srcPitch, dst, width, height, dstPitch);
}

SCALE_KERNEL(Rgb24ToRgb565_Any_Drop_SSSE3)
{
    Rgb24NearestSteps<Rgb565Steps>(engine, src, srcPitch, dst, height, dstPitch);
}
