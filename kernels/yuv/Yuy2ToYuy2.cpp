#include "kernels/yuv/Yuy2ToYuy2.h"

#include <cstdint>
#include <cstring>

#include "engine/CQZ_Scale.h"
#include "kernels/RowCopy.h"
#include "kernels/yuv/Yuy2ToYuy2_Blocks.h"

namespace {

// The whole pixel pairs of each row; an odd last column is left alone.
template <int vf>
void CopyRows(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    if (width >= 2)
        CopyBlockRows<vf>(MapYuy2ToYuy2<1, vf>(src, srcPitch, dst, width, height, dstPitch),
                          static_cast<size_t>(width / 2) * 4);
}

// Bytes 0, 1, 2 hf and 3 of the first row read of every block.
template <int hf, int vf>
void DropBlocks(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    if constexpr (hf == 1) {
        CopyRows<vf>(src, srcPitch, dst, width, height, dstPitch);
        return;
    }
    const BlockMap map = MapYuy2ToYuy2<hf, vf>(src, srcPitch, dst, width, height, dstPitch);
    const int pairs = width / 2;
    for (int y = 0; y < map.rows; ++y) {
        const BYTE* in = SourceRow(map.walk, vf * y);
        BYTE* out = map.OutRow(y);
        for (int j = 0; j < pairs; ++j) {
            const BYTE* block = in + 4 * hf * j;
            out[4 * j] = block[0];
            out[4 * j + 1] = block[1];
            out[4 * j + 2] = block[2 * hf];
            out[4 * j + 3] = block[3];
        }
    }
}

// Sum of one byte position (0 Y0, 1 U, 2 Y1, 3 V) over the rows read, truncated.
template <int hf, int rowsRead>
KERNEL_INLINE int AverageByte(const BYTE* block, ptrdiff_t rowStep, int position)
{
    const int first = position == 2 ? 2 * hf : position;
    const int step = (position & 1) ? 4 : 2;
    int sum = 0;
    for (int k = 0; k < rowsRead; ++k) {
        const BYTE* row = block + rowStep * k;
        for (int t = 0; t < hf; ++t)
            sum += row[first + step * t];
    }
    return sum >> Log2(hf * rowsRead);
}

template <int hf, int vf, int rowsRead>
void AverageRows(const BlockMap& map)
{
    const ptrdiff_t rowStep = map.walk.step * map.blockRows.step;
    const int pairs = map.width / 2;
    for (int y = 0; y < map.rows; ++y) {
        const BYTE* in = SourceRow(map.walk, vf * y);
        BYTE* out = map.OutRow(y);
        for (int j = 0; j < pairs; ++j) {
            for (int position = 0; position < 4; ++position)
                out[4 * j + position] = static_cast<BYTE>(AverageByte<hf, rowsRead>(in + 4 * hf * j, rowStep, position));
        }
    }
}

template <int hf, int vf>
void AverageBlocks(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    const BlockMap map = MapYuy2ToYuy2<hf, vf>(src, srcPitch, dst, width, height, dstPitch);
    if (map.field)
        AverageRows<hf, vf, (vf > 1 ? vf / 2 : 1)>(map);
    else
        AverageRows<hf, vf, vf>(map);
}

// The V byte of the pair holding source pixel c. The lone last pixel of an odd-width row has
// none: it takes the V of the pair before it, and a one-pixel row, which holds no V at all,
// gets neutral chroma.
int SourceV(const BYTE* row, int c, int srcWidth)
{
    const int offset = 2 * (c & ~1) + 3;
    if (offset < 2 * srcWidth)
        return row[offset];
    return srcWidth >= 2 ? row[offset - 4] : 128;
}

} // namespace

SCALE_KERNEL(Yuy2ToYuy2_1x1)
{
    CopyRows<1>(src, srcPitch, dst, width, height, dstPitch);
}

#define YUY2_DROP_KERNEL(mode, modeName, hf, vf, ...) \
    SCALE_KERNEL(Yuy2ToYuy2_##modeName##_Drop) { DropBlocks<hf, vf>(src, srcPitch, dst, width, height, dstPitch); }
#define YUY2_AVERAGE_KERNEL(mode, modeName, hf, vf, ...) \
    SCALE_KERNEL(Yuy2ToYuy2_##modeName) { AverageBlocks<hf, vf>(src, srcPitch, dst, width, height, dstPitch); }

KERNEL_MODES_1_TO_7(YUY2_DROP_KERNEL)
KERNEL_MODES_1_TO_7(YUY2_AVERAGE_KERNEL)

// Nearest neighbour over the engine's index tables, a destination pair at a time: Y0, U of
// the source pair of its first pixel, Y1, V. An odd last column gets its luma only. A row
// that maps to the same source row as the one above is a copy of the bytes written there.
SCALE_KERNEL(Yuy2ToYuy2_Any_Drop)
{
    const int srcWidth = engine.m_srcWidth;
    const int dstWidth = engine.m_dstWidth;
    const int rows = engine.m_dstHeight;
    const ptrdiff_t inPitch = ResolvePitch(srcPitch, srcWidth, 2);
    if (dstWidth <= 0 || rows <= 0)
        return;
    const ptrdiff_t outPitch = ResolvePitch(dstPitch, dstWidth, 2);
    const int* rowIndex = engine.m_rowIndex;
    const int* colIndex = engine.m_colIndex;
    const int pairs = dstWidth / 2;
    const size_t rowBytes = static_cast<size_t>(2) * dstWidth;
    for (int y = 0; y < rows; ++y) {
        BYTE* out = dst + outPitch * y;
        if (RepeatsRowAbove(rowIndex, y, outPitch, rowBytes)) {
            std::memcpy(out, out - outPitch, 4 * static_cast<size_t>(pairs));
            if (dstWidth & 1)
                out[2 * dstWidth - 2] = out[2 * dstWidth - 2 - outPitch];
            continue;
        }
        const int r = rowIndex[y];
        const BYTE* in = src + inPitch * (height < 0 ? engine.m_srcHeight - 1 - r : r);
        for (int p = 0; p < pairs; ++p) {
            const int c0 = colIndex[2 * p];
            const int c1 = colIndex[2 * p + 1];
            const uint32_t bytes = in[2 * c0] | static_cast<uint32_t>(in[2 * (c0 & ~1) + 1]) << 8 |
                                   static_cast<uint32_t>(in[2 * c1]) << 16 |
                                   static_cast<uint32_t>(SourceV(in, c0, srcWidth)) << 24;
            std::memcpy(out + 4 * p, &bytes, 4);
        }
        if (dstWidth & 1)
            out[2 * dstWidth - 2] = in[2 * colIndex[dstWidth - 1]];
    }
}
