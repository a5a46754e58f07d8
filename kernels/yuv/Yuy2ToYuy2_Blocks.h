// How the fixed-ratio YUY2-to-YUY2 kernels lay a destination frame over its source:
// resolved pitches, the source walk and the field rule of the averaging kernels.
#ifndef NEMBRILL_KERNELS_YUV_YUY2TOYUY2_BLOCKS_H
#define NEMBRILL_KERNELS_YUV_YUY2TOYUY2_BLOCKS_H

#include <cstddef>

#include "engine/KernelSupport.h"
#include "engine/KernelTable.h"

struct Yuy2Blocks {
    int rows;
    int srcPitch;
    int dstPitch;
    SourceWalk walk;
    // Averaging reads only block rows 0, 2, 4 .. (one field of an interlaced frame).
    bool field;
};

// hf x vf source pixels per destination pixel.
static inline Yuy2Blocks MapYuy2Blocks(const BYTE* src, int srcPitch, int width, int height, int dstPitch,
                                       int hf, int vf)
{
    Yuy2Blocks blocks;
    blocks.rows = AbsoluteHeight(height);
    blocks.srcPitch = ResolvePitch(srcPitch, width, 2 * hf);
    blocks.dstPitch = ResolvePitch(dstPitch, width, 2);
    blocks.walk = WalkSource(src, blocks.srcPitch, height, vf);
    blocks.field = vf > 1
        && IsFieldHeight(blocks.rows, FIELD_FRAME_HEIGHTS[0] / vf, FIELD_FRAME_HEIGHTS[1] / vf);
    return blocks;
}

static inline BYTE* DestinationRow(BYTE* dst, const Yuy2Blocks& blocks, int y)
{
    return dst + static_cast<ptrdiff_t>(blocks.dstPitch) * y;
}

// convert(in, out) for the first `groups` groups of every destination row: `in` is the group's
// bytes in the first row read of its block.
template <class Convert>
static inline void ForEachGroup(const Yuy2Blocks& blocks, BYTE* dst, int vf, int groups, int inBytes,
                                int outBytes, Convert convert)
{
    for (int y = 0; y < blocks.rows; ++y) {
        const BYTE* in = SourceRow(blocks.walk, vf * y);
        BYTE* out = DestinationRow(dst, blocks, y);
        for (int g = 0; g < groups; ++g)
            convert(in + inBytes * g, out + outBytes * g);
    }
}

// Hands the columns from `done` on to the kernel that finishes a SIMD kernel's rows.
static inline void FinishColumns(ScaleKernelFn remainder, const CQZ_Scale& engine, const BYTE* src, BYTE* dst,
                                 int done, int width, int height, const Yuy2Blocks& blocks, int hf)
{
    if (done < width)
        remainder(engine, src + 2 * hf * done, blocks.srcPitch, dst + 2 * done, width - done, height,
                  blocks.dstPitch);
}

#endif
