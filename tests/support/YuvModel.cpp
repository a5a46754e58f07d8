/*
 * Predicts what kernels with a YUY2 source should write and checks them against it. The model
 * works in destination pairs, since two pixels share one U and V: SamplePair reduces a source
 * block to four samples by the case's arithmetic, and StorePair converts and packs them or writes
 * them as YUY2. Other checks bypass the block model, using uniform frames whose colour is known
 * beforehand or comparing two kernels byte for byte. Each check returns the first difference as
 * text, or an empty string.
 */
#include "support/YuvModel.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace {

// A sum in 1/64 units, shifted arithmetically and saturated to a byte.
BYTE SaturateShifted(int sum)
{
    // The shift rounds down, so -1 stays -1 and is clamped to 0. From 16320, which is 255 x 64,
    // the result is 255.
    return static_cast<BYTE>(std::clamp(sum >> 6, 0, 255));
}

// One lane of a table entry: factor x 64 x value plus one half, truncated toward zero.
int EntryLane(double factor, int value)
{
    // Adding one half rounds positive products to nearest, but not negative ones: factor -0.391
    // and value 10 give -250.24 + 0.5 = -249.74, which becomes -249.
    return static_cast<int>(factor * 64 * value + 0.5);
}

int RoundingAverage(int a, int b)
{
    // A half goes up: 3 and 4 give 4.
    return (a + b + 1) >> 1;
}

// The samples of one destination pair: Y of its two pixels and the pair's U and V.
struct PairSamples {
    int y0, u, y1, v;
};

PairSamples PointSamples(int hf, const BYTE* block)
{
    // The second luma lies hf pixels further on, while U and V come from the block's first pair.
    // At hf 2 the bytes read are 0, 1, 4 and 3.
    return {block[0], block[1], block[2 * hf], block[3]};
}

PairSamples SumAndShift(int hf, const std::vector<const BYTE*>& rows, ptrdiff_t offset)
{
    int y0 = 0, y1 = 0, u = 0, v = 0;
    for (const BYTE* row : rows) {
        const BYTE* b = row + offset;
        // The block is 2 * hf pixels wide. Each destination pixel sums the hf lumas of its own
        // half, but the chroma runs over all hf pairs. At hf 2, y0 takes bytes 0 and 2, y1 takes 4
        // and 6, U takes 1 and 5, and V takes 3 and 7.
        for (int i = 0; i < hf; ++i) {
            y0 += b[2 * i];
            y1 += b[2 * (hf + i)];
            u += b[4 * i + 1];
            v += b[4 * i + 3];
        }
    }
    // Each of the four sums has hf samples per row, so one shift serves them all.
    const int shift = ShiftOf(hf * static_cast<int>(rows.size()));
    return {y0 >> shift, u >> shift, y1 >> shift, v >> shift};
}

PairSamples RoundingCascade(int hf, bool pairedHalves, const std::vector<const BYTE*>& rows, ptrdiff_t offset)
{
    const int blockBytes = 4 * hf;
    std::vector<int> folded(rows[0] + offset, rows[0] + offset + blockBytes);
    // Rows are folded in one after another, so their order matters and the last weighs one half:
    // values 0, 0, 0 and 100 give 50, where a plain mean would give 25.
    for (size_t k = 1; k < rows.size(); ++k)
        for (int i = 0; i < blockBytes; ++i)
            folded[i] = RoundingAverage(folded[i], rows[k][offset + i]);

    if (pairedHalves) {
        // Each 8-pixel half averaged with itself four pixels on: luma t with t + 4, chroma
        // pair m with pair m + 2.
        std::vector<int> halves;
        // This reads folded bytes up to 31, so the block must have at least 32 bytes, which means
        // hf 8 or more.
        for (int half = 0; half < 2; ++half)
            for (int i = 0; i < 8; ++i)
                halves.push_back(RoundingAverage(folded[16 * half + i], folded[16 * half + i + 8]));
        folded = halves;
        // The 16 bytes left are a block of 8 pixels, which the sums below treat like any block of
        // hf 4.
        hf = 4;
    }
    int y0 = 0, y1 = 0, u = 0, v = 0;
    for (int i = 0; i < hf; ++i) {
        y0 += folded[2 * i];
        y1 += folded[2 * (hf + i)];
        u += folded[4 * i + 1];
        v += folded[4 * i + 3];
    }
    // Averaging rounds up at each step above, but this last horizontal step truncates.
    const int shift = ShiftOf(hf);
    return {y0 >> shift, u >> shift, y1 >> shift, v >> shift};
}

