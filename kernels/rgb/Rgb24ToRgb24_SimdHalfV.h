// The rounding SCALE_HALF_V kernels of the SSE2 and SSE3 tiers; included after
// kernels/rgb/Rgb24ToRgb24_Simd.h.
#ifndef NEMBRILL_KERNELS_RGB_RGB24TORGB24_SIMDHALFV_H
#define NEMBRILL_KERNELS_RGB_RGB24TORGB24_SIMDHALFV_H

namespace {

template <class Ops, bool Aligned>
__m128i LoadLine(const BYTE* p)
{
    return Aligned ? _mm_load_si128(reinterpret_cast<const __m128i*>(p)) : Ops::LoadUnaligned(p);
}

const int kHalfVStepBytes = 48;

// Rounded average of line pairs, 16 pixels a step; field rows copy line 0 of each pair.
template <class Ops, bool Aligned>
void AverageLinePairs(const SourceWalk& walk, BYTE* dst, int outPitch, int rows, int rowBytes)
{
    const int steps = rowBytes / kHalfVStepBytes;
    for (int y = 0; y < rows; ++y) {
        const BYTE* first = SourceRow(walk, 2 * y);
        const BYTE* second = SourceRow(walk, 2 * y + 1);
        BYTE* out = dst + static_cast<ptrdiff_t>(outPitch) * y;
        for (int s = 0; s < steps; ++s) {
            for (int k = 0; k < kHalfVStepBytes; k += 16) {
                const int off = kHalfVStepBytes * s + k;
                const __m128i average =
                    _mm_avg_epu8(LoadLine<Ops, Aligned>(first + off), LoadLine<Ops, Aligned>(second + off));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + off), average);
            }
        }
        for (int off = steps * kHalfVStepBytes; off < rowBytes; ++off)
            out[off] = static_cast<BYTE>((first[off] + second[off] + 1) >> 1);
    }
}

bool IsAligned16(const BYTE* p)
{
    return (reinterpret_cast<uintptr_t>(p) & 15) == 0;
}

template <class Ops>
void AverageHalfV(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    if (width <= 0 || height == 0)
        return;
    const int rows = AbsoluteHeight(height);
    const int rowBytes = kPixelBytes * width;
    const int outPitch = ResolvePitch(dstPitch, width, kPixelBytes);
    const SourceWalk walk = WalkSource(src, ResolvePitch(srcPitch, width, kPixelBytes), height, 2);
    if (IsFieldHeight(rows, RGB24_FIELD_HEIGHTS(2))) {
        for (int y = 0; y < rows; ++y)
            std::memcpy(dst + static_cast<ptrdiff_t>(outPitch) * y, SourceRow(walk, 2 * y), rowBytes);
    } else if (IsAligned16(SourceRow(walk, 0)) && IsAligned16(SourceRow(walk, 1))) {
        AverageLinePairs<Ops, true>(walk, dst, outPitch, rows, rowBytes);
    } else {
        AverageLinePairs<Ops, false>(walk, dst, outPitch, rows, rowBytes);
    }
}

} // namespace

#endif
