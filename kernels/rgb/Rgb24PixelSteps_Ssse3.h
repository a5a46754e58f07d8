// Destination writers of the SSSE3 RGB24-source steps: the 8 pixels of a step (Rgb24Runs)
// spread to RGB32 pixels or packed to RGB565 words by pshufb, beside the scalar Store.
#ifndef NEMBRILL_KERNELS_RGB_RGB24PIXELSTEPS_SSSE3_H
#define NEMBRILL_KERNELS_RGB_RGB24PIXELSTEPS_SSSE3_H

#include "kernels/KernelSimd128.h"
#include "kernels/rgb/Rgb24SourceSteps_Ssse3.h"
#include "kernels/rgb/Rgb24ToRgb32_Pixels.h"
#include "kernels/rgb/Rgb24ToRgb565_Pixels.h"

namespace {

// Each run's four pixels spread to 4-byte lanes by pshufb, the fourth byte cleared.
struct Rgb32Steps : Rgb32Pixels {
    static KERNEL_INLINE void StoreStep(BYTE* out, const Rgb24Runs& runs)
    {
        const __m128i first = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
        const __m128i second = _mm_setr_epi8(4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
        UnalignedStores::Store(out, _mm_shuffle_epi8(runs.first, first));
        UnalignedStores::Store(out + 4 * RGB32_PIXEL_BYTES, _mm_shuffle_epi8(runs.second, second));
    }
};

// pshufb makes of each run the words R << 8 | G (low half) and G << 8 | B (high half); the
// three fields are cut from them by masks and shifts.
struct Rgb565Steps : Rgb565Pixels {
    static KERNEL_INLINE void StoreStep(BYTE* out, const Rgb24Runs& runs)
    {
        const __m128i first =
            _mm_shuffle_epi8(runs.first, _mm_setr_epi8(1, 2, 4, 5, 7, 8, 10, 11, 0, 1, 3, 4, 6, 7, 9, 10));
        const __m128i second =
            _mm_shuffle_epi8(runs.second, _mm_setr_epi8(5, 6, 8, 9, 11, 12, 14, 15, 4, 5, 7, 8, 10, 11, 13, 14));
        const __m128i redGreen = _mm_unpacklo_epi64(first, second);
        const __m128i greenBlue = _mm_unpackhi_epi64(first, second);
        const __m128i red = _mm_and_si128(redGreen, _mm_set1_epi16(static_cast<short>(0xf800)));
        const __m128i green = _mm_and_si128(_mm_srli_epi16(greenBlue, 5), _mm_set1_epi16(0x07e0));
        const __m128i blue = _mm_and_si128(_mm_srli_epi16(greenBlue, 3), _mm_set1_epi16(0x001f));
        UnalignedStores::Store(out, _mm_or_si128(_mm_or_si128(red, green), blue));
    }
};

} // namespace

#endif
