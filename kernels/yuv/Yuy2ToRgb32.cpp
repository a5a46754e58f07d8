#include "kernels/yuv/Yuy2ToRgb32.h"

#include "kernels/yuv/YuvToRgb.h"

namespace {

enum { RGB32_BYTES = 4 };

void StorePair(BYTE* out, const YuvPair& pair)
{
    const RgbPair rgb = TableConvertPair(pair);
    PackRgb32(out, rgb.first);
    PackRgb32(out + RGB32_BYTES, rgb.second);
}

// Reads the first row of each block only.
template <int Hf, int Vf>
void PointSampling(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    WalkYuy2Pairs<Hf, Vf, RGB32_BYTES>(src, srcPitch, dst, width, height, dstPitch, ReadBlockRows(Vf, false),
                                       [](const BYTE* const* rows, ptrdiff_t offset, BYTE* out) {
                                           StorePair(out, PointSample<Hf>(rows[0] + offset));
                                       });
}

// Box average of each block, of one field's rows at the field heights.
template <int Hf, int Vf, int FieldDivisor>
void BoxAveraging(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    const BlockRows blockRows = ReadBlockRows(Vf, InFieldMode(AbsoluteHeight(height), FieldDivisor));
    const int shift = Log2OfPowerOfTwo(Hf * blockRows.count);
    WalkYuy2Pairs<Hf, Vf, RGB32_BYTES>(src, srcPitch, dst, width, height, dstPitch, blockRows,
                                       [blockRows, shift](const BYTE* const* rows, ptrdiff_t offset, BYTE* out) {
                                           StorePair(out, BoxAverage<Hf>(rows, blockRows.count, shift, offset));
                                       });
}

} // namespace

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_1x1)
{
    PointSampling<1, 1>(src, srcPitch, dst, width, height, dstPitch);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Half_Drop)
{
    PointSampling<2, 2>(src, srcPitch, dst, width, height, dstPitch);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Quarter_Drop)
{
    PointSampling<4, 4>(src, srcPitch, dst, width, height, dstPitch);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfH_Drop)
{
    PointSampling<2, 1>(src, srcPitch, dst, width, height, dstPitch);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_QuarterHHalfV_Drop)
{
    PointSampling<4, 2>(src, srcPitch, dst, width, height, dstPitch);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfV_Drop)
{
    PointSampling<1, 2>(src, srcPitch, dst, width, height, dstPitch);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Eighth_Drop)
{
    PointSampling<8, 8>(src, srcPitch, dst, width, height, dstPitch);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_EighthHQuarterV_Drop)
{
    PointSampling<8, 4>(src, srcPitch, dst, width, height, dstPitch);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Half)
{
    BoxAveraging<2, 2, 2>(src, srcPitch, dst, width, height, dstPitch);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Quarter)
{
    BoxAveraging<4, 4, 4>(src, srcPitch, dst, width, height, dstPitch);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfH)
{
    BoxAveraging<2, 1, 0>(src, srcPitch, dst, width, height, dstPitch);
}

// Field heights 120 and 144, as for a vertical factor of 4.
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_QuarterHHalfV)
{
    BoxAveraging<4, 2, 4>(src, srcPitch, dst, width, height, dstPitch);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfV)
{
    BoxAveraging<1, 2, 2>(src, srcPitch, dst, width, height, dstPitch);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Eighth)
{
    BoxAveraging<8, 8, 8>(src, srcPitch, dst, width, height, dstPitch);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_EighthHQuarterV)
{
    BoxAveraging<8, 4, 4>(src, srcPitch, dst, width, height, dstPitch);
}
