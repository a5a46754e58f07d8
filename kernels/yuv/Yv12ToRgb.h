// Kernels of the YV12-to-RGB families: the table conversion into RGB24, RGB32 and RGB565,
// the Q13 SIMD kernels of RGB24 and the SSSE3 table kernels of RGB32 and RGB565.
#ifndef NEMBRILL_KERNELS_YUV_YV12TORGB_H
#define NEMBRILL_KERNELS_YUV_YV12TORGB_H

#include "engine/KernelTable.h"
#include "kernels/KernelShape.h"
#include "kernels/yuv/YuvToRgb.h"

SCALE_KERNEL(Yv12ToRgb24_1x1);
SCALE_KERNEL(Yv12ToRgb32_1x1);
SCALE_KERNEL(Yv12ToRgb565_1x1);

SCALE_KERNEL(Yv12ToRgb24_1x1_MMX);
SCALE_KERNEL(Yv12ToRgb24_1x1_SSE2);
SCALE_KERNEL(Yv12ToRgb24_1x1_SSE3);
SCALE_KERNEL(Yv12ToRgb24_1x1_SSSE3);
SCALE_KERNEL(Yv12ToRgb32_1x1_SSSE3);
SCALE_KERNEL(Yv12ToRgb565_1x1_SSSE3);

namespace {

// Destination pixels: bytes per pixel and the packing of one pixel.
struct Rgb24Pixel {
    enum { BYTES = 3 };
    static KERNEL_INLINE void Pack(BYTE* out, const RgbBytes& rgb) { PackRgb24(out, rgb); }
};

struct Rgb32Pixel {
    enum { BYTES = 4 };
    static KERNEL_INLINE void Pack(BYTE* out, const RgbBytes& rgb) { PackRgb32(out, rgb); }
};

struct Rgb565Pixel {
    enum { BYTES = 2 };
    static KERNEL_INLINE void Pack(BYTE* out, const RgbBytes& rgb) { PackRgb565(out, rgb); }
};

// Table conversion of the pixel pairs firstPair .. pairs - 1 of one row: pair j from luma
// 2j and 2j + 1 and chroma sample j, its chroma looked up once.
template <class Pixel>
KERNEL_INLINE void TableConvertYv12Pairs(const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out, int firstPair,
                                         int pairs)
{
    for (int j = firstPair; j < pairs; ++j) {
        const ChromaTerms chroma = LookUpChroma(u[j], v[j]);
        Pixel::Pack(out + 2 * Pixel::BYTES * j, TableConvert(luma[2 * j], chroma));
        Pixel::Pack(out + 2 * Pixel::BYTES * j + Pixel::BYTES, TableConvert(luma[2 * j + 1], chroma));
    }
}

} // namespace

#endif
