// The scalar kernels of the YUY2-to-RGB families, over a destination `Pixel`:
//   static constexpr int kBytesPerPixel;
//   static void Pack(BYTE* out, const RgbBytes& rgb);
// Every pair converted by the table conversion; point sampling or box averages of the block.
#ifndef NEMBRILL_KERNELS_YUV_YUY2TORGBSCALAR_H
#define NEMBRILL_KERNELS_YUV_YUY2TORGBSCALAR_H

#include "kernels/yuv/YuvToRgb.h"

namespace {

struct Rgb24Pixel {
    static constexpr int kBytesPerPixel = 3;
    static KERNEL_INLINE void Pack(BYTE* out, const RgbBytes& rgb) { PackRgb24(out, rgb); }
};

struct Rgb32Pixel {
    static constexpr int kBytesPerPixel = 4;
    static KERNEL_INLINE void Pack(BYTE* out, const RgbBytes& rgb) { PackRgb32(out, rgb); }
};

struct Rgb565Pixel {
    static constexpr int kBytesPerPixel = 2;
    static KERNEL_INLINE void Pack(BYTE* out, const RgbBytes& rgb) { PackRgb565(out, rgb); }
};

template <class Pixel>
KERNEL_INLINE void StoreTablePair(BYTE* out, const YuvPair& pair)
{
    const RgbPair rgb = TableConvertPair(pair);
    Pixel::Pack(out, rgb.first);
    Pixel::Pack(out + Pixel::kBytesPerPixel, rgb.second);
}

// Reads the first row of each block only.
template <class Pixel, int Hf, int Vf>
void Yuy2PointSampling(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    const BlockMap map = MapYuy2Blocks<Hf, Vf>(src, srcPitch, dst, width, height, dstPitch, Pixel::kBytesPerPixel,
                                               NO_FIELD_RULE);
    WalkYuy2Pairs<Hf, Vf>(map, [](const BYTE* const* rows, ptrdiff_t offset, BYTE* out) {
        StoreTablePair<Pixel>(out, PointSample<Hf>(rows[0] + offset));
    });
}

// Box average of each block of the map, of the rows it reads.
template <class Pixel, int Hf, int Vf>
KERNEL_INLINE void Yuy2BoxAveragePairs(const BlockMap& map)
{
    const int count = map.blockRows.count;
    const int shift = Log2(Hf * count);
    WalkYuy2Pairs<Hf, Vf>(map, [count, shift](const BYTE* const* rows, ptrdiff_t offset, BYTE* out) {
        StoreTablePair<Pixel>(out, BoxAverage<Hf>(rows, count, shift, offset));
    });
}

// Box average of each block, of one field's rows at the field heights 480 and 576 divided
// by fieldDivisor.
template <class Pixel, int Hf, int Vf>
void Yuy2BoxAveraging(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch,
                      int fieldDivisor)
{
    Yuy2BoxAveragePairs<Pixel, Hf, Vf>(MapYuy2Blocks<Hf, Vf>(src, srcPitch, dst, width, height, dstPitch,
                                                             Pixel::kBytesPerPixel, fieldDivisor));
}

// The field rule of the scalar box averages: the vertical factor, but 4 (field heights 120
// and 144) at 4 x 2, and none without vertical reduction.
constexpr int ScalarFieldDivisor(int h, int v)
{
    return v == 1 ? NO_FIELD_RULE : h == 4 && v == 2 ? 4 : v;
}

} // namespace

// Entries of the mode lists of engine/KernelTable.h, defining a family's point-sampling
// (Family_Mode_Drop) and box-average (Family_Mode) kernel of one mode over Pixel.
#define YUY2_TO_RGB_DROP_KERNEL(mode, modeName, h, v, family, Pixel)                          \
    SCALE_KERNEL(family##_##modeName##_Drop)                                                  \
    {                                                                                         \
        Yuy2PointSampling<Pixel, h, v>(src, srcPitch, dst, width, height, dstPitch);          \
    }

#define YUY2_TO_RGB_AVERAGE_KERNEL(mode, modeName, h, v, family, Pixel)                                             \
    SCALE_KERNEL(family##_##modeName)                                                                               \
    {                                                                                                               \
        Yuy2BoxAveraging<Pixel, h, v>(src, srcPitch, dst, width, height, dstPitch, ScalarFieldDivisor(h, v));       \
    }

// The plain conversion of a family, the kernel of both filter rows at 1x1.
#define YUY2_TO_RGB_1X1_KERNEL(family, Pixel) \
    SCALE_KERNEL(family##_1x1) { Yuy2PointSampling<Pixel, 1, 1>(src, srcPitch, dst, width, height, dstPitch); }

#endif
