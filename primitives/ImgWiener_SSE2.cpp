// Row arithmetic of the adaptive noise filter on SSE2 registers, single precision.
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

#include "primitives/ImgWiener.h"

namespace {

#include "primitives/ImgWienerLanes.inl"

static inline __m128i Load4(const BYTE* p)
{
    int32_t word;
    memcpy(&word, p, 4);
    return _mm_cvtsi32_si128(word);
}

// Converts the low four bytes only, by widening them with zeros twice, to 16 and then to 32 bits.
// For the upper half of eight pixels the caller shifts the register first.
static inline __m128 PixelsAsFloats(__m128i bytes)
{
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()), _mm_setzero_si128()));
}

} // namespace

// Four columns at a time: each window column pairs its entering sample e with its leaving
// sample l, and one multiply-add gives e - l, another e x e - l x l.
void ImgWienerNextSums_SSE2(const BYTE* enteringRow, const BYTE* leavingRow, int maskWidth, const float* sums1,
                            const float* sums2, float* next1, float* next2, int count)
{
    const __m128i zero = _mm_setzero_si128();
    // The words 1 and -1 in each lane turn the multiply-add into a subtraction: e = 10 and l = 4
    // give 10 - 4 = 6.
    const __m128i plusMinus = _mm_set1_epi32(0xFFFF0001);
    int j = 0;
    for (; j + 4 <= count; j += 4) {
        __m128i d1 = zero, d2 = zero;
        for (int i = 0; i < maskWidth; ++i) {
            const __m128i e = _mm_unpacklo_epi8(Load4(enteringRow + j + i), zero);
            const __m128i l = _mm_unpacklo_epi8(Load4(leavingRow + j + i), zero);
            const __m128i pairs = _mm_unpacklo_epi16(e, l);
            d1 = _mm_add_epi32(d1, _mm_madd_epi16(pairs, plusMinus));
            // With -l in the second factor the same pair gives 10 x 10 - 4 x 4 = 84. Both factors
            // stay within -255..255, so the words cannot overflow.
            d2 = _mm_add_epi32(d2, _mm_madd_epi16(pairs, _mm_unpacklo_epi16(e, _mm_sub_epi16(zero, l))));
        }
        // These are aligned loads and the stores below are aligned too, so all four sum rows must
        // start on a 16-byte boundary; steps of four elements then keep to it.
        const __m128i s1 = _mm_load_si128(reinterpret_cast<const __m128i*>(sums1 + j));
        const __m128i s2 = _mm_load_si128(reinterpret_cast<const __m128i*>(sums2 + j));
        _mm_store_si128(reinterpret_cast<__m128i*>(next1 + j), _mm_add_epi32(s1, d1));
        _mm_store_si128(reinterpret_cast<__m128i*>(next2 + j), _mm_add_epi32(s2, d2));
    }
    if (j < count)
        ImgWienerNextSums_Generic(enteringRow + j, leavingRow + j, maskWidth, sums1 + j, sums2 + j, next1 + j,
                                  next2 + j, count - j);
}

void ImgWienerFinalise_SSE2(float* meanRow, float* varianceRow, int count, float inverseN, long double noiseTerm)
{
    const __m128 inverse = _mm_set1_ps(inverseN);
    const __m128 clamp = _mm_set1_ps(static_cast<float>(noiseTerm));
    int j = 0;
    for (; j + 4 <= count; j += 4) {
        // On entry the float rows carry integer bit patterns, hence the integer load and the
        // conversion. Both are read before the stores below replace them with the variance and the
        // mean.
        const __m128 s1 = _mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(meanRow + j)));
        const __m128 s2 = _mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(varianceRow + j)));
        _mm_store_ps(varianceRow + j, FinaliseVariance(s1, s2, inverse, clamp));
        _mm_store_ps(meanRow + j, _mm_mul_ps(s1, inverse));
    }
    for (; j < count; ++j) {
        int32_t sum1, sum2;
        // The two integers are copied out first because FinaliseColumn receives the same addresses
        // for its results.
        memcpy(&sum1, meanRow + j, 4);
        memcpy(&sum2, varianceRow + j, 4);
        FinaliseColumn(meanRow + j, varianceRow + j, _mm_cvtsi32_ss(_mm_setzero_ps(), sum1),
                       _mm_cvtsi32_ss(_mm_setzero_ps(), sum2), inverse, clamp);
    }
}

void ImgWienerApply_SSE2(const BYTE* pixels, const float* meanRow, const float* varianceRow, BYTE* out, int count,
                         long double noiseTerm)
{
    const __m128 n = _mm_set1_ps(static_cast<float>(noiseTerm));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        // Loads just eight bytes, so nothing beyond the current group of pixels is read.
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + x));
        const __m128 v0 = _mm_load_ps(varianceRow + x), v1 = _mm_load_ps(varianceRow + x + 4);
        const __m128i low = _mm_cvtps_epi32(
            OutputValue(PixelsAsFloats(bytes), _mm_load_ps(meanRow + x), ApproximateGain(v0, n)));
        const __m128i high = _mm_cvtps_epi32(OutputValue(PixelsAsFloats(_mm_srli_si128(bytes, 4)),
                                                         _mm_load_ps(meanRow + x + 4), ApproximateGain(v1, n)));
        // The 32-bit results saturate to signed words and then to bytes, which clamps 270 to 255
        // and -8 to 0. The zero half fills the upper eight bytes, which are not stored.
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(low, high), _mm_setzero_si128());
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), packed);
    }
    for (; x < count; ++x) {
        // A tail pixel takes the ExactOutput path, so its last bit of rounding may differ from the
        // vector loop. It is clamped by the same two packs, and only the lowest byte is kept.
        const __m128i value = _mm_cvtps_epi32(ExactOutput(meanRow + x, varianceRow + x, pixels[x], n));
        out[x] = static_cast<BYTE>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(value, value), value)));
    }
}
