// RGB32 destination pixels of the scalar walks: B, G, R and a 0 byte.
#ifndef NEMBRILL_KERNELS_RGB_RGB24TORGB32_PIXELS_H
#define NEMBRILL_KERNELS_RGB_RGB24TORGB32_PIXELS_H

#include "kernels/KernelShape.h"

enum { RGB32_PIXEL_BYTES = 4 };

namespace {

struct Rgb32Pixels {
    static constexpr int kBytesPerPixel = RGB32_PIXEL_BYTES;

    static KERNEL_INLINE void Store(BYTE* out, int blue, int green, int red)
    {
        out[0] = static_cast<BYTE>(blue);
        out[1] = static_cast<BYTE>(green);
        out[2] = static_cast<BYTE>(red);
        out[3] = 0;
    }
};

} // namespace

#endif
