// The rounding SCALE_HALF_V kernels of the SSE2 and SSE3 tiers: 48 bytes of each line pair
// averaged per step.
#ifndef NEMBRILL_KERNELS_RGB_RGB24TORGB24_SIMDHALFV_H
#define NEMBRILL_KERNELS_RGB_RGB24TORGB24_SIMDHALFV_H

#include <cstring>

#include "kernels/KernelSimd128.h"
#include "kernels/rgb/Rgb24Source.h"
#include "kernels/rgb/Rgb24ToRgb24.h"

namespace {

// A multiple of both 16 and 3, so a step ends on a register boundary and a pixel boundary.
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
                // The store stays unaligned in both load variants because the caller tests the
                // alignment of the source rows only.
                UnalignedStores::Store(out + off, _mm_avg_epu8(Loads::Load(first + off), Loads::Load(second + off)));
            }
        }
        // Rounds halves up as _mm_avg_epu8 does, so no seam shows: 10 and 13 give 24 >> 1 = 12. At
        // width 20 a row has 60 bytes: one step, then bytes 48 to 59 here.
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
        // Rows 0 and 1 both on 16-byte boundaries put the line distance at a multiple of 16, so
        // the later rows are aligned too.
        AverageLinePairs<AlignedLoads>(map, rowBytes);
    } else {
        AverageLinePairs<UnalignedLoads<Tier>>(map, rowBytes);
    }
}

} // namespace

// The tier changes only the unaligned loads; the field copy and the aligned path are common to
// both.
#define RGB24_TO_RGB24_HALFV_KERNEL(tier, suffix) \
    SCALE_KERNEL(Rgb24ToRgb24_HalfV##suffix) { AverageHalfV<tier>(src, srcPitch, dst, width, height, dstPitch); }

#endif
