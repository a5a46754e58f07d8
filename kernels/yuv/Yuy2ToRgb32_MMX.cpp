// The MMX tier: groups of four pixels (two at the 4- and 8-wide modes), rows folded by
// rounding byte averages.
#include "kernels/yuv/Yuy2ToRgb32.h"

#include "kernels/yuv/YuvToRgbMmx.h"

namespace {

enum { RGB32_BYTES = 4, MMX_BYTES = 8 };

// Converts one group of vertically folded source bytes into RGB32 pixels: four, or two
// at the 4- and 8-wide modes.
template <int Hf>
void StoreGroup(BYTE* out, const __m64* folded)
{
    __m64 luma, chroma, pixels01, pixels23;
    MmxHorizontalMeans<Hf>(folded, luma, chroma);
    MmxPackRgb32(MmxYuvToRgb(luma, chroma), pixels01, pixels23);
    StoreMmx(out, pixels01);
    if constexpr (Hf <= 2)
        StoreMmx(out + MMX_BYTES, pixels23);
}

// The frame walk of an MMX kernel of factors Hf x Vf converting Group pixels at a time;
// leftover converts the columns after the last group (none for groups of two).
template <int Hf, int Vf, int Group, int FieldDivisor>
void ConvertInGroups(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width, int height,
                     int dstPitch, ScaleKernelFn leftover)
{
    constexpr int kVectors = Group * Hf * 2 / MMX_BYTES;
    const int rows = AbsoluteHeight(height);
    const int srcStep = ResolvePitch(srcPitch, width, 2 * Hf);
    const int dstStep = ResolvePitch(dstPitch, width, RGB32_BYTES);
    const int groups = width / Group;
    const SourceWalk walk = WalkSource(src, srcStep, height, Vf);
    const BlockRows blockRows = ReadBlockRows(Vf, InFieldMode(rows, FieldDivisor));
    const BYTE* block[Vf];
    for (int r = 0; r < rows && groups > 0; ++r) {
        for (int k = 0; k < blockRows.count; ++k)
            block[k] = SourceRow(walk, r * Vf + k * blockRows.step);
        BYTE* out = dst + static_cast<ptrdiff_t>(dstStep) * r;
        for (int g = 0; g < groups; ++g) {
            const ptrdiff_t offset = static_cast<ptrdiff_t>(g) * Group * Hf * 2;
            __m64 folded[kVectors];
            for (int v = 0; v < kVectors; ++v)
                folded[v] = MmxFoldRows(block, blockRows.count, offset + MMX_BYTES * v);
            StoreGroup<Hf>(out + RGB32_BYTES * Group * g, folded);
        }
    }
    _mm_empty();
    const int leftoverWidth = width - groups * Group;
    if (leftover && leftoverWidth != 0)
        leftover(engine, src + (width - leftoverWidth) * Hf * 2, srcStep, dst + (width - leftoverWidth) * RGB32_BYTES,
                 leftoverWidth, height, dstStep);
}

} // namespace

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_1x1_MMX)
{
    ConvertInGroups<1, 1, 4, 0>(engine, src, srcPitch, dst, width, height, dstPitch, &Yuy2ToRgb32_1x1);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Half_MMX)
{
    ConvertInGroups<2, 2, 4, 2>(engine, src, srcPitch, dst, width, height, dstPitch, &Yuy2ToRgb32_Half);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Quarter_MMX)
{
    ConvertInGroups<4, 4, 2, 4>(engine, src, srcPitch, dst, width, height, dstPitch, nullptr);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfH_MMX)
{
    ConvertInGroups<2, 1, 4, 0>(engine, src, srcPitch, dst, width, height, dstPitch, &Yuy2ToRgb32_HalfH);
}

// Field heights 120 and 144, as in the scalar kernel of this mode.
YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_QuarterHHalfV_MMX)
{
    ConvertInGroups<4, 2, 2, 4>(engine, src, srcPitch, dst, width, height, dstPitch, nullptr);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_HalfV_MMX)
{
    ConvertInGroups<1, 2, 4, 2>(engine, src, srcPitch, dst, width, height, dstPitch, &Yuy2ToRgb32_HalfV);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_Eighth_MMX)
{
    ConvertInGroups<8, 8, 2, 8>(engine, src, srcPitch, dst, width, height, dstPitch, nullptr);
}

YUY2_TO_RGB32_KERNEL(Yuy2ToRgb32_EighthHQuarterV_MMX)
{
    ConvertInGroups<8, 4, 2, 4>(engine, src, srcPitch, dst, width, height, dstPitch, nullptr);
}
