// The decimation scheme of every kernel with an RGB24 source, 128-bit part: the box average
// of whole groups of 8 source pixels per line, over a `Tier` (kernels/KernelSimd128.h) and a
// destination `Writer` that adds to the scalar one (kernels/rgb/Rgb24Source.h)
//   template <int H> static void StoreGroup(BYTE* out, __m128i low, __m128i high);
// which stores the 8 / H pixels of a group: pixel q is the three bytes B, G, R at byte
// 3 H q of the 32 bytes low:high (high holds data for H = 2 only).
#ifndef NEMBRILL_KERNELS_RGB_RGB24SOURCE128_H
#define NEMBRILL_KERNELS_RGB_RGB24SOURCE128_H

#include <cstdint>
#include <cstring>

#include <xmmintrin.h>

#include "kernels/KernelSimd128.h"
#include "kernels/rgb/Rgb24Source.h"

namespace {

const int kRgb24GroupSourcePixels = 8;
// Several lines are read side by side: the hardware prefetcher alone falls behind.
const uintptr_t kRgb24PrefetchAhead = 512;

// The 24 channel values of 8 pixels in 16-bit lanes: lanes 0-7, 8-15, 16-23.
struct Lanes {
    __m128i a, b, c;
};

// Lanes moved down by Bytes / 2 lanes across the three registers.
template <class Tier, int Bytes>
KERNEL_INLINE Lanes ShiftDown(const Lanes& v)
{
    return Lanes{Tier::template Join<Bytes>(v.a, v.b), Tier::template Join<Bytes>(v.b, v.c), _mm_srli_si128(v.c, Bytes)};
}

KERNEL_INLINE Lanes Add(const Lanes& x, const Lanes& y)
{
    return Lanes{_mm_add_epi16(x.a, y.a), _mm_add_epi16(x.b, y.b), _mm_add_epi16(x.c, y.c)};
}

// The 8 pixels at byte offset of each line read, added lane by lane.
template <class Tier>
KERNEL_INLINE Lanes SumLines(const BYTE* const* lines, int lineCount, int offset)
{
    const __m128i zero = _mm_setzero_si128();
    Lanes sum = {zero, zero, zero};
    for (int l = 0; l < lineCount; ++l) {
        const BYTE* p = lines[l] + offset;
        _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p) + kRgb24PrefetchAhead), _MM_HINT_T0);
        const __m128i head = Tier::LoadUnaligned(p);
        const __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16));
        sum.a = _mm_add_epi16(sum.a, _mm_unpacklo_epi8(head, zero));
        sum.b = _mm_add_epi16(sum.b, _mm_unpackhi_epi8(head, zero));
        sum.c = _mm_add_epi16(sum.c, _mm_unpacklo_epi8(tail, zero));
    }
    return sum;
}

// Adds the H pixels of each block: the sums of block q end in lanes 3Hq .. 3Hq + 2.
template <class Tier, int H>
KERNEL_INLINE Lanes SumPixels(Lanes v)
{
    v = Add(v, ShiftDown<Tier, 6>(v));
    if (H >= 4)
        v = Add(v, ShiftDown<Tier, 12>(v));
    if (H >= 8)
        v.a = _mm_add_epi16(v.a, Tier::template Join<8>(v.b, v.c));
    return v;
}

// Shifts the block sums and packs them to bytes with unsigned saturation.
template <class Writer, int H>
KERNEL_INLINE void StoreMeans(const Lanes& sums, __m128i shift, BYTE* out)
{
    const __m128i low = _mm_packus_epi16(_mm_srl_epi16(sums.a, shift), _mm_srl_epi16(sums.b, shift));
    const __m128i high = H == 2 ? _mm_packus_epi16(_mm_srl_epi16(sums.c, shift), _mm_setzero_si128()) : low;
    Writer::template StoreGroup<H>(out, low, high);
}

// Box average of the map's H x V blocks: whole groups of 8 / H pixels here, then the columns
// left by finish.
template <class Tier, class Writer, int H, int V, class Finish>
KERNEL_INLINE void Rgb24Groups128(const BlockMap& map, Finish finish)
{
    const int group = kRgb24GroupSourcePixels / H;
    const __m128i shift = _mm_cvtsi32_si128(Log2(H * V) - (map.field ? 1 : 0));
    const int groups = map.width / group;
    for (int y = 0; y < map.rows; ++y) {
        const BYTE* lines[V];
        for (int l = 0; l < map.blockRows.count; ++l)
            lines[l] = map.BlockRow(y, l, V);
        BYTE* out = map.OutRow(y);
        for (int g = 0; g < groups; ++g) {
            const Lanes sums = SumLines<Tier>(lines, map.blockRows.count, RGB24_PIXEL_BYTES * kRgb24GroupSourcePixels * g);
            StoreMeans<Writer, H>(SumPixels<Tier, H>(sums), shift, out + Writer::kBytesPerPixel * group * g);
        }
    }
    FinishColumns(map, groups * group, finish);
}

// RGB24 destination pixels of a group: each written as 3 bytes, a 16-bit and an 8-bit store.
struct Rgb24Pixels128 : Rgb24Pixels {
    template <int Word>
    static KERNEL_INLINE void StorePixel(__m128i packed, BYTE* out)
    {
        const uint16_t first = static_cast<uint16_t>(_mm_extract_epi16(packed, Word));
        std::memcpy(out, &first, 2);
        out[2] = static_cast<BYTE>(_mm_extract_epi16(packed, Word + 1));
    }

    template <int H>
    static KERNEL_INLINE void StoreGroup(BYTE* out, __m128i low, __m128i high)
    {
        if (H == 2) {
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
};

} // namespace

#endif
