// The MMX tier of YV12 to RGB24: groups of eight pixels in the Q13 form, written with
// non-temporal stores; the pairs after the groups by the table conversion.
#include "kernels/yuv/Yv12ToRgb.h"

#include <cstring>

#include "kernels/yuv/YuvToRgbMmx.h"
#include "kernels/yuv/Yv12Walk.h"

namespace {

enum { GROUP = 8, RGB24_BYTES = 3 };

__m64 LoadFourBytes(const BYTE* p)
{
    int bits;
    std::memcpy(&bits, p, sizeof(bits));
    return _mm_cvtsi32_si64(bits);
}

void ConvertGroups(const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out, int groups)
{
    for (int g = 0; g < groups; ++g) {
        __m64 pixels[3];
        MmxQ13PackRgb24(MmxQ13YuvToRgb(LoadMmx(luma + GROUP * g), LoadFourBytes(u + GROUP / 2 * g),
                                       LoadFourBytes(v + GROUP / 2 * g)),
                        pixels);
        __m64* at = reinterpret_cast<__m64*>(out + GROUP * RGB24_BYTES * g);
        for (int i = 0; i < 3; ++i)
            _mm_stream_pi(at + i, pixels[i]);
    }
}

} // namespace

YV12_TO_RGB_KERNEL(Yv12ToRgb24_1x1_MMX)
{
    const Yv12Walk walk = WalkYv12(src, srcPitch, dst, width, height, dstPitch, 1, 1, RGB24_BYTES);
    const int groups = width / GROUP;
    const int pairs = width / 2;
    WalkYv12Rows(walk, [groups, pairs](const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out) {
        ConvertGroups(luma, u, v, out, groups);
        TableConvertYv12Pairs<Rgb24Pixel>(luma, u, v, out, groups * GROUP / 2, pairs);
    });
    _mm_sfence();
    _mm_empty();
}
