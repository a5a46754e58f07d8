#include "kernels/yuv/Yuy2ToRgb32.h"

#include "kernels/yuv/YuvToRgb.h"

namespace {

enum { RGB32_BYTES = 4 };

KERNEL_INLINE void StorePair(BYTE* out, const YuvPair& pair)
{
    const RgbPair rgb = TableConvertPair(pair);
    PackRgb32(out, rgb.first);
    PackRgb32(out + RGB32_BYTES, rgb.second);
}

// Reads the first row of each block only.
template <int Hf, int Vf>
void PointSampling(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    WalkYuy2Pairs<Hf, Vf>(MapYuy2Blocks<Hf, Vf>(src, srcPitch, dst, width, height, dstPitch, RGB32_BYTES, NO_FIELD_RULE),
                          [](const BYTE* const* rows, ptrdiff_t offset, BYTE* out) {
                              StorePair(out, PointSample<Hf>(rows[0] + offset));
                          });
}

// Box average of each block, of one field's rows at the field heights.
template <int Hf, int Vf>
void BoxAveraging(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch, int fieldDivisor)
{
    const BlockMap map = MapYuy2Blocks<Hf, Vf>(src, srcPitch, dst, width, height, dstPitch, RGB32_BYTES, fieldDivisor);
    const int count = map.blockRows.count;
    const int shift = Log2(Hf * count);
    WalkYuy2Pairs<Hf, Vf>(map, [count, shift](const BYTE* const* rows, ptrdiff_t offset, BYTE* out) {
        StorePair(out, BoxAverage<Hf>(rows, count, shift, offset));
    });
}

} // namespace

SCALE_KERNEL(Yuy2ToRgb32_1x1)
{
    PointSampling<1, 1>(src, srcPitch, dst, width, height, dstPitch);
}

#define YUY2_TO_RGB32_DROP_KERNEL(mode, modeName, hf, vf, ...) \
    SCALE_KERNEL(Yuy2ToRgb32_##modeName##_Drop) { PointSampling<hf, vf>(src, srcPitch, dst, width, height, dstPitch); }

KERNEL_MODES_1_TO_7(YUY2_TO_RGB32_DROP_KERNEL)

// hf x vf blocks; field heights 480 and 576 divided by fieldDivisor.
#define YUY2_TO_RGB32_AVERAGE_KERNEL(name, hf, vf, fieldDivisor) \
    SCALE_KERNEL(name) { BoxAveraging<hf, vf>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor); }

YUY2_TO_RGB32_AVERAGE_KERNEL(Yuy2ToRgb32_Half, 2, 2, 2)
YUY2_TO_RGB32_AVERAGE_KERNEL(Yuy2ToRgb32_Quarter, 4, 4, 4)
YUY2_TO_RGB32_AVERAGE_KERNEL(Yuy2ToRgb32_HalfH, 2, 1, NO_FIELD_RULE)
// Field heights 120 and 144, as for a vertical factor of 4.
YUY2_TO_RGB32_AVERAGE_KERNEL(Yuy2ToRgb32_QuarterHHalfV, 4, 2, 4)
YUY2_TO_RGB32_AVERAGE_KERNEL(Yuy2ToRgb32_HalfV, 1, 2, 2)
YUY2_TO_RGB32_AVERAGE_KERNEL(Yuy2ToRgb32_Eighth, 8, 8, 8)
YUY2_TO_RGB32_AVERAGE_KERNEL(Yuy2ToRgb32_EighthHQuarterV, 8, 4, 4)
