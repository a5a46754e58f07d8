/*
 * Builds the sizes and placements to try for each kernel case and runs them through the harness
 * checks. The sweep checks go over the table's cases, the colour checks compare two kernels
 * directly on generated frames, and the nearest-neighbour check covers a fixed list of geometries.
 * Each check stops at the first difference and returns its description, so an empty string means
 * that nothing differed.
 */
#include "support/Rgb24Sweeps.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/CQZ_Scale.h"

namespace {

int StepPixels(const KernelCase& k)
{
    // A case without a group has group 0 and counts in steps of one pixel.
    return std::max(k.group, 1);
}

Sweep WidthsPastTwoGroups(const KernelCase& k)
{
    // A group of 8 gives widths 1 to 17; groups of 4 or less stop at 9.
    return Sweep{WidthRange(1, std::max(2 * StepPixels(k) + 1, 9)), {1, 2, 3, -3, -4}, kPlacements};
}

Sweep FieldHeights(const KernelCase& k)
{
    const Placement padded = {"source padded 3", 0, {PITCH_PADDED, 3}, 0, {PITCH_PACKED, 0}};
    // With a group of 8 the widths are 1, 9 and 17, so the wider two leave one column after the
    // last group.
    return Sweep{{1, StepPixels(k) + 1, 2 * StepPixels(k) + 1},
                 {240, -240, 288, -288, 239, 241, 120, -144, 60, -72},
                 {padded}};
}

// The sweep is built anew for each case because its widths depend on the case's group.
std::string FirstFailure(const KernelCaseTable& table, Sweep (*sweepOf)(const KernelCase&))
{
    for (const KernelCase& k : table.Cases()) {
        const std::string difference = CheckSweep(table, k, sweepOf(k));
        if (!difference.empty())
            return difference;
    }
    return std::string();
}

void Rgb24Colour(BYTE* pixel, int colour)
{
    // The lowest byte goes first: 0x123456 is stored as 56 34 12.
    pixel[0] = static_cast<BYTE>(colour);
    pixel[1] = static_cast<BYTE>(colour >> 8);
    pixel[2] = static_cast<BYTE>(colour >> 16);
}

} // namespace

std::string CheckWidthsPastTwoGroups(const KernelCaseTable& table)
{
    return FirstFailure(table, &WidthsPastTwoGroups);
}

std::string CheckFieldHeights(const KernelCaseTable& table)
{
    return FirstFailure(table, &FieldHeights);
}

std::string CheckSameBytesOverBothSweeps(const KernelCaseTable& table, const KernelCase& kernelCase,
                                        ScaleKernelFn reference)
{
    // The second sweep runs only when the first found no difference.
    const std::string difference = CheckSameBytesAs(table, kernelCase, reference, WidthsPastTwoGroups(kernelCase));
    return difference.empty() ? CheckSameBytesAs(table, kernelCase, reference, FieldHeights(kernelCase)) : difference;
}

std::string CheckEveryColourFilled(ColourSource fill, int srcBytes, int shifts, ScaleKernelFn kernel,
                                  ScaleKernelFn reference, int dstBytesPerPixel)
{
    const int width = 4096;
    const int rows = 256;
    // One frame holds 4096 x 256 = 1048576 colours, so 16 frames cover them all for each shift.
    const int colours = 1 << 24;
    const CQZ_Scale engine;
    SourceFrame src(srcBytes * width, rows);
    std::vector<BYTE> expected(static_cast<size_t>(dstBytesPerPixel) * width * rows);
    std::vector<BYTE> actual(expected.size());
    for (int shift = 0; shift < shifts; ++shift)
        for (int first = 0; first < colours; first += width * rows) {
            // Raising shift by one moves each colour one column back, which turns an even column
            // into an odd one. The modulo wraps past the last colour to 0, so the last frame stays
            // full.
            for (int i = 0; i < width * rows; ++i)
                fill(src.MutableData() + srcBytes * i, (first + i + shift) % colours);
            // The buffers are sized for rows without padding, and both pitches are passed as 0.
            reference(engine, src.Data(), 0, expected.data(), width, rows, 0);
            kernel(engine, src.Data(), 0, actual.data(), width, rows, 0);
            const std::string difference = FirstDifference(expected, actual);
            // Names the first colour of the failing frame, not the colour that differs.
            if (!difference.empty())
                return "colours from " + std::to_string(first + shift) + ": " + difference;
        }
    return std::string();
}

std::string CheckEveryColourAs(ScaleKernelFn kernel, ScaleKernelFn reference, int dstBytesPerPixel)
{
    return CheckEveryColourFilled(&Rgb24Colour, 3, 2, kernel, reference, dstBytesPerPixel);
}

std::string CheckNearestNeighbour(const AnyRatioCase& kernelCase)
{
    const Geometry geometries[] = {{4, 3, 8, 7}, {8, 8, 3, 3}, {1, 1, 5, 2}, {13, 7, 6, 9}};
    const Placement padded = {"padded 5", 0, {PITCH_PADDED, 5}, 0, {PITCH_PADDED, 5}};
    for (const Geometry& g : geometries)
        for (bool flip : {false, true})
            for (const Placement& placement : {kPacked, padded}) {
                // A flip changes only the way the source is read, so both directions run on the
                // same geometry and placement.
                const std::string difference = CheckAnyRatio(kernelCase, g, flip, placement);
                if (!difference.empty())
                    return difference;
            }
    return std::string();
}
