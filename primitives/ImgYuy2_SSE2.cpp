// SSE2 kernels of the YUY2 split and merge: bytes separated with a 0x00FF word mask and
// saturating packs, and put back together with byte interleaves.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

#include "primitives/ImgImplementations.h"

namespace {

// The aligned form faults on an address that is not a multiple of 16, so callers may pass true
// only after the address has been checked.
static inline __m128i Load(const BYTE* p, bool aligned)
{
    return aligned ? _mm_load_si128(reinterpret_cast<const __m128i*>(p))
                   : _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

static inline void Store(BYTE* p, __m128i v, bool aligned)
{
    if (aligned)
        _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

static inline void StoreLow8(BYTE* p, __m128i v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
}

static inline void StoreLow4(BYTE* p, __m128i v)
{
    const int32_t word = _mm_cvtsi128_si32(v);
    memcpy(p, &word, 4);
}

static inline __m128i LowBytes(__m128i a, __m128i b)
{
    // The pack treats each word as signed and saturates it. Without the mask a word such as 0x80FF
    // would count as negative and become 0 instead of 0xFF.
    const __m128i mask = _mm_set1_epi16(0x00FF);
    return _mm_packus_epi16(_mm_and_si128(a, mask), _mm_and_si128(b, mask));
}

static inline __m128i HighBytes(__m128i a, __m128i b)
{
    // The logical shift leaves values of 0 to 255, which pass the saturating pack unchanged.
    return _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
}

struct PlaneRows {
    BYTE* y;
    BYTE* u;
    BYTE* v;
};

static inline PlaneRows RowsOf(BYTE* const planes[3], const int steps[3], int r)
{
    PlaneRows rows;
    rows.y = planes[0] + static_cast<ptrdiff_t>(steps[0]) * r;
    rows.u = planes[1] + static_cast<ptrdiff_t>(steps[1]) * r;
    rows.v = planes[2] + static_cast<ptrdiff_t>(steps[2]) * r;
    return rows;
}

// Turns 64 packed bytes into 32 luma and 16 + 16 chroma bytes. The high bytes of the source
// alternate between u and v, so a second round of LowBytes and HighBytes separates the two.
static inline void Split32(const BYTE* s, const PlaneRows& d, int x, bool aligned)
{
    const BYTE* p = s + 2 * x;
    const __m128i a0 = Load(p, aligned), a1 = Load(p + 16, aligned);
    const __m128i a2 = Load(p + 32, aligned), a3 = Load(p + 48, aligned);
    Store(d.y + x, LowBytes(a0, a1), aligned);
    Store(d.y + x + 16, LowBytes(a2, a3), aligned);
    const __m128i c0 = HighBytes(a0, a1), c1 = HighBytes(a2, a3);
    // Chroma goes through unaligned stores even when aligned is true, because SplitWith checks
    // only the source and the luma plane.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d.u + x / 2), LowBytes(c0, c1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d.v + x / 2), HighBytes(c0, c1));
}

// The same two rounds for 32 packed bytes. Just eight samples per chroma plane result, so the low
// half of each register is stored and nothing beyond it is overwritten.
static inline void Split16(const BYTE* s, const PlaneRows& d, int x, bool aligned)
{
    const BYTE* p = s + 2 * x;
    const __m128i a0 = Load(p, aligned), a1 = Load(p + 16, aligned);
    Store(d.y + x, LowBytes(a0, a1), aligned);
    const __m128i c = HighBytes(a0, a1);
    const __m128i zero = _mm_setzero_si128();
    StoreLow8(d.u + x / 2, LowBytes(c, zero));
    StoreLow8(d.v + x / 2, HighBytes(c, zero));
}

static inline void Split8(const BYTE* s, const PlaneRows& d, int x)
{
    const __m128i zero = _mm_setzero_si128();
    // No aligned form is needed because only the unaligned kernel calls this.
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * x));
    StoreLow8(d.y + x, LowBytes(a, zero));
    const __m128i c = HighBytes(a, zero);
    StoreLow4(d.u + x / 2, LowBytes(c, zero));
    StoreLow4(d.v + x / 2, HighBytes(c, zero));
}

// The flag covers y and d together; u and v are read eight bytes at a time, which needs no
// alignment.
static inline void Merge16(const BYTE* y, const BYTE* u, const BYTE* v, BYTE* d, bool aligned)
{
    const __m128i luma = Load(y, aligned);
    const __m128i chroma = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(u)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v)));
    Store(d, _mm_unpacklo_epi8(luma, chroma), aligned);
    Store(d + 16, _mm_unpackhi_epi8(luma, chroma), aligned);
}

