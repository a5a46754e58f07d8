// The RGB24-source bilinear SCALE_ANY kernels with SSE2: the vertical blends 8 at a time,
// stored offset by -32768 so that pmaddwd (signed words) forms both column products of a
// channel in one lane; adding 2^23 back before the shift gives the scalar kernels' bytes.
#include <emmintrin.h>

#include "engine/AnyRatioKernels.h"
#include "engine/AnyRatioKernelsRows.h"

namespace {

// (upper x (256 - weight) + lower x weight) - 32768 as signed words: the sum is at most
// 65280, so neither the sum nor the offset wraps.
struct BlendRowsOffset {
    void operator()(const BYTE* upper, const BYTE* lower, int weight, int count, uint16_t* out) const
    {
        const __m128i upperWeight = _mm_set1_epi16(static_cast<short>(256 - weight));
        const __m128i lowerWeight = _mm_set1_epi16(static_cast<short>(weight));
        const __m128i offset = _mm_set1_epi16(static_cast<short>(0x8000));
        const __m128i zero = _mm_setzero_si128();
        int i = 0;
        for (; i + 16 <= count; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i));
            const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), upperWeight),
                                              _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), lowerWeight));
            const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), upperWeight),
                                               _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), lowerWeight));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_xor_si128(low, offset));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_xor_si128(high, offset));
        }
        for (; i < count; ++i)
            out[i] = static_cast<uint16_t>((upper[i] * (256 - weight) + lower[i] * weight) ^ 0x8000);
    }
};

// B, G, R and a spare lane of one destination pixel as 32-bit sums, shifted into bytes.
inline __m128i BlendSums(const uint16_t* blends, int next, int h)
{
    const __m128i left = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(blends));
    const __m128i right = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(blends + next));
    const __m128i weights = _mm_set1_epi32((h << 16) | (256 - h));
    return _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(left, right), weights),
                                        _mm_set1_epi32(1 << 23)),
                          16);
}

// Two pixels as bytes 0-3 and 4-7, B, G, R and the spare lane.
inline __m128i BlendPair(const uint16_t* blends0, int next0, int h0, const uint16_t* blends1, int next1, int h1)
{
    const __m128i words = _mm_packs_epi32(BlendSums(blends0, next0, h0), BlendSums(blends1, next1, h1));
    return _mm_packus_epi16(words, words);
}

inline int BlendPixel(const uint16_t* blends, int next, int h)
{
    const __m128i words = _mm_packs_epi32(BlendSums(blends, next, h), _mm_setzero_si128());
    return _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
}

// The fourth byte of each RGB24 pixel is overwritten by the next pixel; the last stores 3.
struct Rgb24Pixels {
    static const int kBytesPerPixel = 3;
    void Store(BYTE* out, const uint16_t* blends, int next, int h) const
    {
        const int bgr = BlendPixel(blends, next, h);
        std::memcpy(out, &bgr, 4);
    }
    void StorePair(BYTE* out, const uint16_t* blends0, int next0, int h0, const uint16_t* blends1, int next1,
                   int h1) const
    {
        const __m128i bytes = BlendPair(blends0, next0, h0, blends1, next1, h1);
        const int first = _mm_cvtsi128_si32(bytes), second = _mm_cvtsi128_si32(_mm_srli_epi64(bytes, 32));
        std::memcpy(out, &first, 4);
        std::memcpy(out + 3, &second, 4);
    }
    void StoreLast(BYTE* out, const uint16_t* blends, int next, int h) const
    {
        const int bgr = BlendPixel(blends, next, h);
        std::memcpy(out, &bgr, 3);
    }
};

struct Rgb32Pixels {
    static const int kBytesPerPixel = 4;
    void Store(BYTE* out, const uint16_t* blends, int next, int h) const
    {
        const int bgr = BlendPixel(blends, next, h) & 0xffffff;
        std::memcpy(out, &bgr, 4);
    }
    void StorePair(BYTE* out, const uint16_t* blends0, int next0, int h0, const uint16_t* blends1, int next1,
                   int h1) const
    {
        const __m128i bytes = BlendPair(blends0, next0, h0, blends1, next1, h1);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_and_si128(bytes, _mm_set1_epi32(0xffffff)));
    }
    void StoreLast(BYTE* out, const uint16_t* blends, int next, int h) const { Store(out, blends, next, h); }
};

// B, G, R bytes to the 5-6-5 word.
inline uint16_t Pack565(int bgr)
{
    return static_cast<uint16_t>(((bgr >> 8) & 0xf800) | ((bgr >> 5) & 0x07e0) | ((bgr >> 3) & 0x1f));
}

struct Rgb565Pixels {
    static const int kBytesPerPixel = 2;
    void Store(BYTE* out, const uint16_t* blends, int next, int h) const
    {
        const uint16_t word = Pack565(BlendPixel(blends, next, h));
        std::memcpy(out, &word, 2);
    }
    void StorePair(BYTE* out, const uint16_t* blends0, int next0, int h0, const uint16_t* blends1, int next1,
                   int h1) const
    {
        const __m128i bytes = BlendPair(blends0, next0, h0, blends1, next1, h1);
        const uint32_t words = Pack565(_mm_cvtsi128_si32(bytes))
            | static_cast<uint32_t>(Pack565(_mm_cvtsi128_si32(_mm_srli_epi64(bytes, 32)))) << 16;
        std::memcpy(out, &words, 4);
    }
    void StoreLast(BYTE* out, const uint16_t* blends, int next, int h) const { Store(out, blends, next, h); }
};

} // namespace

void Rgb24ToRgb24_Any_SSE2(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int, int height,
                           int dstPitch)
{
    WalkRgb24<BlendRowsOffset>(engine, src, srcPitch, dst, height, dstPitch, Rgb24Pixels());
}

void Rgb24ToRgb32_Any_SSE2(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int, int height,
                           int dstPitch)
{
    WalkRgb24<BlendRowsOffset>(engine, src, srcPitch, dst, height, dstPitch, Rgb32Pixels());
}

void Rgb24ToRgb565_Any_SSE2(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int, int height,
                            int dstPitch)
{
    WalkRgb24<BlendRowsOffset>(engine, src, srcPitch, dst, height, dstPitch, Rgb565Pixels());
}
