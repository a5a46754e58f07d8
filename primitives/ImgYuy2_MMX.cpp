// The MMX merge kernel: 8 pixels per step, then the remaining pairs one by one.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mmintrin.h>

#include "primitives/ImgImplementations.h"

namespace {

static inline __m64 Load8(const BYTE* p)
{
    __m64 v;
    memcpy(&v, p, 8);
    return v;
}

static inline __m64 Load4(const BYTE* p)
{
    int32_t word;
    memcpy(&word, p, 4);
    return _mm_cvtsi32_si64(word);
}

static inline void Store8(BYTE* p, __m64 v)
{
    memcpy(p, &v, 8);
}

} // namespace

void ImgPlanar422ToYUY2Rows_SSE(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep, int w,
                                int height)
{
    for (int r = 0; r < height; ++r) {
        const BYTE* y = planes[0] + static_cast<ptrdiff_t>(steps[0]) * r;
        const BYTE* u = planes[1] + static_cast<ptrdiff_t>(steps[1]) * r;
        const BYTE* v = planes[2] + static_cast<ptrdiff_t>(steps[2]) * r;
        BYTE* d = dst + static_cast<ptrdiff_t>(dstStep) * r;
        int x = 0;
        for (; x + 8 <= w; x += 8) {
            const __m64 luma = Load8(y + x);
            // Four samples from each chroma plane interleave to u0 v0 u1 v1 and so on.
            // Interleaving luma with that gives y0 u0 y1 v0, the YUY2 byte order, with the low
            // half of the pixels first.
            const __m64 chroma = _mm_unpacklo_pi8(Load4(u + x / 2), Load4(v + x / 2));
            Store8(d + 2 * x, _mm_unpacklo_pi8(luma, chroma));
            Store8(d + 2 * x + 8, _mm_unpackhi_pi8(luma, chroma));
        }
        // Clears the MMX state before any later x87 code can run.
        _mm_empty();
        // Continues at the first column not yet merged: with w = 22 the loop covers 16 and three
        // pairs remain.
        ImgMergePairs(y, u, v, d, x, w);
    }
}
