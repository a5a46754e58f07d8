// The SSE3 kernels with the pixel boundaries rejoined by palignr, and point sampling of blocks
// two and four pixels wide and nearest neighbour in steps of 8 pixels gathered by pshufb.
#include "kernels/rgb/Rgb24DropSteps_Ssse3.h"
#include "kernels/rgb/Rgb24PixelSteps_Ssse3.h"
#include "kernels/rgb/Rgb24ToRgb24_Simd128.h"

RGB24_TO_RGB24_128_TIER(Ssse3Tier, _SSSE3)

#define RGB24_DROP_STEPS_KERNEL(mode, modeName, h, v, ...) \
    SCALE_KERNEL(Rgb24ToRgb24_##modeName##_Drop_SSSE3) { Rgb24PointSteps<Rgb24Steps, h, v>(src, srcPitch, dst, width, height, dstPitch); }

RGB24_DROP_STEP_MODES(RGB24_DROP_STEPS_KERNEL)

#undef RGB24_DROP_STEPS_KERNEL

SCALE_KERNEL(Rgb24ToRgb24_Any_Drop_SSSE3)
{
    Rgb24NearestSteps<Rgb24Steps>(engine, src, srcPitch, dst, height, dstPitch);
}
