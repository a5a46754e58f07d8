// The MMX tier of YV12 to RGB24: groups of eight pixels in the Q13 form, written with
// non-temporal stores; the pairs after the groups by the table conversion.
#include "kernels/yuv/Yv12ToRgb.h"

#include <cstring>

#include "kernels/yuv/YuvToRgbMmx.h"
#include "kernels/yuv/Yv12Walk.h"

namespace {

enum { GROUP = 8 };

KERNEL_INLINE __m64 LoadFourBytes(const BYTE* p)
{
    int bits;
    std::memcpy(&bits, p, sizeof(bits));
    return _mm_cvtsi32_si64(bits);
}

} // namespace

SCALE_KERNEL(Yv12ToRgb24_1x1_MMX)
{
    const Yv12Walk walk = WalkYv12(src, srcPitch, dst, width, height, dstPitch, 1, 1, Rgb24Pixel::BYTES);
    WalkYv12Groups<GROUP, Rgb24Pixel::BYTES>(
        walk, width,
        [](const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out) {
            __m64 pixels[3];
            MmxQ13PackRgb24(MmxQ13YuvToRgb(LoadMmx(luma), LoadFourBytes(u), LoadFourBytes(v)), pixels);
            for (int i = 0; i < 3; ++i)
                _mm_stream_pi(reinterpret_cast<__m64*>(out) + i, pixels[i]);
        },
        TableConvertYv12Pairs<Rgb24Pixel>);
    _mm_sfence();
    _mm_empty();
}
