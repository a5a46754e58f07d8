// The 128-bit RGB24-to-RGB24 kernels of one tier: the box averages on the RGB24-source walk
// with 3-byte pixels, their leftover columns by the scalar formula under the SIMD field
// decision, and the rounding SCALE_HALF_V kernels of the SSE2 and SSE3 tiers, 48 bytes of each
// line pair a step.
#ifndef NEMBRILL_KERNELS_RGB_RGB24TORGB24_SIMD128_H
#define NEMBRILL_KERNELS_RGB_RGB24TORGB24_SIMD128_H

#include <cstring>

#include "kernels/rgb/Rgb24Source128.h"
#include "kernels/rgb/Rgb24ToRgb24.h"

namespace {

template <class Tier, int H, int V>
KERNEL_INLINE void Rgb24ToRgb24Groups(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch,
                                      int fieldDivisor)
{
    if (IsEmptyFrame(width, height))
        return;
    const BlockMap map = MapRgb24Blocks<Rgb24Pixels128, H, V>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor);
    Rgb24Groups128<Tier, Rgb24Pixels128, H, V>(map, Rgb24ScalarColumns<Rgb24Pixels128, H, V>());
}

const int kHalfVStepBytes = 48;

// Rounded average of line pairs, 16 pixels a step.
template <class Loads>
void AverageLinePairs(const BlockMap& map, int rowBytes)
{
    const int steps = rowBytes / kHalfVStepBytes;
    for (int y = 0; y < map.rows; ++y) {
        const BYTE* first = SourceRow(map.walk, 2 * y);
        const BYTE* second = SourceRow(map.walk, 2 * y + 1);
        BYTE* out = map.OutRow(y);
        for (int s = 0; s < steps; ++s) {
            for (int k = 0; k < kHalfVStepBytes; k += 16) {
                const int off = kHalfVStepBytes * s + k;
                UnalignedStores::Store(out + off, _mm_avg_epu8(Loads::Load(first + off), Loads::Load(second + off)));
            }
        }
        for (int off = steps * kHalfVStepBytes; off < rowBytes; ++off)
            out[off] = static_cast<BYTE>((first[off] + second[off] + 1) >> 1);
    }
}

// Field rows copy line 0 of each pair.
template <class Tier>
void AverageHalfV(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    if (IsEmptyFrame(width, height))
        return;
    const BlockMap map = MapRgb24Blocks<Rgb24Pixels, 1, 2>(src, srcPitch, dst, width, height, dstPitch, 2);
    const int rowBytes = RGB24_PIXEL_BYTES * width;
    if (map.field) {
        for (int y = 0; y < map.rows; ++y)
            std::memcpy(map.OutRow(y), SourceRow(map.walk, 2 * y), rowBytes);
    } else if (IsAligned16(SourceRow(map.walk, 0)) && IsAligned16(SourceRow(map.walk, 1))) {
        AverageLinePairs<AlignedLoads>(map, rowBytes);
    } else {
        AverageLinePairs<UnalignedLoads<Tier>>(map, rowBytes);
    }
}

} // namespace

#define RGB24_TO_RGB24_128_KERNEL(name, tier, h, v, fieldDivisor) \
    SCALE_KERNEL(name) { Rgb24ToRgb24Groups<tier, h, v>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor); }

// The six kernels of one tier. Unlike the scalar one, the 4 x 2 kernel takes the field
// heights of SCALE_QUARTER; the 8 x 4 kernel, as in every tier, those of SCALE_EIGHTH.
#define RGB24_TO_RGB24_128_TIER(tier, suffix)                                                  \
    RGB24_TO_RGB24_128_KERNEL(Rgb24ToRgb24_Half##suffix, tier, 2, 2, 2)                        \
    RGB24_TO_RGB24_128_KERNEL(Rgb24ToRgb24_Quarter##suffix, tier, 4, 4, 4)                     \
    RGB24_TO_RGB24_128_KERNEL(Rgb24ToRgb24_HalfH##suffix, tier, 2, 1, NO_FIELD_RULE)           \
    RGB24_TO_RGB24_128_KERNEL(Rgb24ToRgb24_QuarterHHalfV##suffix, tier, 4, 2, 4)               \
    RGB24_TO_RGB24_128_KERNEL(Rgb24ToRgb24_Eighth##suffix, tier, 8, 8, 8)                      \
    RGB24_TO_RGB24_128_KERNEL(Rgb24ToRgb24_EighthHQuarterV##suffix, tier, 8, 4, 8)

// The rounding SCALE_HALF_V kernel of the SSE2 and SSE3 tiers (the SSSE3 tier has none).
#define RGB24_TO_RGB24_128_HALFV_KERNEL(tier, suffix) \
    SCALE_KERNEL(Rgb24ToRgb24_HalfV##suffix) { AverageHalfV<tier>(src, srcPitch, dst, width, height, dstPitch); }

#endif
