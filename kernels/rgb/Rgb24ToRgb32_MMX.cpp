// The MMX tier: pixels read with 4-byte loads at their first byte, two to a register, the
// fourth byte cleared by a mask.
#include "kernels/rgb/Rgb24Source.h"
#include "kernels/rgb/Rgb24ToRgb32.h"
#include "kernels/rgb/Rgb24ToRgb32_MmxLoads.h"
#include "kernels/rgb/Rgb24ToRgb32_Pixels.h"

namespace {

const int kGroupPixels = 8;
const uintptr_t kPrefetchAhead = 256;

// Bytes FF FF FF 00 in each 32-bit lane.
KERNEL_INLINE __m64 PixelMask()
{
    return _mm_set1_pi32(0x00ffffff);
}

// Pixels k and k + 1 of a group; in the row's last group the very last pixel is read by 3 bytes.
template <bool EndsRow>
KERNEL_INLINE __m64 PixelPair(const BYTE* group, int k)
{
    const BYTE* first = group + RGB24_PIXEL_BYTES * k;
    const uint32_t second = EndsRow && k + 1 == kGroupPixels - 1 ? Load3(first + RGB24_PIXEL_BYTES)
                                                                  : Load4(first + RGB24_PIXEL_BYTES);
    return Join2(Load4(first), second);
}

// Non-temporal 8-byte stores of one group of 8 pixels.
KERNEL_INLINE void CopyGroupStreaming(const BYTE* in, BYTE* out, __m64 mask)
{
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(in) + kPrefetchAhead), _MM_HINT_NTA);
    for (int k = 0; k < kGroupPixels; k += 2) {
        const __m64 pixels = _mm_and_si64(PixelPair<false>(in, k), mask);
        _mm_stream_pi(reinterpret_cast<__m64*>(out + RGB32_PIXEL_BYTES * k), pixels);
    }
}

template <bool EndsRow>
KERNEL_INLINE void AverageGroup(const BYTE* line0, const BYTE* line1, BYTE* out, __m64 mask)
{
    for (int k = 0; k < kGroupPixels; k += 2) {
        const __m64 mean = _mm_avg_pu8(PixelPair<EndsRow>(line0, k), PixelPair<EndsRow>(line1, k));
        Store8(out + RGB32_PIXEL_BYTES * k, _mm_and_si64(mean, mask));
    }
}

template <bool EndsRow>
KERNEL_INLINE void CopyGroup(const BYTE* line0, BYTE* out, __m64 mask)
{
    for (int k = 0; k < kGroupPixels; k += 2)
        Store8(out + RGB32_PIXEL_BYTES * k, _mm_and_si64(PixelPair<EndsRow>(line0, k), mask));
}

// Groups of one row of the SCALE_HALF_V kernel; the last one may end at the row's last byte.
void HalfVRow(const BlockMap& map, int y, int groups, bool lastEndsRow, __m64 mask)
{
    const BYTE* line0 = map.BlockRow(y, 0, 2);
    const BYTE* line1 = map.BlockRow(y, 1, 2);
    BYTE* out = map.OutRow(y);
    const int inner = lastEndsRow ? groups - 1 : groups;
    const int inStep = RGB24_PIXEL_BYTES * kGroupPixels;
    const int outStep = RGB32_PIXEL_BYTES * kGroupPixels;
    for (int g = 0; g < inner; ++g) {
        if (map.field)
            CopyGroup<false>(line0 + inStep * g, out + outStep * g, mask);
        else
            AverageGroup<false>(line0 + inStep * g, line1 + inStep * g, out + outStep * g, mask);
    }
    if (inner == groups)
        return;
    if (map.field)
        CopyGroup<true>(line0 + inStep * inner, out + outStep * inner, mask);
    else
        AverageGroup<true>(line0 + inStep * inner, line1 + inStep * inner, out + outStep * inner, mask);
}

} // namespace

// floor((width - 1) / 8) groups per row keep every 4-byte load inside the row; the last 1
// to 8 pixels of each row follow in a per-pixel pass.
SCALE_KERNEL(Rgb24ToRgb32_1x1_MMX)
{
    if (IsEmptyFrame(width, height))
        return;
    const BlockMap map = MapRgb24Blocks<Rgb32Pixels, 1, 1>(src, srcPitch, dst, width, height, dstPitch, NO_FIELD_RULE);
    const __m64 mask = PixelMask();
    const int groups = (width - 1) / kGroupPixels;
    for (int y = 0; y < map.rows; ++y) {
        const BYTE* in = SourceRow(map.walk, y);
        BYTE* out = map.OutRow(y);
        for (int g = 0; g < groups; ++g)
            CopyGroupStreaming(in + RGB24_PIXEL_BYTES * kGroupPixels * g, out + RGB32_PIXEL_BYTES * kGroupPixels * g,
                               mask);
    }
    _mm_sfence();
    _mm_empty();
    FinishColumns(map, groups * kGroupPixels, Rgb24ScalarColumns<Rgb32Pixels, 1, 1>());
}

// Rounded averages of line pairs (field mode: line 0) in groups of 8; the columns left go
// to the truncating scalar kernel.
SCALE_KERNEL(Rgb24ToRgb32_HalfV_MMX)
{
    if (IsEmptyFrame(width, height))
        return;
    const BlockMap map = MapRgb24Blocks<Rgb32Pixels, 1, 2>(src, srcPitch, dst, width, height, dstPitch, 2);
    const __m64 mask = PixelMask();
    const int groups = width / kGroupPixels;
    const bool lastEndsRow = groups * kGroupPixels == width;
    for (int y = 0; y < map.rows && groups > 0; ++y)
        HalfVRow(map, y, groups, lastEndsRow, mask);
    _mm_empty();
    FinishColumns(map, groups * kGroupPixels, LeftoverKernel{Rgb24ToRgb32_HalfV, engine});
}
