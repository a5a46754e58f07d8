// The decimation scheme of every kernel with an RGB24 source, scalar part: point sampling,
// box averaging and nearest neighbour, each over a destination `Writer`:
//   static constexpr int kBytesPerPixel;                      destination pixel size
//   static void Store(BYTE* out, int blue, int green, int red);  one destination pixel
// (the SIMD walks add a group store, kernels/rgb/Rgb24Source128.h).
#ifndef NEMBRILL_KERNELS_RGB_RGB24SOURCE_H
#define NEMBRILL_KERNELS_RGB_RGB24SOURCE_H

#include <cstdint>
#include <cstring>

#include "engine/CQZ_Scale.h"
#include "kernels/KernelShape.h"

enum { RGB24_PIXEL_BYTES = 3 };

namespace {

// RGB24 destination pixels: the three bytes as they are.
struct Rgb24Pixels {
    static constexpr int kBytesPerPixel = RGB24_PIXEL_BYTES;

    static KERNEL_INLINE void Store(BYTE* out, int blue, int green, int red)
    {
        out[0] = static_cast<BYTE>(blue);
        out[1] = static_cast<BYTE>(green);
        out[2] = static_cast<BYTE>(red);
    }
};

KERNEL_INLINE bool IsEmptyFrame(int width, int height)
{
    return width <= 0 || height == 0;
}

// An RGB24 source of H x V blocks under a Writer destination.
template <class Writer, int H, int V>
KERNEL_INLINE BlockMap MapRgb24Blocks(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch,
                                      int fieldDivisor)
{
    return MapBlocks<H, V>(src, srcPitch, dst, width, height, dstPitch, RGB24_PIXEL_BYTES, Writer::kBytesPerPixel,
                           fieldDivisor);
}

// Each destination pixel is the source pixel at column H x of line 0 of its block.
template <class Writer, int H, int V>
void Rgb24PointSample(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    if (IsEmptyFrame(width, height))
        return;
    const BlockMap map = MapRgb24Blocks<Writer, H, V>(src, srcPitch, dst, width, height, dstPitch, NO_FIELD_RULE);
    for (int y = 0; y < map.rows; ++y) {
        const BYTE* in = SourceRow(map.walk, V * y);
        BYTE* out = map.OutRow(y);
        for (int x = 0; x < map.width; ++x) {
            const BYTE* pixel = in + RGB24_PIXEL_BYTES * H * x;
            Writer::Store(out + Writer::kBytesPerPixel * x, pixel[0], pixel[1], pixel[2]);
        }
    }
}

// Each channel: the sum over the block's lines read and H pixels, shifted right by log2 of
// the sample count. Also the walk of RGB32 sources (SrcPixelBytes 4), whose X is not read.
template <class Writer, int H, int V, int SrcPixelBytes = RGB24_PIXEL_BYTES>
void Rgb24BoxAverage(const BlockMap& map)
{
    const int shift = Log2(H * V) - (map.field ? 1 : 0);
    for (int y = 0; y < map.rows; ++y) {
        BYTE* out = map.OutRow(y);
        for (int x = 0; x < map.width; ++x) {
            int sum[3] = {0, 0, 0};
            for (int line = 0; line < map.blockRows.count; ++line) {
                const BYTE* pixel = map.BlockRow(y, line, V) + SrcPixelBytes * H * x;
                for (int i = 0; i < H; ++i) {
                    sum[0] += pixel[SrcPixelBytes * i];
                    sum[1] += pixel[SrcPixelBytes * i + 1];
                    sum[2] += pixel[SrcPixelBytes * i + 2];
                }
            }
            Writer::Store(out + Writer::kBytesPerPixel * x, sum[0] >> shift, sum[1] >> shift, sum[2] >> shift);
        }
    }
}

template <class Writer, int H, int V>
void Rgb24Average(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch, int fieldDivisor)
{
    if (!IsEmptyFrame(width, height))
        Rgb24BoxAverage<Writer, H, V>(
            MapRgb24Blocks<Writer, H, V>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor));
}

