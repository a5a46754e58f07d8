// Row arithmetic of the adaptive noise filter for the SSE variant: integers on MMX
// registers, single-precision SSE arithmetic; and the noise term and blocked sum that
// every SIMD variant uses.
#include <cstdint>
#include <cstring>
#include <xmmintrin.h>

#include "primitives/ImgWiener.h"

namespace {

// A multiple of 16 elements, so a full block leaves no remainder and the next block starts on a
// 16-byte boundary again.
const int kSumBlock = 32768;

static inline __m64 Load8(const void* p)
{
    __m64 v;
    memcpy(&v, p, 8);
    return v;
}

// The row is declared float but holds 32-bit integer sums at this point. Their bits are copied out
// with memcpy and converted by value; reading them as floats would give meaningless numbers.
static inline __m128 LoadInts(const float* row)
{
    return _mm_cvtpi32x2_ps(Load8(row), Load8(row + 2));
}

static inline __m128 LoadInt(const float* row)
{
    int32_t sum;
    memcpy(&sum, row, 4);
    return _mm_cvtsi32_ss(_mm_setzero_ps(), sum);
}

// Reads exactly four bytes, so a load at the last window column does not run past the pixels that
// the window covers.
static inline __m64 Load4(const BYTE* p)
{
    int32_t word;
    memcpy(&word, p, 4);
    return _mm_cvtsi32_si64(word);
}

static inline void Store8(void* p, __m64 v)
{
    memcpy(p, &v, 8);
}

#include "primitives/ImgWienerLanes.inl"

} // namespace

// Four columns at a time, two per register: each window column pairs its entering sample e
// with its leaving sample l, and one multiply-add gives e - l, another e x e - l x l.
void ImgWienerNextSums_SSE(const BYTE* enteringRow, const BYTE* leavingRow, int maskWidth, const float* sums1,
                           const float* sums2, float* next1, float* next2, int count)
{
    const __m64 zero = _mm_setzero_si64();
    // Each 32-bit lane holds the words 1 and -1, low word first. Multiplied and added with the
    // pair (e, l) it yields e - l: for e = 200 and l = 50 that is 200 - 50 = 150.
    const __m64 plusMinus = _mm_set1_pi32(0xFFFF0001);
    int j = 0;
    for (; j + 4 <= count; j += 4) {
        __m64 d1[2] = {zero, zero}, d2[2] = {zero, zero};
        for (int i = 0; i < maskWidth; ++i) {
            // Widening to 16 bits keeps e, l and -l inside the signed word range that the
            // multiply-add expects. Column j + i is read for each i below maskWidth, so both rows
            // need count + maskWidth - 1 readable pixels.
            const __m64 e = _mm_unpacklo_pi8(Load4(enteringRow + j + i), zero);
            const __m64 l = _mm_unpacklo_pi8(Load4(leavingRow + j + i), zero);
            const __m64 negated = _mm_sub_pi16(zero, l);
            const __m64 pairs[2] = {_mm_unpacklo_pi16(e, l), _mm_unpackhi_pi16(e, l)};
            // Pairing e with -l makes the second multiply-add e x e + l x (-l): 200 and 50 give
            // 40000 - 2500 = 37500.
            const __m64 signedPairs[2] = {_mm_unpacklo_pi16(e, negated), _mm_unpackhi_pi16(e, negated)};
            for (int h = 0; h < 2; ++h) {
                d1[h] = _mm_add_pi32(d1[h], _mm_madd_pi16(pairs[h], plusMinus));
                d2[h] = _mm_add_pi32(d2[h], _mm_madd_pi16(pairs[h], signedPairs[h]));
            }
        }
        for (int h = 0; h < 2; ++h) {
            Store8(next1 + j + 2 * h, _mm_add_pi32(Load8(sums1 + j + 2 * h), d1[h]));
            Store8(next2 + j + 2 * h, _mm_add_pi32(Load8(sums2 + j + 2 * h), d2[h]));
        }
    }
    // MMX registers share their state with the x87 unit, so it must be cleared before the generic
    // code or the caller does floating-point work.
    _mm_empty();
    if (j < count)
        ImgWienerNextSums_Generic(enteringRow + j, leavingRow + j, maskWidth, sums1 + j, sums2 + j, next1 + j,
                                  next2 + j, count - j);
}

// Works in place: both rows enter as integer sums and leave as floats. The vector loop stores with
// aligned instructions, so both rows must start on a 16-byte boundary.
void ImgWienerFinalise_SSE(float* meanRow, float* varianceRow, int count, float inverseN, long double noiseTerm)
{
    const __m128 inverse = _mm_set1_ps(inverseN);
    const __m128 clamp = _mm_set1_ps(static_cast<float>(noiseTerm));
    int j = 0;
    for (; j + 4 <= count; j += 4) {
        // Both sums are loaded before either row is written, because the variance needs the
        // untouched column sum as well as the sum of squares.
        const __m128 s1 = LoadInts(meanRow + j);
        const __m128 s2 = LoadInts(varianceRow + j);
        _mm_store_ps(varianceRow + j, FinaliseVariance(s1, s2, inverse, clamp));
        _mm_store_ps(meanRow + j, _mm_mul_ps(s1, inverse));
    }
    for (; j < count; ++j)
        FinaliseColumn(meanRow + j, varianceRow + j, LoadInt(meanRow + j), LoadInt(varianceRow + j), inverse, clamp);
    _mm_empty();
}