static inline __m128i Load4(const BYTE* p)
{
    int32_t word;
    memcpy(&word, p, 4);
    return _mm_cvtsi32_si128(word);
}

// Eight pixels fill a single 16-byte store. The luma load takes eight bytes only, so it stays
// inside a row that ends here.
static inline void Merge8(const BYTE* y, const BYTE* u, const BYTE* v, BYTE* d, bool aligned)
{
    const __m128i luma = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(y));
    const __m128i chroma = _mm_unpacklo_epi8(Load4(u), Load4(v));
    Store(d, _mm_unpacklo_epi8(luma, chroma), aligned);
}

} // namespace

void ImgYUY2ToPlanar422Aligned_SSE2(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3], int w,
                                    int height)
{
    for (int r = 0; r < height; ++r) {
        const BYTE* s = src + static_cast<ptrdiff_t>(srcStep) * r;
        const PlaneRows d = RowsOf(planes, steps, r);
        int x = 0;
        for (; x + 32 <= w; x += 32)
            Split32(s, d, x, true);
        // Requires w to be a multiple of 16, so the remainder is 0 or 16: a width of 48 takes one
        // step of 32 and this one. A smaller remainder would be written past the end of the row.
        if (x < w)
            Split16(s, d, x, true);
    }
}

void ImgYUY2ToPlanar422Unaligned_SSE2(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3],
                                      int w, int height)
{
    for (int r = 0; r < height; ++r) {
        const BYTE* s = src + static_cast<ptrdiff_t>(srcStep) * r;
        const PlaneRows d = RowsOf(planes, steps, r);
        int x = 0;
        for (; x + 32 <= w; x += 32)
            Split32(s, d, x, false);
        // After the 32-pixel steps each smaller size is needed at most once. A width of 62 is
        // handled as 32 + 16 + 8, and ImgSplitPairs takes the last three pairs.
        if (x + 16 <= w) {
            Split16(s, d, x, false);
            x += 16;
        }
        if (x + 8 <= w) {
            Split8(s, d, x);
            x += 8;
        }
        ImgSplitPairs(s, d.y, d.u, d.v, x, w);
    }
}

void ImgPlanar422ToYUY2Rows_SSE2(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep, int w,
                                 int height)
{
    for (int r = 0; r < height; ++r) {
        const BYTE* y = planes[0] + static_cast<ptrdiff_t>(steps[0]) * r;
        const BYTE* u = planes[1] + static_cast<ptrdiff_t>(steps[1]) * r;
        const BYTE* v = planes[2] + static_cast<ptrdiff_t>(steps[2]) * r;
        BYTE* d = dst + static_cast<ptrdiff_t>(dstStep) * r;
        // Tested for each row, because a step that is not a multiple of 16 can make some rows
        // aligned and others not. The steps of 16 pixels then preserve the alignment within the
        // row.
        const bool aligned = reinterpret_cast<uintptr_t>(y) % 16 == 0 && reinterpret_cast<uintptr_t>(d) % 16 == 0;
        int x = 0;
        for (; x + 16 <= w; x += 16)
            Merge16(y + x, u + x / 2, v + x / 2, d + 2 * x, aligned);
        if (x + 8 <= w) {
            Merge8(y + x, u + x / 2, v + x / 2, d + 2 * x, aligned);
            x += 8;
        }
        ImgMergePairs(y, u, v, d, x, w);
    }
}
