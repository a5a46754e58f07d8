/*
 * Computes the bytes a YV12-source kernel is expected to write, one pixel at a time in plain
 * integer arithmetic. ModelYv12Source splits the source into its planes, finds the destination row
 * of each converted row and hands it to the RGB model when the table has a packer, otherwise to
 * the YUY2 model. The RGB model then picks the Q13 form or the table conversion by column.
 * kYv12Source pairs this entry point with the frame-size function, which has to describe the same
 * plane layout as PlanesOf.
 */
#include "support/Yv12Model.h"

#include <algorithm>
#include <cstdlib>

namespace {

// C++ division truncates toward zero, so a negative product is negated, rounded up and negated
// back to get the floor: 1 * -3203 gives -((3203 + 8191) / 8192) = -1, where plain division would
// give 0.
int FloorQ13(int x, int factor)
{
    const int product = x * factor;
    return product >= 0 ? product / 8192 : -((-product + 8191) / 8192);
}

int SaturateToWord(int value)
{
    return std::clamp(value, -32768, 32767);
}

int SaturateToByte(int value)
{
    return std::clamp(value, 0, 255);
}

// factor x 64 x value plus one half, truncated toward zero: one lane of a table entry.
int EntryLane(double factor, int value)
{
    // The cast drops the fraction on either side of zero, so negative lanes are not rounded to
    // nearest: -0.391 * 64 * 1 + 0.5 = -24.524 becomes -24.
    return static_cast<int>(factor * 64 * value + 0.5);
}

int DestinationRow(int height, int y)
{
    // A negative height stores bottom-up: for height -4, converted row 0 lands in row 3 and row 3
    // in row 0.
    return height < 0 ? -height - 1 - y : y;
}

int BlockSum(const BYTE* plane, int pitch, int firstColumn, int firstRow, int columns, int rows)
{
    int sum = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            sum += plane[static_cast<ptrdiff_t>(pitch) * (firstRow + r) + firstColumn + c];
    return sum;
}

// Views into one source frame, not owned. V comes before U in memory.
struct Planes {
    const BYTE* y;
    const BYTE* v;
    const BYTE* u;
    int chromaPitch;
};

Planes PlanesOf(const BYTE* src, int pitch, int sourceRows)
{
    Planes planes;
    planes.y = src;
    planes.chromaPitch = pitch / 2;
    planes.v = src + static_cast<ptrdiff_t>(pitch) * sourceRows;
    // With pitch 16 and 4 source rows, V starts at byte 64 and U at 64 + 8 * 2 = 80. An odd pitch
    // halves downward, so 17 gives a chroma pitch of 8.
    planes.u = planes.v + static_cast<ptrdiff_t>(planes.chromaPitch) * (sourceRows / 2);
    return planes;
}

// Macropixel j of converted row y: hf x vf block sums of luma and of each chroma plane, the
// chroma from the vf chroma rows of the row pair.
void ModelYuy2Row(const KernelCase& c, const Planes& planes, int pitch, int width, int y, BYTE* out)
{
    const int shift = ShiftOf(c.hf * c.vf);
    // Converted rows 2k and 2k + 1 share their chroma. With vf 2, rows 2 and 3 both sum the two
    // chroma rows starting at 2, while their luma starts at rows 4 and 6.
    const int chromaRow = c.vf * (y / 2);
    for (int j = 0; j < width / 2; ++j) {
        // One macropixel spans 2 * hf luma columns but hf chroma columns. With hf 2, macropixel 1
        // takes Y0 from columns 4-5, Y1 from 6-7, and U and V from chroma columns 2-3.
        out[4 * j] = static_cast<BYTE>(BlockSum(planes.y, pitch, 2 * c.hf * j, c.vf * y, c.hf, c.vf) >> shift);
        out[4 * j + 1] = static_cast<BYTE>(BlockSum(planes.u, planes.chromaPitch, c.hf * j, chromaRow, c.hf, c.vf) >> shift);
        out[4 * j + 2] = static_cast<BYTE>(BlockSum(planes.y, pitch, 2 * c.hf * j + c.hf, c.vf * y, c.hf, c.vf) >> shift);
        out[4 * j + 3] = static_cast<BYTE>(BlockSum(planes.v, planes.chromaPitch, c.hf * j, chromaRow, c.hf, c.vf) >> shift);
    }
}

// Column x of converted row y from luma (x, y) and chroma (x/2, y/2): the Q13 form in the
// columns of the groups, the table conversion in the whole pairs after them.
void ModelRgbRow(const KernelCase& c, const PixelPacker& packer, const Planes& planes, int pitch, int width, int y,
                 BYTE* out)
{
    // Width 37 with groups of 16 gives 32 columns in the Q13 form and columns 32 to 35 by the
    // table conversion. Column 36 has no partner and is not stored. A group of 0 leaves every pair
    // to the table conversion.
    const int simdColumns = c.group > 0 ? width / c.group * c.group : 0;
    for (int x = 0; x < width / 2 * 2; ++x) {
        const int luma = planes.y[static_cast<ptrdiff_t>(pitch) * y + x];
        const ptrdiff_t chroma = static_cast<ptrdiff_t>(planes.chromaPitch) * (y / 2) + x / 2;
        int blue, green, red;
        if (x < simdColumns)
            Q13FormModel(luma, planes.u[chroma], planes.v[chroma], blue, green, red);
        else
            TableConversionYv12Model(luma, planes.u[chroma], planes.v[chroma], blue, green, red);
        packer.store(out + packer.bytesPerPixel * x, blue, green, red);
    }
}

size_t Yv12FrameBytes(int rowBytes, int rows, int pitch)
{
    const size_t chromaRows = rows / 2;
    // Without a chroma row, 2 * chromaRows - 1 would wrap around in size_t, so the frame is sized
    // as luma only.
    if (chromaRows == 0)
        return PackedFrameBytes(rowBytes, rows, pitch);
    // The last chroma row counts only its samples, not its padding: 16 bytes by 4 rows at pitch 20
    // takes 80 + 10 * 3 + 8 = 118 bytes.
    return static_cast<size_t>(pitch) * rows + static_cast<size_t>(pitch / 2) * (2 * chromaRows - 1) + rowBytes / 2;
}

void ModelYv12Source(const KernelCaseTable& table, const KernelCase& kernelCase, const ModelArgs& args)
{
    const int rows = std::abs(args.height);
    // args.height counts destination rows. The luma plane is vf times as tall, and that height
    // fixes where the chroma begins.
    const Planes planes = PlanesOf(args.src, args.srcPitch, kernelCase.vf * rows);
    for (int y = 0; y < rows / 2 * 2; ++y) {
        BYTE* out = args.dst + static_cast<ptrdiff_t>(args.dstPitch) * DestinationRow(args.height, y);
        if (table.Packer())
            ModelRgbRow(kernelCase, *table.Packer(), planes, args.srcPitch, args.width, y, out);
        else
            ModelYuy2Row(kernelCase, planes, args.srcPitch, args.width, y, out);
    }
}

} // namespace

