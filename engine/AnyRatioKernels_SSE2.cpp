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

inline __m128i ColumnWeights(int h)
{
    return _mm_cvtsi32_si128(h * 0xffff + 256); // 256 - h in the low word, h in the high word
}

// B, G, R and a spare lane of interleaved column pairs, weighted, as bytes.
inline __m128i BlendColumnPairs(__m128i pairs, __m128i weights)
{
    return _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, weights), _mm_set1_epi32(1 << 23)), 16);
}

// B, G, R and a spare lane of a pixel's column, each interleaved with the column after:
// one 16-byte load holds both.
inline __m128i LoadColumnPairs(const uint16_t* blends)
{
    const __m128i columns = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blends));
    return _mm_unpacklo_epi16(columns, _mm_srli_si128(columns, 6));
}

// Two pixels as 32-bit lanes of B, G, R and the spare lane each, packed to words.
inline __m128i BlendTwo(const uint16_t* blends0, const uint16_t* blends1, __m128i weights0, __m128i weights1)
{
    return _mm_packs_epi32(BlendColumnPairs(LoadColumnPairs(blends0), weights0),
                           BlendColumnPairs(LoadColumnPairs(blends1), weights1));
}

// Four pixels as words: B, G, R and the spare lane of each.
struct QuadWords {
    __m128i low, high;
};

inline QuadWords BlendQuadWords(const uint16_t* values, int first, const int* columns, const int* weights)
{
    const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights));
    const __m128i w = _mm_or_si128(_mm_slli_epi32(h, 16), _mm_sub_epi32(_mm_set1_epi32(256), h));
    const uint16_t* b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = values + (3 * columns[i] - first);
    return {BlendTwo(b[0], b[1], _mm_shuffle_epi32(w, 0x00), _mm_shuffle_epi32(w, 0x55)),
            BlendTwo(b[2], b[3], _mm_shuffle_epi32(w, 0xaa), _mm_shuffle_epi32(w, 0xff))};
}

inline __m128i BlendQuad(const uint16_t* values, int first, const int* columns, const int* weights)
{
    const QuadWords words = BlendQuadWords(values, first, columns, weights);
    return _mm_packus_epi16(words.low, words.high);
}

inline int BlendPixel(const uint16_t* blends, int h)
{
    const __m128i sums = BlendColumnPairs(LoadColumnPairs(blends), _mm_shuffle_epi32(ColumnWeights(h), 0));
    const __m128i words = _mm_packs_epi32(sums, sums);
    return _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
}

// The fourth byte of each RGB24 pixel is overwritten by the next pixel; the last stores 3.
struct Rgb24Pixels {
    static const int kBytesPerPixel = 3;
    static const int kGroup = 4;
    void StoreGroup(BYTE* out, const uint16_t* values, int first, const int* columns, const int* weights) const
    {
        __m128i bytes = BlendQuad(values, first, columns, weights);
        for (int i = 0; i < 4; ++i, bytes = _mm_srli_si128(bytes, 4)) {
            const int bgr = _mm_cvtsi128_si32(bytes);
            std::memcpy(out + 3 * i, &bgr, 4);
        }
    }
    void Store(BYTE* out, const uint16_t* blends, int h) const
    {
        const int bgr = BlendPixel(blends, h);
        std::memcpy(out, &bgr, 4);
    }
    void StoreLast(BYTE* out, const uint16_t* blends, int h) const
    {
        const int bgr = BlendPixel(blends, h);
        std::memcpy(out, &bgr, 3);
    }
};

struct Rgb32Pixels {
    static const int kBytesPerPixel = 4;
    static const int kGroup = 4;
    void StoreGroup(BYTE* out, const uint16_t* values, int first, const int* columns, const int* weights) const
    {
        const __m128i bytes = BlendQuad(values, first, columns, weights);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_and_si128(bytes, _mm_set1_epi32(0xffffff)));
    }
    void Store(BYTE* out, const uint16_t* blends, int h) const
    {
        const int bgr = BlendPixel(blends, h) & 0xffffff;
        std::memcpy(out, &bgr, 4);
    }
    void StoreLast(BYTE* out, const uint16_t* blends, int h) const { Store(out, blends, h); }
};

// B, G, R bytes to the 5-6-5 word.
inline uint16_t Pack565(int bgr)
{
    return static_cast<uint16_t>(((bgr >> 8) & 0xf800) | ((bgr >> 5) & 0x07e0) | ((bgr >> 3) & 0x1f));
}

// Two pixels' B, G, R words to their 5-6-5 words in 32-bit lanes 0 and 1: the fields,
// kept in place x 8, are added by pmaddwd ((b & 0xf8) + 64 (g & 0xfc) + 2048 (r & 0xf8)).
inline __m128i Pack565Pair(__m128i words)
{
    const __m128i fields = _mm_and_si128(words, _mm_set_epi16(0, 0xf8, 0xfc, 0xf8, 0, 0xf8, 0xfc, 0xf8));
    const __m128i parts = _mm_madd_epi16(fields, _mm_set_epi16(0, 2048, 64, 1, 0, 2048, 64, 1));
    const __m128i sums = _mm_srli_epi32(_mm_add_epi32(parts, _mm_srli_epi64(parts, 32)), 3);
    return _mm_shuffle_epi32(sums, _MM_SHUFFLE(3, 1, 2, 0));
}

struct Rgb565Pixels {
    static const int kBytesPerPixel = 2;
    static const int kGroup = 4;
    void StoreGroup(BYTE* out, const uint16_t* values, int first, const int* columns, const int* weights) const
    {
        const QuadWords words = BlendQuadWords(values, first, columns, weights);
        const __m128i lanes = _mm_unpacklo_epi64(Pack565Pair(words.low), Pack565Pair(words.high));
        // Sign-extend the 16-bit words so that the signed pack keeps them.
        const __m128i packed = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(lanes, 16), 16), lanes);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
    }
    void Store(BYTE* out, const uint16_t* blends, int h) const
    {
        const uint16_t word = Pack565(BlendPixel(blends, h));
        std::memcpy(out, &word, 2);
    }
    void StoreLast(BYTE* out, const uint16_t* blends, int h) const { Store(out, blends, h); }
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
