// SSSE3 YV12 to RGB32 and RGB565 writing the scalar kernels' bytes: the exact table
// conversion of sixteen pixels of both rows of a chroma row at a time, each chroma sample's
// terms formed once and added to the luma terms of the four pixels that share it; the pairs
// after the groups by the tables.
#include "kernels/yuv/TableConvertSsse3.h"
#include "kernels/yuv/Yv12ToRgb.h"
#include "kernels/yuv/Yv12Walk.h"

namespace {

enum { GROUP = 16 };

// Saturated bytes of sixteen pixels, each channel the eight even pixels then the eight odd.
struct GroupBytes {
    __m128i blue;
    __m128i green;
    __m128i red;
};

KERNEL_INLINE TableSums LoadChroma(const PairTableConversion& k, const BYTE* u, const BYTE* v)
{
    return PairTableChroma(k, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(u)),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v)));
}

KERNEL_INLINE GroupBytes ConvertGroupToBytes(const PairTableConversion& k, const BYTE* luma, const TableSums& c)
{
    const PairLumaTerms y = PairTableLuma(k, _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma)));
    GroupBytes bytes;
    bytes.blue = ClipPairTableSums(k, _mm_add_epi16(y.even, c.blue), _mm_add_epi16(y.odd, c.blue));
    bytes.green = ClipPairTableSums(k, _mm_add_epi16(y.even, c.green), _mm_add_epi16(y.odd, c.green));
    bytes.red = ClipPairTableSums(k, _mm_add_epi16(y.even, c.red), _mm_add_epi16(y.odd, c.red));
    return bytes;
}

struct Rgb32Constants {
    PairTableConversion table;
    __m128i lowRedWords;  // even then odd red bytes to red, 0 words of pixels 0 .. 7
    __m128i highRedWords; // of pixels 8 .. 15
};

KERNEL_INLINE Rgb32Constants MakeRgb32Constants()
{
    Rgb32Constants k;
    k.table = MakePairTableConversion();
    k.lowRedWords = _mm_setr_epi8(0, -1, 8, -1, 1, -1, 9, -1, 2, -1, 10, -1, 3, -1, 11, -1);
    k.highRedWords = _mm_setr_epi8(4, -1, 12, -1, 5, -1, 13, -1, 6, -1, 14, -1, 7, -1, 15, -1);
    return k;
}

KERNEL_INLINE void ConvertGroupRgb32(const Rgb32Constants& k, const BYTE* luma, const TableSums& chroma, BYTE* out)
{
    const GroupBytes bytes = ConvertGroupToBytes(k.table, luma, chroma);
    const __m128i even = _mm_unpacklo_epi8(bytes.blue, bytes.green);
    const __m128i odd = _mm_unpackhi_epi8(bytes.blue, bytes.green);
    const __m128i blueGreen[2] = {_mm_unpacklo_epi16(even, odd), _mm_unpackhi_epi16(even, odd)};
    const __m128i red[2] = {_mm_shuffle_epi8(bytes.red, k.lowRedWords), _mm_shuffle_epi8(bytes.red, k.highRedWords)};
    __m128i* at = reinterpret_cast<__m128i*>(out);
    for (int half = 0; half < 2; ++half) {
        _mm_storeu_si128(at + 2 * half, _mm_unpacklo_epi16(blueGreen[half], red[half]));
        _mm_storeu_si128(at + 2 * half + 1, _mm_unpackhi_epi16(blueGreen[half], red[half]));
    }
}

struct Rgb565Constants {
    PairTableConversion table;
    __m128i greenBits;      // keeps the top six bits of each green byte
    __m128i redBits;        // keeps the top five bits of each red byte
    __m128i blueGreenScale; // blue + 64 * green: eight times the low eleven bits of the word
};

KERNEL_INLINE Rgb565Constants MakeRgb565Constants()
{
    Rgb565Constants k;
    k.table = MakePairTableConversion();
    k.greenBits = _mm_set1_epi8(static_cast<char>(0xFC));
    k.redBits = _mm_set1_epi8(static_cast<char>(0xF8));
    k.blueGreenScale = EvenOddBytes(1, 64);
    return k;
}

// The words of one parity from its blue, green byte pairs and its red bytes in the high
// bytes: blue >> 3, green >> 2 << 5 and red >> 3 << 11.
KERNEL_INLINE __m128i Rgb565Words(const Rgb565Constants& k, __m128i blueGreen, __m128i redHigh)
{
    return _mm_or_si128(_mm_srli_epi16(_mm_maddubs_epi16(blueGreen, k.blueGreenScale), 3), redHigh);
}

KERNEL_INLINE void ConvertGroupRgb565(const Rgb565Constants& k, const BYTE* luma, const TableSums& chroma, BYTE* out)
{
    const GroupBytes bytes = ConvertGroupToBytes(k.table, luma, chroma);
    const __m128i green = _mm_and_si128(bytes.green, k.greenBits);
    const __m128i red = _mm_and_si128(bytes.red, k.redBits);
    const __m128i zero = _mm_setzero_si128();
    const __m128i even = Rgb565Words(k, _mm_unpacklo_epi8(bytes.blue, green), _mm_unpacklo_epi8(zero, red));
    const __m128i odd = Rgb565Words(k, _mm_unpackhi_epi8(bytes.blue, green), _mm_unpackhi_epi8(zero, red));
    __m128i* at = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(at, _mm_unpacklo_epi16(even, odd));
    _mm_storeu_si128(at + 1, _mm_unpackhi_epi16(even, odd));
}

// Sixteen pixels of both rows of a chroma row, through ConvertGroup(k, luma, chroma, out).
template <class Pixel, class Constants, void (*ConvertGroup)(const Constants&, const BYTE*, const TableSums&, BYTE*)>
void ConvertRowPairs(const Constants& k, const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    const Yv12Walk walk = WalkYv12(src, srcPitch, dst, width, height, dstPitch, 1, 1, Pixel::BYTES);
    WalkYv12GroupsOnRowPairs<GROUP, Pixel::BYTES>(
        walk, width,
        [&k](const BYTE* luma0, const BYTE* luma1, const BYTE* u, const BYTE* v, BYTE* out0, BYTE* out1) {
            const TableSums chroma = LoadChroma(k.table, u, v);
            ConvertGroup(k, luma0, chroma, out0);
            ConvertGroup(k, luma1, chroma, out1);
        },
        TableConvertYv12Pairs<Pixel>);
}

} // namespace

SCALE_KERNEL(Yv12ToRgb32_1x1_SSSE3)
{
    ConvertRowPairs<Rgb32Pixel, Rgb32Constants, ConvertGroupRgb32>(MakeRgb32Constants(), src, srcPitch, dst, width,
                                                                   height, dstPitch);
}

SCALE_KERNEL(Yv12ToRgb565_1x1_SSSE3)
{
    ConvertRowPairs<Rgb565Pixel, Rgb565Constants, ConvertGroupRgb565>(MakeRgb565Constants(), src, srcPitch, dst,
                                                                      width, height, dstPitch);
}
