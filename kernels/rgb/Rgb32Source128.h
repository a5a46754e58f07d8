// The RGB32-source kernels of one 128-bit tier: groups of 4 destination pixels, each channel
// summed in 16-bit lanes over the block's lines read and H pixels (X summed and dropped, or
// weighed 0) and shifted as the scalar walk shifts (one-column blocks: the line itself or the
// truncated mean of two); the lines read fixed per walk, all of the block or those of the
// field; the columns after the last group by the scalar formula under the same field
// decision. A destination `Writer` adds to the scalar one
//   static constexpr int kWideGroups;
//   static void StoreLanes(BYTE* out, __m128i pixels);
//   static void StoreWide(BYTE* out, const __m128i (&pixels)[kWideGroups]);
// which store 4 pixels given as B, G, R and a fourth byte in each 32-bit lane, and
// kWideGroups such groups of 4 (whole 16-byte stores); the fourth bytes are 0 for the RGB32
// writer and ignored by the others.
#ifndef NEMBRILL_KERNELS_RGB_RGB32SOURCE128_H
#define NEMBRILL_KERNELS_RGB_RGB32SOURCE128_H

#include <cstdint>
#include <cstring>

#include "kernels/KernelSimd128.h"
#include "kernels/rgb/Rgb24ToRgb565_Simd128.h"
#include "kernels/rgb/Rgb32Source.h"
#include "kernels/rgb/Rgb32Source_Scheme.h"

namespace {

const int kRgb32GroupPixels = 4;
// Destination pixels summed side by side.
const int kRgb32SummedPixels = 2;
const int kRgb32LoadBytes = 16;

// Source pixels 2 j and 2 j + 1 from p, in 16-bit lanes.
template <class Tier>
KERNEL_INLINE __m128i PixelPair(const BYTE* p, int j)
{
    const __m128i four = Tier::LoadUnaligned(p + kRgb32LoadBytes * (j / 2));
    const __m128i zero = _mm_setzero_si128();
    return j % 2 ? _mm_unpackhi_epi8(four, zero) : _mm_unpacklo_epi8(four, zero);
}

// Adds one line of a group, H >= 2: the H pixels of destination pixel first + k, two at a
// time, to sums[k] (each sum split over the halves).
template <class Tier, int H>
KERNEL_INLINE void AddLineSums(Sse2Tier, __m128i (&sums)[kRgb32SummedPixels], const BYTE* p, int first)
{
    for (int k = 0; k < kRgb32SummedPixels; ++k)
        for (int j = 0; j < H / 2; ++j)
            sums[k] = _mm_add_epi16(sums[k], PixelPair<Tier>(p, H / 2 * (first + k) + j));
}

// Whether AddLineSums leaves each destination pixel's sum split over the halves of sums[k].
constexpr bool SplitsSums(Sse2Tier, int h)
{
    return h >= 2;
}

// Whether the means of H-pixel blocks come with 0 in each fourth byte.
constexpr bool MeansClearFourthBytes(Sse2Tier, int)
{
    return false;
}

#ifdef __SSSE3__
// The B, G, R sums of pixels 0 + 1 and 2 + 3 in 16-bit lanes, by pshufb and pmaddubsw; the
// fourth bytes weigh 0.
KERNEL_INLINE __m128i NeighbourSums(__m128i four)
{
    const __m128i order = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m128i weights = _mm_setr_epi8(1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0);
    return _mm_maddubs_epi16(_mm_shuffle_epi8(four, order), weights);
}

// As the SSE2 one with neighbours added first: for H = 2 the whole group, pixels 0-1 to
// sums[0] and 2-3 to sums[1]; from H = 4 on destination pixel first + k to the halves of
// sums[k].
template <class Tier, int H>
KERNEL_INLINE void AddLineSums(Ssse3Tier, __m128i (&sums)[kRgb32SummedPixels], const BYTE* p, int first)
{
    if (H == 2) {
        sums[0] = _mm_add_epi16(sums[0], NeighbourSums(Tier::LoadUnaligned(p)));
        sums[1] = _mm_add_epi16(sums[1], NeighbourSums(Tier::LoadUnaligned(p + kRgb32LoadBytes)));
    } else {
        for (int k = 0; k < kRgb32SummedPixels; ++k)
            for (int j = 0; j < H / 4; ++j) {
                const __m128i four = Tier::LoadUnaligned(p + kRgb32LoadBytes * (H / 4 * (first + k) + j));
                sums[k] = _mm_add_epi16(sums[k], NeighbourSums(four));
            }
    }
}

constexpr bool SplitsSums(Ssse3Tier, int h)
{
    return h >= 4;
}

constexpr bool MeansClearFourthBytes(Ssse3Tier, int h)
{
    return h >= 2;
}
#endif

// The two halves of a and of b added: (a.low + a.high, b.low + b.high).
KERNEL_INLINE __m128i AddHalves(__m128i a, __m128i b)
{
    return _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
}

// The 4 pixels of a group from their sums, 2 in each of low and high: shifted and packed.
template <int Shift>
KERNEL_INLINE __m128i PackMeans(__m128i low, __m128i high)
{
    return _mm_packus_epi16(_mm_srli_epi16(low, Shift), _mm_srli_epi16(high, Shift));
}

// (a + b) >> 1 in each byte: the rounded mean less the bit the rounding added.
KERNEL_INLINE __m128i TruncatedMeans(__m128i a, __m128i b)
{
    const __m128i roundingBits = _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1));
    return _mm_sub_epi8(_mm_avg_epu8(a, b), roundingBits);
}

