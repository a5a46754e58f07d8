#include "kernels/rgb/Rgb24ToYuy2_Simd128.h"

namespace {

// The channels in lane order pixels 0, 3, 6, 1, 4, 7, 2, 5 (even pixels stay in even lanes).
// Channel c of lane j lies in one of the 8-byte runs at c, 8 + c and 16 + c, at the same
// position j: the three runs are blended bytewise. Every load lies within the group's 24
// bytes; the runs from byte 16 on come from the 8-byte tail.
__m128i Blend(__m128i a, __m128i maskA, __m128i b, __m128i maskB, __m128i c, __m128i maskC)
{
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(a, maskA), _mm_and_si128(b, maskB)), _mm_and_si128(c, maskC));
}

__m128i LoadUnaligned(const BYTE* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

Channels LoadGroup(const BYTE* p)
{
    const __m128i at0 = LoadUnaligned(p);      // runs at 0 and 8
    const __m128i at1 = LoadUnaligned(p + 1);  // runs at 1 and 9
    const __m128i at2 = LoadUnaligned(p + 2);  // runs at 2 and 10
    const __m128i at16 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i m0 = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, -1, 0, 0, -1, 0, 0, -1, 0);
    const __m128i m1 = _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, -1, 0, 0, -1, 0, 0, -1);
    const __m128i m2 = _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, -1, 0, 0);
    // Blue in the low half, green in the high half.
    const __m128i blueGreen = Blend(_mm_unpacklo_epi64(at0, at1), m0, _mm_unpackhi_epi64(at0, at1), m1,
                                    _mm_unpacklo_epi64(at16, _mm_srli_epi64(at16, 8)), m2);
    // Red: the runs at 2 and 10 side by side, folded, then the run at 18.
    const __m128i red2and10 = _mm_and_si128(at2, _mm_unpacklo_epi64(m0, m1));
    const __m128i red = _mm_or_si128(_mm_or_si128(red2and10, _mm_srli_si128(red2and10, 8)),
                                     _mm_and_si128(_mm_srli_epi64(at16, 16), m2));
    const __m128i zero = _mm_setzero_si128();
    return Channels{_mm_unpacklo_epi8(blueGreen, zero), _mm_unpackhi_epi8(blueGreen, zero),
                    _mm_unpacklo_epi8(red, zero)};
}

// Words back from lane order 0, 3, 6, 1, 4, 7, 2, 5 into pixel order.
__m128i InPixelOrder(__m128i words)
{
    const __m128i lowWords = _mm_set1_epi32(0xffff);
    const __m128i even = _mm_shuffle_epi32(words, _MM_SHUFFLE(1, 2, 3, 0));
    const __m128i odd = _mm_shuffle_epi32(words, _MM_SHUFFLE(2, 3, 0, 1));
    return _mm_or_si128(_mm_and_si128(even, lowWords), _mm_andnot_si128(lowWords, odd));
}

struct BlendedGroup {
    static void Convert(const BYTE* in, BYTE* out)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), InPixelOrder(Yuy2Words(LoadGroup(in))));
    }
};

} // namespace

SCALE_KERNEL(Rgb24ToYuy2_1x1_SSE2)
{
    Rgb24ToYuy2Groups<BlendedGroup>(engine, src, srcPitch, dst, width, height, dstPitch);
}
