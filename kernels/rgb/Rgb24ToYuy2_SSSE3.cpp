// The fixed point of the SSE2 kernel over channels placed by pshufb in pixel order.
#include "kernels/rgb/Rgb24SourceSteps_Ssse3.h"
#include "kernels/rgb/Rgb24ToYuy2_Simd128.h"

namespace {

// Each run's blue and green words side by side, and its red words in the low half.
KERNEL_INLINE Channels SpreadChannels(const Rgb24Runs& runs)
{
    const __m128i firstBlueGreen = _mm_setr_epi8(0, -1, 3, -1, 6, -1, 9, -1, 1, -1, 4, -1, 7, -1, 10, -1);
    const __m128i secondBlueGreen = _mm_setr_epi8(4, -1, 7, -1, 10, -1, 13, -1, 5, -1, 8, -1, 11, -1, 14, -1);
    const __m128i firstRed = _mm_setr_epi8(2, -1, 5, -1, 8, -1, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i secondRed = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 6, -1, 9, -1, 12, -1, 15, -1);
    const __m128i first = _mm_shuffle_epi8(runs.first, firstBlueGreen);
    const __m128i second = _mm_shuffle_epi8(runs.second, secondBlueGreen);
    const __m128i red = _mm_or_si128(_mm_shuffle_epi8(runs.first, firstRed), _mm_shuffle_epi8(runs.second, secondRed));
    return Channels{_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second), red};
}

struct ShuffledGroup {
    static KERNEL_INLINE void Convert(const BYTE* in, BYTE* out)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Yuy2Words(SpreadChannels(LoadRgb24Runs(in))));
    }
};

} // namespace

SCALE_KERNEL(Rgb24ToYuy2_1x1_SSSE3)
{
    Rgb24ToYuy2Groups<ShuffledGroup>(engine, src, srcPitch, dst, width, height, dstPitch);
}