PairSamples SamplePair(const KernelCase& kernelCase, const std::vector<const BYTE*>& rows, ptrdiff_t offset)
{
    switch (kernelCase.arithmetic) {
    case POINT_SAMPLE: return PointSamples(kernelCase.hf, rows[0] + offset);
    case SUM_AND_SHIFT: return SumAndShift(kernelCase.hf, rows, offset);
    // Any arithmetic other than the two above takes the cascade.
    default:
        return RoundingCascade(kernelCase.hf, kernelCase.arithmetic == ROUNDING_CASCADE_PAIRED_HALVES, rows, offset);
    }
}

// The pair as the kernel stores it: converted by the table conversion (scalar kernels) or
// the SIMD formula and packed, or as YUY2 bytes.
void StorePair(const KernelCaseTable& table, const KernelCase& kernelCase, const PairSamples& p, BYTE* out)
{
    const PixelPacker* packer = table.Packer();
    // A table without a packer has YUY2 as its destination, so the samples go out unconverted in
    // the order Y U Y V.
    if (!packer) {
        const BYTE bytes[4] = {BYTE(p.y0), BYTE(p.u), BYTE(p.y1), BYTE(p.v)};
        std::copy(bytes, bytes + 4, out);
        return;
    }
    const bool simd = kernelCase.arithmetic != POINT_SAMPLE && kernelCase.arithmetic != SUM_AND_SHIFT;
    RgbBytes (*convert)(int, int, int) = simd ? &SimdFormulaModel : &TableConversionModel;
    // Both pixels are converted with the same U and V; only their luma differs.
    const RgbBytes first = convert(p.y0, p.u, p.v);
    const RgbBytes second = convert(p.y1, p.u, p.v);
    packer->store(out, first.blue, first.green, first.red);
    packer->store(out + packer->bytesPerPixel, second.blue, second.green, second.red);
}

} // namespace

RgbBytes TableConversionModel(int y, int u, int v)
{
    // Y is held to 16..235 before scaling. With U and V at 128, Y 235 gives 16315, which shifts
    // down to 254, not 255.
    const int luma = EntryLane(1.164, std::clamp(y, 16, 235) - 16);
    const int cu = std::clamp(u, 16, 240) - 128;
    const int cv = std::clamp(v, 16, 240) - 128;
    RgbBytes rgb;
    rgb.blue = SaturateShifted(luma + EntryLane(2.018, cu));
    // The two chroma lanes are truncated separately before they are added; a single combined
    // product could differ in the last bit.
    rgb.green = SaturateShifted(luma + EntryLane(-0.391, cu) + EntryLane(-0.813, cv));
    rgb.red = SaturateShifted(luma + EntryLane(1.596, cv));
    return rgb;
}

RgbBytes SimdFormulaModel(int y, int u, int v)
{
    // Y below 16 counts as 16, but there is no upper limit, unlike in the table conversion. The
    // coarser factor shows too: grey Y 235 gives 16206, which becomes 253, where the table gives
    // 254.
    const int16_t luma = static_cast<int16_t>(std::max(y - 16, 0) * 74);
    const int cu = u - 128;
    const int cv = v - 128;
    RgbBytes rgb;
    // The sum wraps to 16 bits before it is saturated, and the order matters: Y 255 with U 255
    // gives 17686 + 16383 = 34069, which wraps to -31467 and ends as blue 0.
    rgb.blue = SaturateShifted(static_cast<int16_t>(luma + 129 * cu));
    rgb.green = SaturateShifted(static_cast<int16_t>(luma - 25 * cu - 52 * cv));
    rgb.red = SaturateShifted(static_cast<int16_t>(luma + 102 * cv));
    return rgb;
}

const SourceScheme kYuy2Source = {2, &PackedFrameBytes, &ModelYuy2Source};

