// The SSSE3 kernels: the box averages with the pixel boundaries rejoined by palignr, and the
// 1:1 conversion, SCALE_HALF point sampling and nearest neighbour in steps of 8 pixels
// placed by pshufb.
#include "kernels/rgb/Rgb24DropSteps_Ssse3.h"
#include "kernels/rgb/Rgb24ToRgb32_Simd128.h"

RGB24_SOURCE_SIMD_KERNELS(Rgb24ToRgb32, Ssse3Tier, _SSSE3)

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

} // namespace

SCALE_KERNEL(Rgb24ToRgb32_1x1_SSSE3)
{
    Rgb24Steps1x1<Rgb32Steps>(src, srcPitch, dst, width, height, dstPitch);
}

SCALE_KERNEL(Rgb24ToRgb32_Half_Drop_SSSE3)
{
    Rgb24HalfDropSteps<Rgb32Steps>(src, srcPitch, dst, width, height, dstPitch);
}

SCALE_KERNEL(Rgb24ToRgb32_Any_Drop_SSSE3)
{
    Rgb24NearestSteps<Rgb32Steps>(engine, src, srcPitch, dst, height, dstPitch);
}
