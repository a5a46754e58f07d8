// The 1:1 walk of the SSSE3 RGB24-source kernels: steps of 8 pixels, each read with two
// 16-byte loads that lie within the step's 24 bytes, over a destination `Writer` that adds
// to the scalar one
//   static void StoreStep(BYTE* out, const Rgb24Runs& runs);  the step's 8 pixels
#ifndef NEMBRILL_KERNELS_RGB_RGB24SOURCESTEPS_SSSE3_H
#define NEMBRILL_KERNELS_RGB_RGB24SOURCESTEPS_SSSE3_H

#include <tmmintrin.h>

#include "kernels/rgb/Rgb24Source.h"

namespace {

const int kRgb24StepPixels = 8;

// Pixels 0-3 of a step at bytes 0-11 of first, pixels 4-7 at bytes 4-15 of second.
struct Rgb24Runs {
    __m128i first, second;
};

KERNEL_INLINE Rgb24Runs LoadRgb24Runs(const BYTE* p)
{
    return Rgb24Runs{_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8))};
}

// Every pixel converted on its own: a row's last step ends at its last pixel, overlapping
// the step before it when width % 8 is not 0; rows narrower than a step go pixel by pixel.
template <class Writer>
void Rgb24Steps1x1(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    if (IsEmptyFrame(width, height))
        return;
    const BlockMap map = MapRgb24Blocks<Writer, 1, 1>(src, srcPitch, dst, width, height, dstPitch, NO_FIELD_RULE);
    if (width < kRgb24StepPixels) {
        Rgb24BoxAverage<Writer, 1, 1>(map);
        return;
    }
    const int last = width - kRgb24StepPixels;
    for (int y = 0; y < map.rows; ++y) {
        const BYTE* in = SourceRow(map.walk, y);
        BYTE* out = map.OutRow(y);
        for (int x = 0; x < last; x += kRgb24StepPixels)
            Writer::StoreStep(out + Writer::kBytesPerPixel * x, LoadRgb24Runs(in + RGB24_PIXEL_BYTES * x));
        Writer::StoreStep(out + Writer::kBytesPerPixel * last, LoadRgb24Runs(in + RGB24_PIXEL_BYTES * last));
    }
}

} // namespace

#endif