void ModelYuy2Source(const KernelCaseTable& table, const KernelCase& kernelCase, const ModelArgs& args)
{
    const int width = args.width;
    const bool chained = kernelCase.leftover && kernelCase.group > 0;
    // Only a case with both a group and a leftover kernel is split. Width 38 with a group of 16
    // gives 32 columns here and 6 for the leftover model.
    const int groupColumns = chained ? width / kernelCase.group * kernelCase.group : width;
    const int pairBytes = 2 * table.DstBytesPerPixel();
    for (int r = 0; r < std::abs(args.height); ++r) {
        const std::vector<const BYTE*> rows = BlockRowsRead(kernelCase, args, r);
        // An odd last column belongs to no pair and is not written: 37 columns make 18 pairs, and
        // column 36 is left alone.
        for (int j = 0; j < groupColumns / 2; ++j) {
            // Each destination pair uses 2 * hf source pixels of 2 bytes, so at hf 2 pair 3 starts
            // at byte 24.
            const PairSamples p = SamplePair(kernelCase, rows, 4 * kernelCase.hf * j);
            StorePair(table, kernelCase, p, args.dst + static_cast<ptrdiff_t>(args.dstPitch) * r + pairBytes * j);
        }
    }
    const int leftover = width - groupColumns;
    if (leftover > 0) {
        // hf * groupColumns must be even; otherwise the leftover model would start in the middle
        // of a YUY2 pair and take V for U.
        const ModelArgs rest = {args.src + 2 * kernelCase.hf * groupColumns, args.srcPitch,
                                args.dst + table.DstBytesPerPixel() * groupColumns, leftover, args.height,
                                args.dstPitch};
        table.Model(table.Find(kernelCase.leftover), rest);
    }
}

std::vector<BYTE> Yuy2Rows(int rowPixels, const std::vector<Yuy2Triple>& rowTriples)
{
    std::vector<BYTE> frame;
    for (const Yuy2Triple& t : rowTriples) {
        const BYTE pair[4] = {BYTE(t.y), BYTE(t.u), BYTE(t.y), BYTE(t.v)};
        // An odd rowPixels ends the row after a Y and a U: 3 pixels give Y U Y V Y U.
        for (int i = 0; i < 2 * rowPixels; ++i)
            frame.push_back(pair[i % 4]);
    }
    return frame;
}

std::vector<BYTE> GreyYuy2Rows(int rowPixels, const std::vector<int>& rowLuma)
{
    std::vector<Yuy2Triple> rowTriples;
    // Chroma 128 is the zero point of both conversions, so only the luma affects the result.
    for (int y : rowLuma)
        rowTriples.push_back({y, 128, 128});
    return Yuy2Rows(rowPixels, rowTriples);
}

std::vector<int> AlternatingLuma(int rows, int even, int odd)
{
    std::vector<int> luma;
    for (int r = 0; r < rows; ++r)
        luma.push_back(r % 2 ? odd : even);
    return luma;
}

int PixelCode(const PixelPacker& packer, const RgbBytes& rgb)
{
    BYTE bytes[4] = {};
    packer.store(bytes, rgb.blue, rgb.green, rgb.red);
    int code = 0;
    // The first byte in memory ends up lowest: bytes 11 22 33 give 0x332211. RowPixelCodes must
    // build its codes in the same order for the two to compare equal.
    for (int i = packer.bytesPerPixel - 1; i >= 0; --i)
        code = code << 8 | bytes[i];
    return code;
}

int TableGreyCode(const PixelPacker& packer, int y)
{
    return PixelCode(packer, TableConversionModel(y, 128, 128));
}

int SimdGreyCode(const PixelPacker& packer, int y)
{
    return PixelCode(packer, SimdFormulaModel(y, 128, 128));
}

std::vector<int> RowPixelCodes(const GuardedFrame& frame, int row, int width, const PixelPacker& packer)
{
    std::vector<int> codes;
    for (int x = 0; x < width; ++x) {
        const BYTE* pixel = frame.Row(row) + packer.bytesPerPixel * x;
        // A pixel counts as untouched only if all its bytes still hold the guard value. One
        // written with exactly those bytes also reads as -1, so expected colours must not pack to
        // it.
        bool untouched = true;
        int code = 0;
        for (int i = packer.bytesPerPixel - 1; i >= 0; --i) {
            untouched = untouched && pixel[i] == GuardedFrame::kGuard;
            code = code << 8 | pixel[i];
        }
        codes.push_back(untouched ? -1 : code);
    }
    return codes;
}

std::vector<int> Columns(std::initializer_list<std::pair<int, int>> runs)
{
    std::vector<int> columns;
    for (const auto& run : runs)
        columns.insert(columns.end(), run.first, run.second);
    return columns;
}

