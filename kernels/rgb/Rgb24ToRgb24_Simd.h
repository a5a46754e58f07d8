// The SIMD RGB24-to-RGB24 box averages, shared by the SSE2, SSE3 and SSSE3 files. Each
// instantiates them with its own Ops (unaligned load, pixel rejoin); everything here has
// internal linkage so each tier keeps its own code.
#ifndef NEMBRILL_KERNELS_RGB_RGB24TORGB24_SIMD_H
#define NEMBRILL_KERNELS_RGB_RGB24TORGB24_SIMD_H

#include <cstdint>
#include <cstring>

#include <emmintrin.h>
#include <xmmintrin.h>

#include "engine/KernelSupport.h"
#include "kernels/rgb/Rgb24ToRgb24.h"

namespace {

const int kPixelBytes = 3;
const int kGroupSourcePixels = 8;
// Several lines are read side by side: the hardware prefetcher alone falls behind.
const uintptr_t kPrefetchAhead = 512;

// The 24 channel values of 8 pixels in 16-bit lanes: lanes 0-7, 8-15, 16-23.
struct Lanes {
    __m128i a, b, c;
};

// Rejoins two registers by shifts and OR: (hi:lo) >> Bytes.
struct ShiftOrJoin {
    template <int Bytes>
    static __m128i Join(__m128i lo, __m128i hi)
    {
        return _mm_or_si128(_mm_srli_si128(lo, Bytes), _mm_slli_si128(hi, 16 - Bytes));
    }
};

// Lanes moved down by Bytes / 2 lanes across the three registers.
template <class Ops, int Bytes>
Lanes ShiftDown(const Lanes& v)
{
    return Lanes{Ops::template Join<Bytes>(v.a, v.b), Ops::template Join<Bytes>(v.b, v.c), _mm_srli_si128(v.c, Bytes)};
}

Lanes Add(const Lanes& x, const Lanes& y)
{
    return Lanes{_mm_add_epi16(x.a, y.a), _mm_add_epi16(x.b, y.b), _mm_add_epi16(x.c, y.c)};
}

// The 8 pixels at byte offset of each summed line, added lane by lane.
template <class Ops>
Lanes SumLines(const BYTE* const* lines, int lineCount, int offset)
{
    const __m128i zero = _mm_setzero_si128();
    Lanes sum = {zero, zero, zero};
    for (int l = 0; l < lineCount; ++l) {
        const BYTE* p = lines[l] + offset;
        _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p) + kPrefetchAhead), _MM_HINT_T0);
        const __m128i head = Ops::LoadUnaligned(p);
        const __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16));
        sum.a = _mm_add_epi16(sum.a, _mm_unpacklo_epi8(head, zero));
        sum.b = _mm_add_epi16(sum.b, _mm_unpackhi_epi8(head, zero));
        sum.c = _mm_add_epi16(sum.c, _mm_unpacklo_epi8(tail, zero));
    }
    return sum;
}

// Adds the H pixels of each block: the sums of block q end in lanes 3Hq .. 3Hq + 2.
template <class Ops, int H>
Lanes SumPixels(Lanes v)
{
    v = Add(v, ShiftDown<Ops, 6>(v));
    if (H >= 4)
        v = Add(v, ShiftDown<Ops, 12>(v));
    if (H >= 8)
        v.a = _mm_add_epi16(v.a, Ops::template Join<8>(v.b, v.c));
    return v;
}

// Writes the pixel whose bytes start at even byte 2 x Word of the packed register.
template <int Word>
void StorePixel(__m128i packed, BYTE* out)
{
    const uint16_t first = static_cast<uint16_t>(_mm_extract_epi16(packed, Word));
    std::memcpy(out, &first, 2);
    out[2] = static_cast<BYTE>(_mm_extract_epi16(packed, Word + 1));
}

template <int H>
void StoreGroup(const Lanes& sums, __m128i shift, BYTE* out)
{
    const __m128i low = _mm_packus_epi16(_mm_srl_epi16(sums.a, shift), _mm_srl_epi16(sums.b, shift));
    if (H == 2) {
        const __m128i high = _mm_packus_epi16(_mm_srl_epi16(sums.c, shift), _mm_setzero_si128());
        StorePixel<0>(low, out);
        StorePixel<3>(low, out + 3);
        StorePixel<6>(low, out + 6);
        StorePixel<1>(high, out + 9);
    } else if (H == 4) {
        StorePixel<0>(low, out);
        StorePixel<6>(low, out + 3);
    } else {
        StorePixel<0>(low, out);
    }
}

