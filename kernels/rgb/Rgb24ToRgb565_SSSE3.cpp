// The SSSE3 kernels: the box averages with the pixel boundaries rejoined by palignr, and the
// 1:1 conversion, SCALE_HALF point sampling and nearest neighbour in steps of 8 pixels
// placed by pshufb.
#include "kernels/rgb/Rgb24DropSteps_Ssse3.h"
#include "kernels/rgb/Rgb24ToRgb565_Simd128.h"

RGB24_SOURCE_SIMD_KERNELS(Rgb24ToRgb565, Ssse3Tier, _SSSE3)

namespace {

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

SCALE_KERNEL(Rgb24ToRgb565_1x1_SSSE3)
{
    Rgb24Steps1x1<Rgb565Steps>(src, srcPitch, dst, width, height, dstPitch);
}

SCALE_KERNEL(Rgb24ToRgb565_Half_Drop_SSSE3)
{
    Rgb24HalfDropSteps<Rgb565Steps>(src, srcPitch, dst, width, height, dstPitch);
}

SCALE_KERNEL(Rgb24ToRgb565_Any_Drop_SSSE3)
{
    Rgb24NearestSteps<Rgb565Steps>(engine, src, srcPitch, dst, height, dstPitch);
}
