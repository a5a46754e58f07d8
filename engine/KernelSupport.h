// Small helpers every kernel family shares: packed pitches and the walk over source rows.
// Internal linkage, so no copy compiled for one instruction set can stand in for another.
#ifndef NEMBRILL_ENGINE_KERNELSUPPORT_H
#define NEMBRILL_ENGINE_KERNELSUPPORT_H

#include <cstddef>

#include "nembrill/Types.h"

// The source rows in the order a kernel of an RGB24, RGB32 or YUY2 source reads them:
// from the top, or for a negative height from row |height| x v - 1 upwards.
struct SourceWalk {
    const BYTE* first;
    ptrdiff_t step;
};

namespace {

// A pitch of 0 or less means tightly packed rows.
inline int ResolvePitch(int pitch, int width, int bytesPerPixel)
{
    return pitch > 0 ? pitch : width * bytesPerPixel;
}

inline int AbsoluteHeight(int height)
{
    return height < 0 ? -height : height;
}

// The i-th row read.
inline const BYTE* SourceRow(const SourceWalk& walk, int i)
{
    return walk.first + walk.step * i;
}

inline SourceWalk WalkSource(const BYTE* src, int srcPitch, int height, int rowsPerBlock)
{
    SourceWalk walk;
    if (height < 0) {
        const int lastRow = -height * rowsPerBlock - 1;
        walk.first = src + static_cast<ptrdiff_t>(srcPitch) * lastRow;
        walk.step = -static_cast<ptrdiff_t>(srcPitch);
    } else {
        walk.first = src;
        walk.step = srcPitch;
    }
    return walk;
}

// Interlaced frame heights: an averaging kernel whose destination height is one of these
// divided by its vertical factor averages the rows of one field only.
const int FIELD_FRAME_HEIGHTS[2] = {480, 576};

inline bool IsFieldHeight(int absHeight, int fieldHeightA, int fieldHeightB)
{
    return absHeight == fieldHeightA || absHeight == fieldHeightB;
}

} // namespace

#endif