const SourceScheme kYv12Source = {1, &Yv12FrameBytes, &ModelYv12Source};

const Placement kLumaPitchOnePast = {"luma pitch one past the row", 0, {PITCH_PADDED, 1}, 0, {PITCH_ROUNDED_16, 16}};

const std::vector<Placement>& Yv12Placements()
{
    // Built on the first call; later calls return the same vector.
    static const std::vector<Placement> placements = [] {
        std::vector<Placement> all = kPlacements;
        all.push_back(kLumaPitchOnePast);
        return all;
    }();
    return placements;
}

const CQZ_Scale& Yv12Engine()
{
    static const CQZ_Scale engine;
    return engine;
}

Yv12Source::Yv12Source(int width, int rows, int pitch)
    : m_width(width), m_rows(rows), m_frame(width, rows, pitch, 0, &Yv12FrameBytes)
{
}

void Yv12Source::Fill(int y, int u, int v)
{
    for (int r = 0; r < m_rows; ++r)
        std::fill(Luma(r), Luma(r) + m_width, static_cast<BYTE>(y));
    for (int r = 0; r < m_rows / 2; ++r) {
        std::fill(V(r), V(r) + m_width / 2, static_cast<BYTE>(v));
        std::fill(U(r), U(r) + m_width / 2, static_cast<BYTE>(u));
    }
}

void Q13FormModel(int y, int u, int v, int& blue, int& green, int& red)
{
    // Only the lower end is clamped here: luma 235 gives 254, and 255 gives 278, which the byte
    // saturation brings down to 255.
    const int luma = FloorQ13(std::max(y - 16, 0), 9535);
    const int cu = u - 128, cv = v - 128;
    const int greenTerm = SaturateToWord(FloorQ13(cu, -3203) + FloorQ13(cv, -6660));
    blue = SaturateToByte(SaturateToWord(luma + FloorQ13(cu, 16531)));
    green = SaturateToByte(SaturateToWord(luma + greenTerm));
    red = SaturateToByte(SaturateToWord(luma + FloorQ13(cv, 13074)));
}

// Unlike the Q13 form, inputs are first clamped to 16..235 and 16..240. The lanes keep six
// fraction bits and are added before the single shift, so their fractions carry: Y 16 with V 240
// gives red 11440 >> 6 = 178.
void TableConversionYv12Model(int y, int u, int v, int& blue, int& green, int& red)
{
    const int luma = EntryLane(1.164, std::clamp(y, 16, 235) - 16);
    const int cu = std::clamp(u, 16, 240) - 128, cv = std::clamp(v, 16, 240) - 128;
    blue = SaturateToByte((luma + EntryLane(2.018, cu)) >> 6);
    green = SaturateToByte((luma + EntryLane(-0.391, cu) + EntryLane(-0.813, cv)) >> 6);
    red = SaturateToByte((luma + EntryLane(1.596, cv)) >> 6);
}
