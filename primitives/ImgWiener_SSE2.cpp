// Row arithmetic of the adaptive noise filter on SSE2 registers, single precision.
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

#include "primitives/ImgWiener.h"

namespace {

static inline __m128 FinaliseVariance(__m128 s1, __m128 s2, __m128 inverseN, __m128 clamp)
{
    return _mm_max_ps(_mm_sub_ps(s2, _mm_mul_ps(_mm_mul_ps(s1, s1), inverseN)), clamp);
}

// out = M + gain x (p - M), rounded to nearest even.
static inline __m128i Output(__m128 p, __m128 m, __m128 gain)
{
    return _mm_cvtps_epi32(_mm_add_ps(m, _mm_mul_ps(gain, _mm_sub_ps(p, m))));
}

// (V - n) / V from the reciprocal estimate refined by one Newton step; 0 where V is 0.
static inline __m128 ApproximateGain(__m128 v, __m128 n)
{
    const __m128 r = _mm_rcp_ps(v);
    const __m128 refined = _mm_sub_ps(_mm_add_ps(r, r), _mm_mul_ps(_mm_mul_ps(v, r), r));
    const __m128 gain = _mm_mul_ps(_mm_sub_ps(v, n), refined);
    return _mm_andnot_ps(_mm_cmpeq_ps(v, _mm_setzero_ps()), gain);
}

static inline __m128 PixelsAsFloats(__m128i bytes)
{
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()), _mm_setzero_si128()));
}

} // namespace

void ImgWienerFinalise_SSE2(float* meanRow, float* varianceRow, int count, float inverseN, long double noiseTerm)
{
    const __m128 inverse = _mm_set1_ps(inverseN);
    const __m128 clamp = _mm_set1_ps(static_cast<float>(noiseTerm));
    int j = 0;
    for (; j + 4 <= count; j += 4) {
        const __m128 s1 = _mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(meanRow + j)));
        const __m128 s2 = _mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(varianceRow + j)));
        _mm_store_ps(varianceRow + j, FinaliseVariance(s1, s2, inverse, clamp));
        _mm_store_ps(meanRow + j, _mm_mul_ps(s1, inverse));
    }
    for (; j < count; ++j) {
        int32_t sum1, sum2;
        memcpy(&sum1, meanRow + j, 4);
        memcpy(&sum2, varianceRow + j, 4);
        const __m128 s1 = _mm_cvtsi32_ss(_mm_setzero_ps(), sum1);
        const __m128 s2 = _mm_cvtsi32_ss(_mm_setzero_ps(), sum2);
        _mm_store_ss(varianceRow + j, FinaliseVariance(s1, s2, inverse, clamp));
        _mm_store_ss(meanRow + j, _mm_mul_ss(s1, inverse));
    }
}

void ImgWienerApply_SSE2(const BYTE* pixels, const float* meanRow, const float* varianceRow, BYTE* out, int count,
                         long double noiseTerm)
{
    const __m128 n = _mm_set1_ps(static_cast<float>(noiseTerm));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + x));
        const __m128 v0 = _mm_load_ps(varianceRow + x), v1 = _mm_load_ps(varianceRow + x + 4);
        const __m128i low = Output(PixelsAsFloats(bytes), _mm_load_ps(meanRow + x), ApproximateGain(v0, n));
        const __m128i high = Output(PixelsAsFloats(_mm_srli_si128(bytes, 4)), _mm_load_ps(meanRow + x + 4),
                                    ApproximateGain(v1, n));
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(low, high), _mm_setzero_si128());
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), packed);
    }
    for (; x < count; ++x) {
        const __m128 v = _mm_load_ss(varianceRow + x);
        const __m128 m = _mm_load_ss(meanRow + x);
        const __m128 p = _mm_cvtsi32_ss(_mm_setzero_ps(), pixels[x]);
        const __m128 exact = _mm_div_ss(_mm_sub_ss(v, n), v);
        const __m128 gain = _mm_andnot_ps(_mm_cmpeq_ss(v, _mm_setzero_ps()), exact);
        const __m128i value = Output(p, m, gain);
        out[x] = static_cast<BYTE>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(value, value), value)));
    }
}
