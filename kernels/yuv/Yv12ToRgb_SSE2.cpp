// The SSE2 tier of YV12 to RGB24.
#include "kernels/yuv/Yv12ToRgb24Wide.h"

SCALE_KERNEL(Yv12ToRgb24_1x1_SSE2)
{
    ConvertYv12ToRgb24Wide<Sse2Tier>(src, srcPitch, dst, width, height, dstPitch);
}
