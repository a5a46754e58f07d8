/*
 * Computes, pixel by pixel, what a kernel with an RGB source should write. The fixed-ratio model
 * gets the source rows behind each destination row from BlockRowsRead, reduces each channel on its
 * own and hands the three results to the table's packer. Columns past the last whole group go
 * through the table to the leftover kernel's model. The nearest-neighbour model takes its
 * positions from the engine's index tables instead.
 */
#include "support/Rgb24Model.h"

#include <cstdlib>

namespace {

// One channel of destination pixel x from the rows read of its block; X bytes of a 4-byte
// source are not read.
int Channel(const KernelCase& kernelCase, const std::vector<const BYTE*>& rows, int srcBytes, int x, int channel)
{
    // With srcBytes 3, hf 2, x 5 and channel 1 this is 31, the second byte of source pixel 10.
    const int first = srcBytes * kernelCase.hf * x + channel;
    if (kernelCase.arithmetic == POINT_SAMPLE)
        return rows[0][first];
    // In field mode the rounded pair is line 0 copied.
    if (kernelCase.arithmetic == ROUNDED_PAIR)
        return rows.size() == 2 ? (rows[0][first] + rows[1][first] + 1) >> 1 : rows[0][first];
    int sum = 0;
    for (const BYTE* row : rows)
        for (int i = 0; i < kernelCase.hf; ++i)
            sum += row[first + srcBytes * i];
    // The shift follows the samples really summed, hf times the rows read, which need not be hf
    // times vf.
    return sum >> ShiftOf(kernelCase.hf * static_cast<int>(rows.size()));
}

} // namespace

const SourceScheme kRgb24Source = {3, &PackedFrameBytes, &ModelRgb24Source};
const SourceScheme kRgb32Source = {4, &PackedFrameBytes, &ModelRgb24Source};

void ModelRgb24Source(const KernelCaseTable& table, const KernelCase& kernelCase, const ModelArgs& args)
{
    const PixelPacker& packer = *table.Packer();
    const int srcBytes = table.Source().bytesPerPixel;
    const bool chained = kernelCase.leftover && kernelCase.group > 0;
    // Width 37 with a group of 8 gives 32 columns here and leaves 5 for the leftover kernel.
    const int groupColumns = chained ? args.width / kernelCase.group * kernelCase.group : args.width;
    for (int r = 0; r < std::abs(args.height); ++r) {
        const std::vector<const BYTE*> rows = BlockRowsRead(kernelCase, args, r);
        BYTE* out = args.dst + static_cast<ptrdiff_t>(args.dstPitch) * r;
        for (int x = 0; x < groupColumns; ++x)
            packer.store(out + packer.bytesPerPixel * x, Channel(kernelCase, rows, srcBytes, x, 0),
                         Channel(kernelCase, rows, srcBytes, x, 1), Channel(kernelCase, rows, srcBytes, x, 2));
    }
    if (groupColumns < args.width) {
        // The source moves on by hf pixels for each destination column, the destination by one.
        // The height keeps its sign, so a flip reaches the leftover model too.
        const ModelArgs rest = {args.src + srcBytes * kernelCase.hf * groupColumns, args.srcPitch,
                                args.dst + packer.bytesPerPixel * groupColumns, args.width - groupColumns,
                                args.height, args.dstPitch};
        table.Model(table.Find(kernelCase.leftover), rest);
    }
}

void ModelNearestRgb24Source(const AnyRatioCase& kernelCase, const AnyRatioArgs& args)
{
    const CQZ_Scale& engine = args.engine;
    const PixelPacker& packer = *kernelCase.packer;
    for (int y = 0; y < engine.m_dstHeight; ++y) {
        const int r = engine.m_rowIndex[y];
        const BYTE* line = args.src + static_cast<ptrdiff_t>(args.srcPitch) * (args.flip ? engine.m_srcHeight - 1 - r : r);
        BYTE* out = args.dst + static_cast<ptrdiff_t>(args.dstPitch) * y;
        for (int x = 0; x < engine.m_dstWidth; ++x) {
            const BYTE* pixel = line + 3 * engine.m_colIndex[x];
            packer.store(out + packer.bytesPerPixel * x, pixel[0], pixel[1], pixel[2]);
        }
    }
}
