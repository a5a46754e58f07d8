// The SSSE3 tier of YV12 to RGB24: the SSE3 kernel with the RGB24 interleave by PSHUFB.
#include "kernels/yuv/Yv12ToRgb24Wide.h"

SCALE_KERNEL(Yv12ToRgb24_1x1_SSSE3)
{
    ConvertYv12ToRgb24Wide<Ssse3Tier>(src, srcPitch, dst, width, height, dstPitch);
}
