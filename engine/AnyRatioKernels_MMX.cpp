// Yuy2ToYuy2_Any_MMX: a vertical pass blends the two source rows into the luma and
// chroma line buffers, a horizontal pass makes one YUY2 pair per pair-table entry.
#include <cstdint>
#include <cstring>

#include <emmintrin.h>
#include <mmintrin.h>
#include <xmmintrin.h>

#include "engine/AnyRatioKernels.h"
#include "engine/CQZ_Scale.h"
#include "engine/KernelSupport.h"
#include "engine/Resampler.h"

namespace {

alignas(16) const uint16_t g_lumaMask[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

struct ResampleRounding {
    uint16_t words[8];
    uint32_t dwords[4];
};
alignas(16) const ResampleRounding g_resampleRounding = {
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {0x80, 0x80, 0x80, 0x80},
};

struct LineBuffers {
    uint16_t* luma;
    BYTE* chroma;
};

// (a x weightA + b x weightB + 128) >> 8 in 16-bit lanes; the weights sum to 256.
__attribute__((target("sse2"))) __m128i BlendWords(__m128i a, __m128i b, __m128i weightA, __m128i weightB,
                                                    __m128i rounding)
{
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, weightA), _mm_mullo_epi16(b, weightB)),
                                        rounding),
                          8);
}

__m64 BlendWords(__m64 a, __m64 b, __m64 weightA, __m64 weightB, __m64 rounding)
{
    return _mm_srli_pi16(_mm_add_pi16(_mm_add_pi16(_mm_mullo_pi16(a, weightA), _mm_mullo_pi16(b, weightB)), rounding),
                         8);
}

// 16 bytes at a time; returns how many bytes it blended.
__attribute__((target("sse2"))) int BlendRowsSse2(const BYTE* a, const BYTE* b, int weight, int bytes,
                                                   LineBuffers line)
{
    const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(g_lumaMask));
    const __m128i rounding = _mm_load_si128(reinterpret_cast<const __m128i*>(g_resampleRounding.words));
    const __m128i weightA = _mm_set1_epi16(static_cast<short>(256 - weight));
    const __m128i weightB = _mm_set1_epi16(static_cast<short>(weight));
    const int done = bytes & ~15;
    for (int off = 0; off < done; off += 16) {
        const __m128i rowA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + off));
        const __m128i rowB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + off));
        const __m128i luma =
            BlendWords(_mm_and_si128(rowA, mask), _mm_and_si128(rowB, mask), weightA, weightB, rounding);
        const __m128i chroma =
            BlendWords(_mm_srli_epi16(rowA, 8), _mm_srli_epi16(rowB, 8), weightA, weightB, rounding);
        _mm_store_si128(reinterpret_cast<__m128i*>(line.luma + off / 2), luma);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(line.chroma + off / 2), _mm_packus_epi16(chroma, chroma));
    }
    return done;
}

// 8 bytes at a time from start, streamed into the line buffers; returns where it stopped.
int BlendRowsMmx(const BYTE* a, const BYTE* b, int weight, int start, int bytes, LineBuffers line)
{
    const __m64 mask = *reinterpret_cast<const __m64*>(g_lumaMask);
    const __m64 rounding = *reinterpret_cast<const __m64*>(g_resampleRounding.words);
    const __m64 weightA = _mm_set1_pi16(static_cast<short>(256 - weight));
    const __m64 weightB = _mm_set1_pi16(static_cast<short>(weight));
    int off = start;
    for (; off + 8 <= bytes; off += 8) {
        _mm_prefetch(reinterpret_cast<const char*>(a + off + 8), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(b + off + 8), _MM_HINT_T0);
        __m64 rowA, rowB;
        std::memcpy(&rowA, a + off, 8);
        std::memcpy(&rowB, b + off, 8);
        const __m64 luma = BlendWords(_mm_and_si64(rowA, mask), _mm_and_si64(rowB, mask), weightA, weightB, rounding);
        const __m64 chroma = BlendWords(_mm_srli_pi16(rowA, 8), _mm_srli_pi16(rowB, 8), weightA, weightB, rounding);
        _mm_stream_pi(reinterpret_cast<__m64*>(line.luma + off / 2), luma);
        const int chromaBytes = _mm_cvtsi64_si32(_mm_packs_pu16(chroma, chroma));
        std::memcpy(line.chroma + off / 2, &chromaBytes, 4);
    }
    _mm_sfence();
    return off;
}

// The bytes of the last part shorter than 8, which may end in the half pair of an odd width.
void BlendRowsTail(const BYTE* a, const BYTE* b, int weight, int start, int bytes, LineBuffers line)
{
    for (int off = start; off < bytes; ++off) {
        const int value = (a[off] * (256 - weight) + b[off] * weight + 128) >> 8;
        if (off & 1)
            line.chroma[off / 2] = static_cast<BYTE>(value);
        else
            line.luma[off / 2] = static_cast<uint16_t>(value);
    }
}

void BlendRows(const CQZ_Scale& engine, const BYTE* a, const BYTE* b, int weight, LineBuffers line)
{
    const int srcWidth = engine.m_srcWidth;
    const int bytes = 2 * srcWidth;
    int off = engine.m_hasSSE2 ? BlendRowsSse2(a, b, weight, bytes, line) : 0;
    if (engine.m_hasMMX)
        off = BlendRowsMmx(a, b, weight, off, bytes, line);
    BlendRowsTail(a, b, weight, off, bytes, line);
    // The half pair that ends a row of odd width has no V: it takes the V of the pair
    // before it (a one-pixel row, its U).
    if (srcWidth & 1)
        line.chroma[srcWidth] = line.chroma[srcWidth >= 3 ? srcWidth - 2 : srcWidth - 1];
    // Blending towards the pair after the last one blends with the last pair itself.
    const int end = (srcWidth + 1) & ~1;
    line.chroma[end] = line.chroma[end - 2];
    line.chroma[end + 1] = line.chroma[end - 1];
}

