// The SSE2 tier of YV12 to YUY2.
#include "kernels/yuv/Yv12ToYuy2Wide.h"

SCALE_KERNEL(Yv12ToYuy2_1x1_SSE2)
{
    InterleaveYv12Wide<Sse2Tier>(src, srcPitch, dst, width, height, dstPitch);
}
