// The SSE3 tier of YV12 to RGB24: the SSE2 kernel with LDDQU in its unaligned loop.
#include "kernels/yuv/Yv12ToRgb24Wide.h"

SCALE_KERNEL(Yv12ToRgb24_1x1_SSE3)
{
    ConvertYv12ToRgb24Wide<Sse3Tier>(src, srcPitch, dst, width, height, dstPitch);
}