// The 4 pixels of the group at `offset` from the Lines lines read of its blocks.
template <class Tier, int H, int Lines>
KERNEL_INLINE __m128i GroupMeans(const BYTE* const (&lines)[Lines], int offset)
{
    if constexpr (H == 1) {
        const __m128i first = Tier::LoadUnaligned(lines[0] + offset);
        if constexpr (Lines == 1)
            return first;
        else
            return TruncatedMeans(first, Tier::LoadUnaligned(lines[1] + offset));
    } else if constexpr (!SplitsSums(Tier(), H)) {
        __m128i sums[kRgb32SummedPixels] = {_mm_setzero_si128(), _mm_setzero_si128()};
        for (int l = 0; l < Lines; ++l)
            AddLineSums<Tier, H>(Tier(), sums, lines[l] + offset, 0);
        return PackMeans<Log2(H * Lines)>(sums[0], sums[1]);
    } else {
        // Destination pixels 0 and 1 summed in low, 2 and 3 in high.
        __m128i low[kRgb32SummedPixels] = {_mm_setzero_si128(), _mm_setzero_si128()};
        __m128i high[kRgb32SummedPixels] = {_mm_setzero_si128(), _mm_setzero_si128()};
        for (int l = 0; l < Lines; ++l) {
            AddLineSums<Tier, H>(Tier(), low, lines[l] + offset, 0);
            AddLineSums<Tier, H>(Tier(), high, lines[l] + offset, kRgb32SummedPixels);
        }
        return PackMeans<Log2(H * Lines)>(AddHalves(low[0], low[1]), AddHalves(high[0], high[1]));
    }
}

// The group's means as Writer takes them: fourth bytes cleared for RGB32 where they are not.
template <class Tier, class Writer, int H, int Lines>
KERNEL_INLINE __m128i WriterMeans(const BYTE* const (&lines)[Lines], int offset)
{
    const __m128i means = GroupMeans<Tier, H>(lines, offset);
    if constexpr (Writer::kBytesPerPixel == RGB32_PIXEL_BYTES && !MeansClearFourthBytes(Tier(), H))
        return ClearFourthBytes(means);
    else
        return means;
}

// The rows of the map reading Lines lines of each block: wide groups, then the groups left.
template <class Tier, class Writer, int H, int V, int Lines>
KERNEL_INLINE void Rgb32Rows128(const BlockMap& map)
{
    const int groups = map.width / kRgb32GroupPixels;
    const int wideGroups = groups / Writer::kWideGroups;
    const int sourceGroupBytes = kRgb32SourceBytes * H * kRgb32GroupPixels;
    const int outGroupBytes = Writer::kBytesPerPixel * kRgb32GroupPixels;
    for (int y = 0; y < map.rows; ++y) {
        const BYTE* lines[Lines];
        for (int l = 0; l < Lines; ++l)
            lines[l] = map.BlockRow(y, l, V);
        BYTE* out = map.OutRow(y);
        for (int w = 0; w < wideGroups; ++w) {
            const int wideOffset = sourceGroupBytes * Writer::kWideGroups * w;
            __m128i pixels[Writer::kWideGroups];
            for (int i = 0; i < Writer::kWideGroups; ++i)
                pixels[i] = WriterMeans<Tier, Writer, H>(lines, wideOffset + sourceGroupBytes * i);
            Writer::StoreWide(out + outGroupBytes * Writer::kWideGroups * w, pixels);
        }
        for (int g = Writer::kWideGroups * wideGroups; g < groups; ++g)
            Writer::StoreLanes(out + outGroupBytes * g, WriterMeans<Tier, Writer, H>(lines, sourceGroupBytes * g));
    }
}