int Load32Bits(const void* p)
{
    int value;
    std::memcpy(&value, p, 4);
    return value;
}

__m64 Load32(const void* p)
{
    return _mm_cvtsi32_si64(Load32Bits(p));
}

// Two adjacent 32-bit fields of the pair entry: weights of the even and odd luma, or of U and V.
__m64 LoadWeightPair(const int32_t* first)
{
    __m64 weights;
    std::memcpy(&weights, first, 8);
    return weights;
}

// One destination pair from the blended line: Y0, U, Y1, V in the low 4 bytes.
int ResamplePairMmx(const ResamplePair& e, LineBuffers line)
{
    const __m64 rounding = *reinterpret_cast<const __m64*>(g_resampleRounding.dwords);
    const __m64 lumaSamples = _mm_unpacklo_pi32(Load32(line.luma + e.evenIndex), Load32(line.luma + e.oddIndex));
    // U and V of source pair c and of the pair after it, reordered to U, U, V, V.
    const __m64 chromaBytes = Load32(line.chroma + 2 * (e.evenIndex >> 1));
    const __m64 chromaSamples =
        _mm_shuffle_pi16(_mm_unpacklo_pi8(chromaBytes, _mm_setzero_si64()), _MM_SHUFFLE(3, 1, 2, 0));
    const __m64 y = _mm_srli_pi32(_mm_add_pi32(_mm_madd_pi16(lumaSamples, LoadWeightPair(&e.evenLuma)), rounding), 8);
    const __m64 uv =
        _mm_srli_pi32(_mm_add_pi32(_mm_madd_pi16(chromaSamples, LoadWeightPair(&e.uWeights)), rounding), 8);
    const __m64 words = _mm_packs_pi32(_mm_unpacklo_pi32(y, uv), _mm_unpackhi_pi32(y, uv));
    return _mm_cvtsi64_si32(_mm_packs_pu16(words, words));
}

// Y0, Y1, U, V words of one pair: its luma and chroma samples against its four weight pairs.
__attribute__((target("sse2"))) __m128i ResamplePairWordsSse2(const ResamplePair& e, LineBuffers line)
{
    const __m128i luma = _mm_unpacklo_epi32(_mm_cvtsi32_si128(Load32Bits(line.luma + e.evenIndex)),
                                            _mm_cvtsi32_si128(Load32Bits(line.luma + e.oddIndex)));
    const __m128i chromaBytes = _mm_cvtsi32_si128(Load32Bits(line.chroma + 2 * (e.evenIndex >> 1)));
    const __m128i chroma =
        _mm_shufflelo_epi16(_mm_unpacklo_epi8(chromaBytes, _mm_setzero_si128()), _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i weights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&e.evenLuma));
    const __m128i rounding = _mm_load_si128(reinterpret_cast<const __m128i*>(g_resampleRounding.dwords));
    return _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi64(luma, chroma), weights), rounding), 8);
}

// Two pairs at a time, the arithmetic of ResamplePairMmx; returns how many pairs it wrote.
__attribute__((target("sse2"))) int ResamplePairsSse2(const ResamplePair* table, int pairs, LineBuffers line,
                                                       BYTE* out)
{
    int p = 0;
    for (; p + 2 <= pairs; p += 2) {
        const __m128i words = _mm_packs_epi32(ResamplePairWordsSse2(table[p], line),
                                              ResamplePairWordsSse2(table[p + 1], line));
        // Y0, Y1, U, V to Y0, U, Y1, V in both halves.
        const __m128i ordered = _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, _MM_SHUFFLE(3, 1, 2, 0)),
                                                    _MM_SHUFFLE(3, 1, 2, 0));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * p), _mm_packus_epi16(ordered, ordered));
    }
    return p;
}

} // namespace

void Yuy2ToYuy2_Any_MMX(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int, int height,
                        int dstPitch)
{
    const int pairs = engine.m_dstWidth / 2;
    const int rows = engine.m_dstHeight;
    if (pairs <= 0 || rows <= 0)
        return;
    const int srcHeight = engine.m_srcHeight;
    const SourceWalk walk =
        WalkSource(src, ResolvePitch(srcPitch, engine.m_srcWidth, 2), height < 0 ? -srcHeight : srcHeight, 1);
    const ptrdiff_t outPitch = ResolvePitch(dstPitch, engine.m_dstWidth, 2);
    const LineBuffers line = {reinterpret_cast<uint16_t*>(engine.m_lumaLine), engine.m_chromaLine};
    const ResamplePair* table = reinterpret_cast<const ResamplePair*>(engine.m_pairTable);
    for (int j = 0; j < rows; ++j) {
        const int r = engine.m_simdRowIndex[j];
        const bool blendBelow = j < rows - 1 && r + 1 < srcHeight;
        const BYTE* upper = SourceRow(walk, r);
        BlendRows(engine, upper, blendBelow ? SourceRow(walk, r + 1) : upper, engine.m_simdRowFrac[j], line);
        BYTE* out = dst + outPitch * j;
        for (int p = engine.m_hasSSE2 ? ResamplePairsSse2(table, pairs, line, out) : 0; p < pairs; ++p) {
            const int bytes = ResamplePairMmx(table[p], line);
            std::memcpy(out + 4 * p, &bytes, 4);
        }
    }
    _mm_empty();
}
