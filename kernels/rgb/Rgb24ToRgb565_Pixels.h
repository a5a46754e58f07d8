// RGB565 destination pixels of the scalar walks: one little-endian word, the low bits of
// each channel dropped.
#ifndef NEMBRILL_KERNELS_RGB_RGB24TORGB565_PIXELS_H
#define NEMBRILL_KERNELS_RGB_RGB24TORGB565_PIXELS_H

#include "kernels/KernelShape.h"

enum { RGB565_PIXEL_BYTES = 2 };

namespace {

struct Rgb565Pixels {
    static constexpr int kBytesPerPixel = RGB565_PIXEL_BYTES;

    static KERNEL_INLINE void Store(BYTE* out, int blue, int green, int red)
    {
        const int word = ((red & 0xf8) << 8) | ((green & 0xfc) << 3) | (blue >> 3);
        out[0] = static_cast<BYTE>(word);
        out[1] = static_cast<BYTE>(word >> 8);
    }
};

} // namespace

#endif