std::vector<int> UniformFrameCodes(const KernelCaseTable& table, const KernelCase& kernelCase, int width,
                                   const Yuy2Triple& t)
{
    const PixelPacker& packer = *table.Packer();
    std::vector<int> codes;
    // Averaging equal samples changes nothing, so the codes follow from the triple alone. A case
    // without a group uses the table conversion and leaves an odd last column unwritten: width 37
    // gives 36 codes and one -1.
    if (kernelCase.group == 0) {
        codes.insert(codes.end(), width / 2 * 2, PixelCode(packer, TableConversionModel(t.y, t.u, t.v)));
        codes.insert(codes.end(), width % 2, -1);
        return codes;
    }
    const int groupColumns = width / kernelCase.group * kernelCase.group;
    // Whole groups use the SIMD formula, which may give another code than the leftover columns for
    // the same triple.
    codes.insert(codes.end(), groupColumns, PixelCode(packer, SimdFormulaModel(t.y, t.u, t.v)));
    if (kernelCase.leftover) {
        const KernelCase& leftover = table.Find(kernelCase.leftover);
        // The recursion ends at a case with no group or no leftover kernel. With a group of 8,
        // width 37 and an ungrouped leftover kernel, the row is 32 SIMD codes, 4 table codes and
        // one -1.
        const std::vector<int> rest = UniformFrameCodes(table, leftover, width - groupColumns, t);
        codes.insert(codes.end(), rest.begin(), rest.end());
    } else {
        codes.insert(codes.end(), width - groupColumns, -1);
    }
    return codes;
}

namespace {

// Whether every row holds the expected codes and the guards are intact.
bool WroteRows(const GuardedFrame& dst, int rows, int width, const PixelPacker& packer,
               const std::vector<int>& expected)
{
    for (int r = 0; r < rows; ++r) {
        if (RowPixelCodes(dst, r, width, packer) != expected)
            return false;
    }
    // Matching pixels are not enough: the guards also show a write outside the rows.
    return dst.GuardsIntact();
}

} // namespace

std::string CheckUniformFrames(const KernelCaseTable& table, const std::vector<Yuy2Triple>& triples)
{
    static const CQZ_Scale engine;
    const PixelPacker& packer = *table.Packer();
    for (const KernelCase& kernelCase : table.Cases()) {
        std::vector<int> heights = {2, -3};
        // The test for 0 also prevents a division by zero. A divisor of 2 adds heights 240 and
        // -288.
        if (kernelCase.fieldDivisor != 0)
            heights.insert(heights.end(), {480 / kernelCase.fieldDivisor, -576 / kernelCase.fieldDivisor});
        for (const Yuy2Triple& t : triples)
            for (int width : {37, 38})
                for (int height : heights) {
                    const int rows = std::abs(height);
                    // Each source row carries the same triple, so neither a flip nor the choice of
                    // rows inside a block can change the expected codes.
                    const std::vector<BYTE> src =
                        Yuy2Rows(width * kernelCase.hf, std::vector<Yuy2Triple>(rows * kernelCase.vf, t));
                    GuardedFrame dst(width * packer.bytesPerPixel, rows);
                    kernelCase.kernel(engine, src.data(), 0, dst.Data(), width, height, 0);
                    if (!WroteRows(dst, rows, width, packer, UniformFrameCodes(table, kernelCase, width, t))) {
                        std::ostringstream out;
                        out << kernelCase.name << " Y " << t.y << " U " << t.u << " V " << t.v << " width " << width
                            << " height " << height << " wrote other pixels";
                        return out.str();
                    }
                }
    }
    return std::string();
}

namespace {

std::string CheckEveryCase(const KernelCaseTable& table, Sweep (*sweepOf)(const KernelCase&))
{
    for (const KernelCase& kernelCase : table.Cases()) {
        const std::string difference = CheckSweep(table, kernelCase, sweepOf(kernelCase));
        if (!difference.empty())
            return difference;
    }
    return std::string();
}

} // namespace

Sweep EveryWidthAndPlacementSweep(const KernelCase& kernelCase)
{
    std::vector<Placement> placements = kPlacements;
    placements.push_back({"padded 20 and 12", 0, {PITCH_PADDED, 20}, 0, {PITCH_PADDED, 12}});
    // Two groups and one more column: a group of 8 gives widths 1 to 17, and a case without a
    // group stops at 9.
    const int lastWidth = kernelCase.group > 0 ? 2 * kernelCase.group + 1 : 9;
    return Sweep{WidthRange(1, lastWidth), {3, -3}, placements};
}