// Box average of the map's H x V blocks: the groups, all lines of each block or those of the
// field, then the columns left.
template <class Tier, class Writer, int H, int V>
KERNEL_INLINE void Rgb32Groups128(const BlockMap& map)
{
    if (map.field)
        Rgb32Rows128<Tier, Writer, H, V, (V > 1 ? V / 2 : 1)>(map);
    else
        Rgb32Rows128<Tier, Writer, H, V, V>(map);
    FinishColumns(map, map.width / kRgb32GroupPixels * kRgb32GroupPixels,
                  Rgb24ScalarColumns<Writer, H, V, kRgb32SourceBytes>());
}

template <class Tier, class Writer, int H, int V>
KERNEL_INLINE void Rgb32SourceGroups(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch,
                                     int fieldDivisor)
{
    if (!IsEmptyFrame(width, height))
        Rgb32Groups128<Tier, Writer, H, V>(
            MapRgb32Blocks<Writer, H, V>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor));
}

// The 4 pixels' B, G, R bytes in bytes 0-11, by masks and shifts.
KERNEL_INLINE __m128i PackRgb24Lanes(Sse2Tier, __m128i pixels)
{
    const __m128i even = _mm_and_si128(pixels, _mm_set_epi32(0, 0x00ffffff, 0, 0x00ffffff));
    const __m128i odd = _mm_and_si128(pixels, _mm_set_epi32(0x00ffffff, 0, 0x00ffffff, 0));
    const __m128i pairs = _mm_or_si128(even, _mm_srli_epi64(odd, 8));
    return _mm_or_si128(_mm_move_epi64(pairs), _mm_slli_si128(_mm_srli_si128(pairs, 8), 6));
}

// The last Bytes of a's 12 B, G, R bytes, then the first 16 - Bytes of b's.
template <int Bytes>
KERNEL_INLINE __m128i JoinRgb24Lanes(Sse2Tier, __m128i a, __m128i b)
{
    const __m128i tail = _mm_srli_si128(PackRgb24Lanes(Sse2Tier(), a), 12 - Bytes);
    return _mm_or_si128(tail, _mm_slli_si128(PackRgb24Lanes(Sse2Tier(), b), Bytes));
}

#ifdef __SSSE3__
// The same by one pshufb.
KERNEL_INLINE __m128i PackRgb24Lanes(Ssse3Tier, __m128i pixels)
{
    const __m128i order = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    return _mm_shuffle_epi8(pixels, order);
}

// a's B, G, R bytes packed into bytes 4-15 by pshufb, joined to b's by palignr.
template <int Bytes>
KERNEL_INLINE __m128i JoinRgb24Lanes(Ssse3Tier, __m128i a, __m128i b)
{
    const __m128i order = _mm_setr_epi8(-1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14);
    return _mm_alignr_epi8(PackRgb24Lanes(Ssse3Tier(), b), _mm_shuffle_epi8(a, order), 16 - Bytes);
}
#endif

template <class Tier>
struct Rgb24PixelsFromLanes : Rgb24Pixels {
    static constexpr int kWideGroups = 4;

    static KERNEL_INLINE void StoreLanes(BYTE* out, __m128i pixels)
    {
        const __m128i packed = PackRgb24Lanes(Tier(), pixels);
        StoreLow64(out, packed);
        const uint32_t last = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 8)));
        std::memcpy(out + 8, &last, 4);
    }

    // The 48 bytes in three stores.
    static KERNEL_INLINE void StoreWide(BYTE* out, const __m128i (&pixels)[kWideGroups])
    {
        UnalignedStores::Store(out, JoinRgb24Lanes<12>(Tier(), pixels[0], pixels[1]));
        UnalignedStores::Store(out + 16, JoinRgb24Lanes<8>(Tier(), pixels[1], pixels[2]));
        UnalignedStores::Store(out + 32, JoinRgb24Lanes<4>(Tier(), pixels[2], pixels[3]));
    }
};

struct Rgb32PixelsFromLanes : Rgb32Pixels {
    static constexpr int kWideGroups = 2;

    static KERNEL_INLINE void StoreLanes(BYTE* out, __m128i pixels)
    {
        UnalignedStores::Store(out, pixels);
    }

    static KERNEL_INLINE void StoreWide(BYTE* out, const __m128i (&pixels)[kWideGroups])
    {
        for (int i = 0; i < kWideGroups; ++i)
            StoreLanes(out + 16 * i, pixels[i]);
    }
};

