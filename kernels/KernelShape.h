// The words every kernel family is written in, beside the signature and mode-list macros of
// engine/KernelTable.h: the mapping of a destination frame onto its source blocks with the
// one field rule, the hand-over of the columns a SIMD kernel leaves to a callable, Log2 and
// IsAligned16. The 128-bit tier policies are in kernels/KernelSimd128.h.
//
// Linkage: helpers in shared kernel headers live in an anonymous namespace, so a copy
// compiled for one instruction set never stands in for another (the tier-object symbol
// check enforces it). Data types that other files name stay outside it.
#ifndef NEMBRILL_KERNELS_KERNELSHAPE_H
#define NEMBRILL_KERNELS_KERNELSHAPE_H

#include <cstddef>
#include <cstdint>

#include "engine/KernelSupport.h"
#include "engine/KernelTable.h"

// Helpers of the inner loops are forced inline: the kernels' speed depends on it.
#define KERNEL_INLINE inline __attribute__((always_inline))

// A kernel without field mode; otherwise the interlaced frame heights divided by this.
enum { NO_FIELD_RULE = 0 };

namespace {

constexpr int Log2(int powerOfTwo)
{
    return powerOfTwo <= 1 ? 0 : 1 + Log2(powerOfTwo / 2);
}

KERNEL_INLINE bool IsAligned16(const void* p)
{
    return (reinterpret_cast<uintptr_t>(p) & 15) == 0;
}

KERNEL_INLINE bool IsAligned16(ptrdiff_t step)
{
    return (step & 15) == 0;
}

// The field rule of every averaging kernel: field mode when |height| is one of the
// interlaced frame heights divided by fieldDivisor (NO_FIELD_RULE: never).
KERNEL_INLINE bool InFieldMode(int absHeight, int fieldDivisor)
{
    return fieldDivisor != NO_FIELD_RULE
        && IsFieldHeight(absHeight, FIELD_FRAME_HEIGHTS[0] / fieldDivisor, FIELD_FRAME_HEIGHTS[1] / fieldDivisor);
}

// The rows of a block an averaging kernel reads: all of them, or in field mode the first and
// every second one after it.
struct BlockRows {
    int count;
    int step;
};

KERNEL_INLINE BlockRows ReadBlockRows(int rowsPerBlock, bool fieldMode)
{
    BlockRows rows;
    rows.count = fieldMode && rowsPerBlock > 1 ? rowsPerBlock / 2 : rowsPerBlock;
    rows.step = fieldMode ? 2 : 1;
    return rows;
}

// A destination frame laid over its source of H x V pixel blocks: resolved pitches, the
// source rows in reading order and the rows of each block that are read.
struct BlockMap {
    SourceWalk walk;
    const BYTE* src;
    int srcPitch;
    BYTE* dst;
    int dstPitch;
    int width;
    int height;
    int rows;
    bool field;
    BlockRows blockRows;
    // Bytes of the source under one destination column, and of one destination pixel.
    int srcColumnBytes;
    int dstPixelBytes;

    // Row k read of the block of destination row y.
    const BYTE* BlockRow(int y, int k, int rowsPerBlock) const
    {
        return SourceRow(walk, rowsPerBlock * y + k * blockRows.step);
    }
    BYTE* OutRow(int y) const { return dst + static_cast<ptrdiff_t>(dstPitch) * y; }
};

// srcPixelBytes and dstPixelBytes: bytes per source and destination pixel.
template <int H, int V>
KERNEL_INLINE BlockMap MapBlocks(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch,
                                 int srcPixelBytes, int dstPixelBytes, int fieldDivisor)
{
    BlockMap map;
    map.src = src;
    map.srcPitch = ResolvePitch(srcPitch, H * width, srcPixelBytes);
    map.walk = WalkSource(src, map.srcPitch, height, V);
    map.dst = dst;
    map.dstPitch = ResolvePitch(dstPitch, width, dstPixelBytes);
    map.width = width;
    map.height = height;
    map.rows = AbsoluteHeight(height);
    map.field = InFieldMode(map.rows, fieldDivisor);
    map.blockRows = ReadBlockRows(V, map.field);
    map.srcColumnBytes = H * srcPixelBytes;
    map.dstPixelBytes = dstPixelBytes;
    return map;
}

// The same map over the columns from `done` on: both frames advanced to the first column
// left, the source from the top also under flip.
KERNEL_INLINE BlockMap ColumnsFrom(const BlockMap& map, int done)
{
    BlockMap rest = map;
    rest.src += map.srcColumnBytes * done;
    rest.walk.first += map.srcColumnBytes * done;
    rest.dst += map.dstPixelBytes * done;
    rest.width -= done;
    return rest;
}

// Hands the columns a SIMD kernel's groups leave, from `done` on, to finish(map of those
// columns): the scalar formula under the SIMD field decision, or a kernel of the table.
template <class Finish>
KERNEL_INLINE void FinishColumns(const BlockMap& map, int done, Finish finish)
{
    if (done < map.width)
        finish(ColumnsFrom(map, done));
}

// A leftover that runs a kernel of the table on the columns left, with the resolved pitches
// and the height as the SIMD kernel received it; the kernel applies its own field rule.
struct LeftoverKernel {
    ScaleKernelFn kernel;
    const CQZ_Scale& engine;

    void operator()(const BlockMap& rest) const
    {
        kernel(engine, rest.src, rest.srcPitch, rest.dst, rest.width, rest.height, rest.dstPitch);
    }
};

// The leftover of a kernel whose groups leave at most one column, which no pair-based
// kernel writes.
struct NoLeftover {
    void operator()(const BlockMap&) const {}
};

// Whether destination row y of an any-ratio kernel maps to the source row of row y - 1, so
// that it can copy that row's rowBytes (the rows apart by outPitch, not overlapping).
KERNEL_INLINE bool RepeatsRowAbove(const int* rowIndex, int y, ptrdiff_t outPitch, size_t rowBytes)
{
    return y > 0 && rowIndex[y] == rowIndex[y - 1] && outPitch >= static_cast<ptrdiff_t>(rowBytes);
}

} // namespace

#endif
