// The scalar YV12-to-RGB kernels: the table conversion, pair by pair.
#include "kernels/yuv/Yv12ToRgb.h"

#include "kernels/yuv/Yv12Walk.h"

namespace {

// One template serves the three kernels below: it walks the frame row by row and converts each
// whole row in pixel pairs, with Pixel fixing the byte size and packing.
template <class Pixel>
void ConvertYv12(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    const Yv12Walk walk = WalkYv12(src, srcPitch, dst, width, height, dstPitch, 1, 1, Pixel::BYTES);
    // Two pixels share a chroma sample; width 7 gives 3 pairs, so pixels 0 to 5 are written.
    const int pairs = width / 2;
    WalkYv12Rows(walk, [pairs](const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out) {
        TableConvertYv12Pairs<Pixel>(luma, u, v, out, 0, pairs);
    });
}

} // namespace

SCALE_KERNEL(Yv12ToRgb24_1x1)
{
    ConvertYv12<Rgb24Pixel>(src, srcPitch, dst, width, height, dstPitch);
}

SCALE_KERNEL(Yv12ToRgb32_1x1)
{
    ConvertYv12<Rgb32Pixel>(src, srcPitch, dst, width, height, dstPitch);
}

SCALE_KERNEL(Yv12ToRgb565_1x1)
{
    // At 2 bytes per pixel, pair j starts at out + 4 * j.
    ConvertYv12<Rgb565Pixel>(src, srcPitch, dst, width, height, dstPitch);
}
