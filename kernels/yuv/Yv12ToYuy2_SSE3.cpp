// The SSE3 tier of YV12 to YUY2: the SSE2 kernel with LDDQU in its unaligned loop.
#include "kernels/yuv/Yv12ToYuy2Wide.h"

SCALE_KERNEL(Yv12ToYuy2_1x1_SSE3)
{
    InterleaveYv12Wide<Sse3Tier>(src, srcPitch, dst, width, height, dstPitch);
}