constexpr int Log2(int n)
{
    return n <= 1 ? 0 : 1 + Log2(n / 2);
}

// Box average of H x V blocks: whole groups of 8 / H pixels here, the rest by the scalar
// formula with the same field decision.
template <class Ops, int H, int V>
void AverageGroups(ScaleMode mode, const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch,
                   int fieldA, int fieldB)
{
    if (width <= 0 || height == 0)
        return;
    const int group = kGroupSourcePixels / H;
    const int rows = AbsoluteHeight(height);
    const int inPitch = ResolvePitch(srcPitch, H * width, kPixelBytes);
    const int outPitch = ResolvePitch(dstPitch, width, kPixelBytes);
    const SourceWalk walk = WalkSource(src, inPitch, height, V);
    const bool fieldRows = IsFieldHeight(rows, fieldA, fieldB);
    const int lineStep = fieldRows ? 2 : 1;
    const int lineCount = fieldRows ? V / 2 : V;
    const __m128i shift = _mm_cvtsi32_si128(Log2(H * V) - (fieldRows ? 1 : 0));
    const int groups = width / group;
    for (int y = 0; y < rows; ++y) {
        const BYTE* lines[V];
        for (int l = 0; l < lineCount; ++l)
            lines[l] = SourceRow(walk, V * y + l * lineStep);
        BYTE* out = dst + static_cast<ptrdiff_t>(outPitch) * y;
        for (int g = 0; g < groups; ++g) {
            const Lanes sums = SumLines<Ops>(lines, lineCount, kPixelBytes * kGroupSourcePixels * g);
            StoreGroup<H>(SumPixels<Ops, H>(sums), shift, out + kPixelBytes * group * g);
        }
    }
    const int done = groups * group;
    if (done < width)
        Rgb24ToRgb24_AverageColumns(mode, fieldRows, src + kPixelBytes * H * done, inPitch,
                                    dst + kPixelBytes * done, width - done, height, outPitch);
}

const int kNoFieldHeight = -1;

#define RGB24_SIMD_KERNEL(ops, name, mode, h, v, ...)                                                         \
    void name(const CQZ_Scale&, const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch) \
    {                                                                                                          \
        AverageGroups<ops, h, v>(mode, src, srcPitch, dst, width, height, dstPitch, __VA_ARGS__);             \
    }

// The six kernels of one tier. Unlike the scalar one, the 4 x 2 kernel takes the field
// heights of SCALE_QUARTER; the 8 x 4 kernel, as in every tier, those of SCALE_EIGHTH.
#define RGB24_SIMD_TIER(ops, suffix)                                                                                   \
    RGB24_SIMD_KERNEL(ops, Rgb24ToRgb24_Half##suffix, SCALE_HALF, 2, 2, RGB24_FIELD_HEIGHTS(2))                       \
    RGB24_SIMD_KERNEL(ops, Rgb24ToRgb24_Quarter##suffix, SCALE_QUARTER, 4, 4, RGB24_FIELD_HEIGHTS(4))                 \
    RGB24_SIMD_KERNEL(ops, Rgb24ToRgb24_HalfH##suffix, SCALE_HALF_H, 2, 1, kNoFieldHeight, kNoFieldHeight)            \
    RGB24_SIMD_KERNEL(ops, Rgb24ToRgb24_QuarterHHalfV##suffix, SCALE_QUARTER_H_HALF_V, 4, 2, RGB24_FIELD_HEIGHTS(4))  \
    RGB24_SIMD_KERNEL(ops, Rgb24ToRgb24_Eighth##suffix, SCALE_EIGHTH, 8, 8, RGB24_FIELD_HEIGHTS(8))                   \
    RGB24_SIMD_KERNEL(ops, Rgb24ToRgb24_EighthHQuarterV##suffix, SCALE_EIGHTH_H_QUARTER_V, 8, 4, RGB24_FIELD_HEIGHTS(8))

} // namespace

#endif