// The leftover of a SIMD kernel by the scalar formula under the SIMD field decision.
template <class Writer, int H, int V, int SrcPixelBytes = RGB24_PIXEL_BYTES>
struct Rgb24ScalarColumns {
    void operator()(const BlockMap& rest) const { Rgb24BoxAverage<Writer, H, V, SrcPixelBytes>(rest); }
};

// The B, G, R bytes of an RGB24 pixel in the low three bytes; the fourth byte is read only
// where it lies inside the row.
KERNEL_INLINE uint32_t LoadBgr(const BYTE* pixel, bool inRow)
{
    uint32_t bgr = 0;
    if (inRow)
        std::memcpy(&bgr, pixel, 4);
    else
        std::memcpy(&bgr, pixel, 3);
    return bgr;
}

// One RGB32 or RGB565 destination pixel from B, G, R in the low three bytes.
template <class Writer>
KERNEL_INLINE void StoreBgr(BYTE* out, uint32_t bgr)
{
    if constexpr (Writer::kBytesPerPixel == 4) {
        const uint32_t pixel = bgr & 0xffffff;
        std::memcpy(out, &pixel, 4);
    } else {
        static_assert(Writer::kBytesPerPixel == 2, "RGB565 pixels");
        const uint16_t word =
            static_cast<uint16_t>(((bgr >> 8) & 0xf800) | ((bgr >> 5) & 0x07e0) | ((bgr >> 3) & 0x1f));
        std::memcpy(out, &word, 2);
    }
}

// Writes count destination pixels from out, each a copy of the source pixel of in whose
// column is the next entry of columns.
template <class Writer>
KERNEL_INLINE void Rgb24NearestPixels(const BYTE* in, BYTE* out, const int* columns, int count, int lastColumn)
{
    for (int x = 0; x < count; ++x) {
        const int c = columns[x];
        const BYTE* pixel = in + RGB24_PIXEL_BYTES * c;
        BYTE* to = out + Writer::kBytesPerPixel * x;
        if constexpr (Writer::kBytesPerPixel == RGB24_PIXEL_BYTES)
            Writer::Store(to, pixel[0], pixel[1], pixel[2]);
        else
            StoreBgr<Writer>(to, LoadBgr(pixel, c < lastColumn));
    }
}

// Nearest neighbour over the engine's index tables; a row that maps to the same source row as
// the one above is a copy of it.
template <class Writer>
void Rgb24NearestNeighbour(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int height,
                           int dstPitch)
{
    const int dstWidth = engine.m_dstWidth;
    const int rows = engine.m_dstHeight;
    if (dstWidth <= 0 || rows <= 0)
        return;
    const int srcHeight = engine.m_srcHeight;
    const int lastColumn = engine.m_srcWidth - 1;
    const int* rowIndex = engine.m_rowIndex;
    const int* colIndex = engine.m_colIndex;
    const SourceWalk walk = WalkSource(src, ResolvePitch(srcPitch, engine.m_srcWidth, RGB24_PIXEL_BYTES),
                                       height < 0 ? -srcHeight : srcHeight, 1);
    const ptrdiff_t outPitch = ResolvePitch(dstPitch, dstWidth, Writer::kBytesPerPixel);
    const size_t rowBytes = static_cast<size_t>(Writer::kBytesPerPixel) * dstWidth;
    for (int y = 0; y < rows; ++y) {
        BYTE* out = dst + outPitch * y;
        if (RepeatsRowAbove(rowIndex, y, outPitch, rowBytes)) {
            std::memcpy(out, out - outPitch, rowBytes);
            continue;
        }
        Rgb24NearestPixels<Writer>(SourceRow(walk, rowIndex[y]), out, colIndex, dstWidth, lastColumn);
    }
}

} // namespace

#endif