// Eight times the 5-6-5 word of each lane: (B & 0xf8) + 64 (G & 0xfc) + 2048 (R & 0xf8), by
// masks and one multiply-add.
KERNEL_INLINE __m128i EightTimesRgb565(Sse2Tier, __m128i pixels)
{
    const __m128i blueRed = _mm_and_si128(pixels, _mm_set1_epi32(0x00f800f8));
    const __m128i green = _mm_and_si128(pixels, _mm_set1_epi32(0x0000fc00));
    return _mm_add_epi32(_mm_madd_epi16(blueRed, _mm_set1_epi32(0x08000001)), _mm_srli_epi32(green, 2));
}

#ifdef __SSSE3__
// The same with B + 64 G formed by pmaddubsw.
KERNEL_INLINE __m128i EightTimesRgb565(Ssse3Tier, __m128i pixels)
{
    const __m128i kept = _mm_and_si128(pixels, _mm_set1_epi32(0x00f8fcf8));
    const __m128i words = _mm_maddubs_epi16(kept, _mm_set1_epi32(0x00014001));
    return _mm_madd_epi16(words, _mm_set1_epi32(0x08000001));
}
#endif

template <class Tier>
struct Rgb565PixelsFromLanes : Rgb565Pixels {
    static constexpr int kWideGroups = 2;

    // Each word sign-extended so that the signed pack keeps it.
    static KERNEL_INLINE __m128i Words(__m128i pixels)
    {
        return _mm_srai_epi32(_mm_slli_epi32(EightTimesRgb565(Tier(), pixels), 13), 16);
    }

    static KERNEL_INLINE void StoreLanes(BYTE* out, __m128i pixels)
    {
        const __m128i words = Words(pixels);
        StoreLow64(out, _mm_packs_epi32(words, words));
    }

    static KERNEL_INLINE void StoreWide(BYTE* out, const __m128i (&pixels)[kWideGroups])
    {
        UnalignedStores::Store(out, _mm_packs_epi32(Words(pixels[0]), Words(pixels[1])));
    }
};

template <class Tier, class Writer, int H, int V>
struct Rgb32GroupColumns {
    void operator()(const BlockMap& map) const { Rgb32Groups128<Tier, Writer, H, V>(map); }
};

} // namespace

#define RGB32_SOURCE_128_KERNEL_(modeName, h, v, fieldDivisor, family, writer, tier, suffix)              \
    SCALE_KERNEL(family##_##modeName##suffix)                                                             \
    {                                                                                                     \
        Rgb32SourceGroups<tier, writer, h, v>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor); \
    }

// The RGB24-destination kernels of one tier.
#define RGB32_TO_RGB24_128_TIER(tier, suffix) \
    RGB32_SOURCE_CONVERSIONS(RGB32_SOURCE_128_KERNEL_, Rgb32ToRgb24, Rgb24PixelsFromLanes<tier>, tier, suffix)

// The box averages of the RGB32 and RGB565 destinations in one tier.
#define RGB32_TO_RGB32_AND_RGB565_128_AVERAGES(tier, suffix)                                          \
    RGB32_SOURCE_AVERAGES(RGB32_SOURCE_128_KERNEL_, Rgb32ToRgb32, Rgb32PixelsFromLanes, tier, suffix) \
    RGB32_SOURCE_AVERAGES(RGB32_SOURCE_128_KERNEL_, Rgb32ToRgb565, Rgb565PixelsFromLanes<tier>, tier, suffix)

// Those with the one-column modes, as in the SSE2 tier; SCALE_1X1 of RGB32 stays a row copy.
#define RGB32_TO_RGB32_AND_RGB565_128_TIER(tier, suffix)                                                   \
    RGB32_TO_RGB32_AND_RGB565_128_AVERAGES(tier, suffix)                                                   \
    SCALE_KERNEL(Rgb32ToRgb32_HalfV##suffix)                                                               \
    {                                                                                                      \
        Rgb32ToRgb32HalfV(src, srcPitch, dst, width, height, dstPitch,                                     \
                          Rgb32GroupColumns<tier, Rgb32PixelsFromLanes, 1, 2>());                          \
    }                                                                                                      \
    RGB32_SOURCE_128_KERNEL_(1x1, 1, 1, NO_FIELD_RULE, Rgb32ToRgb565, Rgb565PixelsFromLanes<tier>, tier, suffix) \
    RGB32_SOURCE_128_KERNEL_(HalfV, 1, 2, 2, Rgb32ToRgb565, Rgb565PixelsFromLanes<tier>, tier, suffix)

#endif
