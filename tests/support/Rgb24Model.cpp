#include "support/Rgb24Model.h"

#include <cstdlib>

namespace {

// One channel of destination pixel x from the rows read of its block.
int Channel(const KernelCase& kernelCase, const std::vector<const BYTE*>& rows, int x, int channel)
{
    const int first = 3 * kernelCase.hf * x + channel;
    if (kernelCase.arithmetic == POINT_SAMPLE)
        return rows[0][first];
    // In field mode the rounded pair is line 0 copied.
    if (kernelCase.arithmetic == ROUNDED_PAIR)
        return rows.size() == 2 ? (rows[0][first] + rows[1][first] + 1) >> 1 : rows[0][first];
    int sum = 0;
    for (const BYTE* row : rows)
        for (int i = 0; i < kernelCase.hf; ++i)
            sum += row[first + 3 * i];
    return sum >> ShiftOf(kernelCase.hf * static_cast<int>(rows.size()));
}

} // namespace

const SourceScheme kRgb24Source = {3, &PackedFrameBytes, &ModelRgb24Source};

void ModelRgb24Source(const KernelCaseTable& table, const KernelCase& kernelCase, const ModelArgs& args)
{
    const PixelPacker& packer = *table.Packer();
    for (int r = 0; r < std::abs(args.height); ++r) {
        const std::vector<const BYTE*> rows = BlockRowsRead(kernelCase, args, r);
        BYTE* out = args.dst + static_cast<ptrdiff_t>(args.dstPitch) * r;
        for (int x = 0; x < args.width; ++x)
            packer.store(out + packer.bytesPerPixel * x, Channel(kernelCase, rows, x, 0), Channel(kernelCase, rows, x, 1),
                         Channel(kernelCase, rows, x, 2));
    }
}
