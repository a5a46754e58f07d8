// The frame walk of every YV12-source kernel: the plane addresses of the layout, the rows
// converted (|height| rounded down to even, an odd last row having no chroma row) and where
// each one is written. The source is always read from the top; a negative height writes
// the destination from its last row upwards.
#ifndef NEMBRILL_KERNELS_YUV_YV12WALK_H
#define NEMBRILL_KERNELS_YUV_YV12WALK_H

#include <cstddef>

#include "kernels/KernelShape.h"

struct Yv12Walk {
    const BYTE* luma;      // first luma row of converted row 0
    const BYTE* u;         // first U and V rows of converted rows 0 and 1
    const BYTE* v;
    ptrdiff_t lumaPitch;   // P
    ptrdiff_t chromaPitch; // P / 2
    ptrdiff_t lumaStep;    // vf luma rows: from one converted row to the next
    ptrdiff_t chromaStep;  // vf chroma rows: after every odd converted row
    BYTE* dst;             // destination row of converted row 0
    ptrdiff_t dstStep;     // negative when the destination is written upwards
    int rows;
};

namespace {

// The walk of a kernel reducing by hf x vf into a destination of bytesPerPixel-byte pixels.
KERNEL_INLINE Yv12Walk WalkYv12(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch, int hf,
                                int vf, int bytesPerPixel)
{
    const int absHeight = AbsoluteHeight(height);
    const ptrdiff_t lumaPitch = ResolvePitch(srcPitch, hf * width, 1);
    const ptrdiff_t chromaPitch = lumaPitch / 2;
    const ptrdiff_t sourceHeight = static_cast<ptrdiff_t>(vf) * absHeight;
    const ptrdiff_t dstPitchBytes = ResolvePitch(dstPitch, width, bytesPerPixel);
    Yv12Walk walk;
    walk.luma = src;
    walk.v = src + lumaPitch * sourceHeight;
    walk.u = walk.v + chromaPitch * (sourceHeight / 2);
    walk.lumaPitch = lumaPitch;
    walk.chromaPitch = chromaPitch;
    walk.lumaStep = vf * lumaPitch;
    walk.chromaStep = vf * chromaPitch;
    walk.dst = height < 0 ? dst + dstPitchBytes * (absHeight - 1) : dst;
    walk.dstStep = height < 0 ? -dstPitchBytes : dstPitchBytes;
    walk.rows = absHeight & ~1;
    return walk;
}

// Calls convertRow(luma, u, v, out) for every converted row in order; rows 2k and 2k+1
// get the same chroma rows.
template <class ConvertRow>
KERNEL_INLINE void WalkYv12Rows(const Yv12Walk& walk, ConvertRow convertRow)
{
    const BYTE* luma = walk.luma;
    const BYTE* u = walk.u;
    const BYTE* v = walk.v;
    BYTE* out = walk.dst;
    for (int y = 0; y < walk.rows; ++y) {
        convertRow(luma, u, v, out);
        luma += walk.lumaStep;
        out += walk.dstStep;
        if (y & 1) {
            u += walk.chromaStep;
            v += walk.chromaStep;
        }
    }
}

// Calls convertPair(luma, u, v, out) once for converted rows 2k and 2k+1, which share their
// chroma rows: luma and out are those of row 2k, row 2k+1 is walk.lumaStep and walk.dstStep on.
template <class ConvertPair>
KERNEL_INLINE void WalkYv12RowPairs(const Yv12Walk& walk, ConvertPair convertPair)
{
    bool firstOfPair = true;
    WalkYv12Rows(walk, [&](const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out) {
        if (firstOfPair)
            convertPair(luma, u, v, out);
        firstOfPair = !firstOfPair;
    });
}

// The walk of a SIMD kernel at 1x1: convertGroup(luma, u, v, out) on every whole group of
// Group pixels of a row, then finishPairs(luma, u, v, out, first pair, pairs) on the pixel
// pairs after the groups (an odd last column is not written).
template <int Group, int BytesPerPixel, class ConvertGroup, class FinishPairs>
KERNEL_INLINE void WalkYv12Groups(const Yv12Walk& walk, int width, ConvertGroup convertGroup, FinishPairs finishPairs)
{
    const int groups = width / Group;
    const int pairs = width / 2;
    WalkYv12Rows(walk, [=](const BYTE* luma, const BYTE* u, const BYTE* v, BYTE* out) {
        for (int g = 0; g < groups; ++g)
            convertGroup(luma + Group * g, u + Group / 2 * g, v + Group / 2 * g, out + Group * BytesPerPixel * g);
        finishPairs(luma, u, v, out, groups * Group / 2, pairs);
    });
}

// WalkYv12Groups over both rows of each chroma row at once: convertGroups(luma0, luma1, u, v,
// out0, out1) on every whole group of Group pixels, then finishPairs on each row's pairs
// after the groups.
template <int Group, int BytesPerPixel, class ConvertGroups, class FinishPairs>
KERNEL_INLINE void WalkYv12GroupsOnRowPairs(const Yv12Walk& walk, int width, ConvertGroups convertGroups,
                                            FinishPairs finishPairs)
{
    const int groups = width / Group;
    const int pairs = width / 2;
    WalkYv12RowPairs(walk, [=, &walk](const BYTE* luma0, const BYTE* u, const BYTE* v, BYTE* out0) {
        const BYTE* luma1 = luma0 + walk.lumaStep;
        BYTE* out1 = out0 + walk.dstStep;
        for (int g = 0; g < groups; ++g) {
            const ptrdiff_t outOffset = static_cast<ptrdiff_t>(Group * BytesPerPixel) * g;
            convertGroups(luma0 + Group * g, luma1 + Group * g, u + Group / 2 * g, v + Group / 2 * g,
                          out0 + outOffset, out1 + outOffset);
        }
        finishPairs(luma0, u, v, out0, groups * Group / 2, pairs);
        finishPairs(luma1, u, v, out1, groups * Group / 2, pairs);
    });
}

// Every luma row and every destination row starts on 16 bytes.
KERNEL_INLINE bool LumaAndDestinationAligned16(const Yv12Walk& walk)
{
    return IsAligned16(walk.luma) && IsAligned16(walk.lumaPitch) && IsAligned16(walk.dst) && IsAligned16(walk.dstStep);
}

} // namespace

#endif
