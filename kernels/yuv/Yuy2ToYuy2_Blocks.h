// How the fixed-ratio YUY2-to-YUY2 kernels lay a destination frame over its source: the
// YUY2-source block map with 2-byte destination pixels, averaging one field at the
// interlaced frame heights divided by vf.
#ifndef NEMBRILL_KERNELS_YUV_YUY2TOYUY2_BLOCKS_H
#define NEMBRILL_KERNELS_YUV_YUY2TOYUY2_BLOCKS_H

#include "kernels/yuv/YuvToRgb.h"

namespace {

template <int hf, int vf>
KERNEL_INLINE BlockMap MapYuy2ToYuy2(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    return MapYuy2Blocks<hf, vf>(src, srcPitch, dst, width, height, dstPitch, YUY2_PIXEL_BYTES,
                                 vf > 1 ? vf : NO_FIELD_RULE);
}

} // namespace

#endif