Sweep AroundFieldHeightsSweep(const KernelCase&)
{
    const Placement padded = {"padded 4 and 8", 0, {PITCH_PADDED, 4}, 0, {PITCH_PADDED, 8}};
    return Sweep{{13, 38}, {60, -72, 120, -144, 240, -288, 239, 241}, {padded}};
}

std::string CheckEveryWidthAndPlacement(const KernelCaseTable& table)
{
    return CheckEveryCase(table, &EveryWidthAndPlacementSweep);
}

std::string CheckAroundFieldHeights(const KernelCaseTable& table)
{
    return CheckEveryCase(table, &AroundFieldHeightsSweep);
}

std::string CheckSameBytesForEveryYUAndV(ScaleKernelFn reference, ScaleKernelFn kernel, int bytesPerPixel, int hf,
                                         int vf)
{
    const int width = 512, rows = 256;
    const size_t srcRowBytes = static_cast<size_t>(width) * hf * YUY2_PIXEL_BYTES;
    CQZ_Scale engine;
    // Bytes that are not sample positions keep 0x5A, so a kernel that reads one where the
    // reference does not is likely to show a difference.
    std::vector<BYTE> src(srcRowBytes * vf * rows, 0x5A);
    for (int u = 0; u < 256; ++u) {
        for (int r = 0; r < rows; ++r)
            for (int pair = 0; pair < width / 2; ++pair) {
                // Points at the top left of the block under this pair: vf source rows for each
                // destination row and 2 * hf pixels for each pair.
                BYTE* block = &src[vf * r * srcRowBytes + 2 * hf * pair * YUY2_PIXEL_BYTES];
                // For each U, the 256 rows run through Y and the 256 pairs through V, so the first
                // pixels meet every combination. The second pixel gets 255 - r, which never equals
                // r, so swapped lumas show up.
                block[0] = static_cast<BYTE>(r);
                block[1] = static_cast<BYTE>(u);
                block[2 * hf] = static_cast<BYTE>(255 - r);
                block[3] = static_cast<BYTE>(pair);
            }
        std::vector<BYTE> expected(width * bytesPerPixel * rows), actual(expected.size());
        reference(engine, src.data(), 0, expected.data(), width, rows, 0);
        kernel(engine, src.data(), 0, actual.data(), width, rows, 0);
        const std::string difference = FirstDifference(expected, actual);
        if (!difference.empty())
            return std::string(KernelName(kernel)) + " against " + KernelName(reference) + " at U " +
                   std::to_string(u) + ": " + difference;
    }
    return std::string();
}

std::string CheckSsse3PointSamplingWritesTheScalarBytes(const KernelCaseTable& table)
{
    const std::string suffix = "_Drop_SSSE3";
    for (const KernelCase& kernelCase : table.Cases()) {
        const std::string name = kernelCase.name;
        // The length test must come first: for a shorter name the unsigned subtraction would wrap
        // to a huge position.
        if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // Cuts off only the last part, so a name ending in _Drop_SSSE3 becomes one ending in
        // _Drop, which is looked up in the same table.
        const std::string scalarName = name.substr(0, name.size() - std::string("_SSSE3").size());
        const ScaleKernelFn scalar = table.Find(scalarName.c_str()).kernel;
        const std::vector<Placement> placements = EveryWidthAndPlacementSweep(kernelCase).placements;
        // Widths 1 to 33 try each short remainder, the second sweep brings the field heights, and
        // the last adds long rows, including odd widths 47 and 1921.
        const Sweep sweeps[] = {
            {WidthRange(1, 33), {3, -3}, placements},
            AroundFieldHeightsSweep(kernelCase),
            {{40, 47, 720, 1921}, {6, -6, 1}, placements},
        };
        for (const Sweep& sweep : sweeps) {
            const std::string difference = CheckSameBytesAs(table, kernelCase, scalar, sweep);
            if (!difference.empty())
                return difference;
        }
        // The sweeps vary size and placement; this last comparison keeps the size fixed and varies
        // the colours instead.
        const std::string difference = CheckSameBytesForEveryYUAndV(scalar, kernelCase.kernel,
                                                                    table.Packer()->bytesPerPixel, kernelCase.hf,
                                                                    kernelCase.vf);
        if (!difference.empty())
            return difference;
    }
    return std::string();
}