void ImgWienerApply_SSE(const BYTE* pixels, const float* meanRow, const float* varianceRow, BYTE* out, int count,
                        long double noiseTerm)
{
    const __m128 n = _mm_set1_ps(static_cast<float>(noiseTerm));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m64 bytes = Load8(pixels + x);
        // The conversion takes the low four bytes only, so the shift by 32 bits below brings
        // pixels 4 to 7 into place for the second half.
        const __m128 low = OutputValue(_mm_cvtpu8_ps(bytes), _mm_load_ps(meanRow + x),
                                       ApproximateGain(_mm_load_ps(varianceRow + x), n));
        const __m128 high = OutputValue(_mm_cvtpu8_ps(_mm_srli_si64(bytes, 32)), _mm_load_ps(meanRow + x + 4),
                                        ApproximateGain(_mm_load_ps(varianceRow + x + 4), n));
        // Clamping happens in two saturating steps, first to signed 16 bits and then to 0..255. A
        // value of 300 becomes 255 and one of -3 becomes 0.
        const __m64 packed = _mm_packs_pu16(_mm_cvtps_pi16(low), _mm_cvtps_pi16(high));
        memcpy(out + x, &packed, 8);
    }
    _mm_empty();
    // The last count % 8 pixels go through ExactOutput instead of ApproximateGain and OutputValue,
    // so they need not match bit for bit what the vector loop would produce.
    for (; x < count; ++x) {
        const int value = _mm_cvtss_si32(ExactOutput(meanRow + x, varianceRow + x, pixels[x], n));
        out[x] = static_cast<BYTE>(value < 0 ? 0 : value > 255 ? 255 : value);
    }
}

// On SSE registers, so that every product is rounded to single precision also where
// plain code would keep x87 intermediates.
long double ImgWienerNoiseTermSingle(float noise, int maskWidth, int maskHeight)
{
    // The factors are applied in a fixed order, since another order could round differently. A
    // noise of 0.5 with a 3 x 5 mask gives 32512.5, then 97537.5, then 487687.5.
    const __m128 scaled = _mm_mul_ss(_mm_set_ss(noise), _mm_set_ss(65025.0f));
    const __m128 byWidth = _mm_mul_ss(scaled, _mm_cvtsi32_ss(_mm_setzero_ps(), maskWidth));
    return _mm_cvtss_f32(_mm_mul_ss(byWidth, _mm_cvtsi32_ss(_mm_setzero_ps(), maskHeight)));
}

// Elements before the first 16-byte boundary one by one; then blocks of 32768 summed in
// four 4-lane single-precision accumulators, each block's lanes added to the total.
long double ImgBlockedSum_SSE(const float* p, int count)
{
    long double total = 0.0L;
    int i = 0;
    for (; i < count && reinterpret_cast<uintptr_t>(p + i) % 16 != 0; ++i)
        total += p[i];
    while (i < count) {
        // Comparing count - i with the block size avoids computing i + kSumBlock when that could
        // exceed the int range.
        const int end = count - i > kSumBlock ? i + kSumBlock : count;
        // Fresh accumulators for each block limit how far a single-precision partial sum can grow
        // before it moves into the wider total.
        __m128 acc[4] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
        for (; i + 16 <= end; i += 16) {
            for (int k = 0; k < 4; ++k)
                acc[k] = _mm_add_ps(acc[k], _mm_load_ps(p + i + 4 * k));
        }
        __m128 sum = _mm_add_ps(_mm_add_ps(acc[0], acc[2]), _mm_add_ps(acc[1], acc[3]));
        // Leftovers exist in the last block only, and go in groups of four, two and one: 23
        // elements are taken as 16 + 4 + 2 + 1.
        for (; i + 4 <= end; i += 4)
            sum = _mm_add_ps(sum, _mm_load_ps(p + i));
        if (i + 2 <= end) {
            sum = _mm_add_ps(sum, _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p + i)));
            i += 2;
        }
        if (i < end) {
            sum = _mm_add_ss(sum, _mm_load_ss(p + i));
            ++i;
        }
        float lanes[4];
        _mm_storeu_ps(lanes, sum);
        // Lanes 0 and 2, then 1 and 3, are paired in single precision before widening. Adding the
        // four lanes directly to the total could change the last bits.
        total += _mm_cvtss_f32(_mm_add_ss(_mm_set_ss(lanes[0]), _mm_set_ss(lanes[2])));
        total += _mm_cvtss_f32(_mm_add_ss(_mm_set_ss(lanes[1]), _mm_set_ss(lanes[3])));
    }
    return total;
}
