// The YUY2-to-RGB32 kernels of every tier against the reference model, and the rounding,
// field and leftover behaviour the tiers differ in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/CQZ_Scale.h"
#include "kernels/yuv/Yuy2ToRgb32.h"
#include "support/KernelHarness.h"
#include "support/YuvModel.h"

namespace {

// Each row gives a kernel, its horizontal and vertical factors, its arithmetic, a number tied to
// its field heights, the size of its column groups (0 for the scalar kernels written out here) and
// the kernel that takes its leftover columns. In the tests below the number 2 goes with field
// heights 240 and 288, 4 with 120 and 144, and 8 with 60 and 72. Partners form chains: the SSE2
// 1x1 kernel passes on what its groups of 16 leave to the MMX kernel, whose groups of 4 leave the
// rest to the scalar one.
const KernelCaseTable kCases("Yuy2ToRgb32", kYuy2Source, &kPackRgb32, {
    POINT_SAMPLE_CASES(Yuy2ToRgb32),
    KERNEL_CASE(Yuy2ToRgb32_Half, 2, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_Quarter, 4, 4, SUM_AND_SHIFT, 4, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_HalfH, 2, 1, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_QuarterHHalfV, 4, 2, SUM_AND_SHIFT, 4, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_HalfV, 1, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_Eighth, 8, 8, SUM_AND_SHIFT, 8, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_EighthHQuarterV, 8, 4, SUM_AND_SHIFT, 4, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_1x1_MMX, 1, 1, ROUNDING_CASCADE, 0, 4, "Yuy2ToRgb32_1x1"),
    KERNEL_CASE(Yuy2ToRgb32_Half_MMX, 2, 2, ROUNDING_CASCADE, 2, 4, "Yuy2ToRgb32_Half"),
    KERNEL_CASE(Yuy2ToRgb32_Quarter_MMX, 4, 4, ROUNDING_CASCADE, 4, 2, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_HalfH_MMX, 2, 1, ROUNDING_CASCADE, 0, 4, "Yuy2ToRgb32_HalfH"),
    KERNEL_CASE(Yuy2ToRgb32_QuarterHHalfV_MMX, 4, 2, ROUNDING_CASCADE, 4, 2, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_HalfV_MMX, 1, 2, ROUNDING_CASCADE, 2, 4, "Yuy2ToRgb32_HalfV"),
    KERNEL_CASE(Yuy2ToRgb32_Eighth_MMX, 8, 8, ROUNDING_CASCADE_PAIRED_HALVES, 8, 2, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_EighthHQuarterV_MMX, 8, 4, ROUNDING_CASCADE_PAIRED_HALVES, 4, 2, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_1x1_SSE2, 1, 1, ROUNDING_CASCADE, 0, 16, "Yuy2ToRgb32_1x1_MMX"),
    KERNEL_CASE(Yuy2ToRgb32_HalfV_SSE2, 1, 2, ROUNDING_CASCADE, 2, 8, "Yuy2ToRgb32_HalfV"),
    YUY2_WIDE_TIER_CASES(Yuy2ToRgb32, SSE2),
    KERNEL_CASE(Yuy2ToRgb32_1x1_SSE3, 1, 1, ROUNDING_CASCADE, 0, 16, "Yuy2ToRgb32_1x1_MMX"),
    KERNEL_CASE(Yuy2ToRgb32_HalfV_SSE3, 1, 2, ROUNDING_CASCADE, 2, 8, "Yuy2ToRgb32_HalfV"),
    YUY2_WIDE_TIER_CASES(Yuy2ToRgb32, SSE3),
    YUY2_WIDE_TIER_CASES(Yuy2ToRgb32, SSSE3),
    KERNEL_CASE(Yuy2ToRgb32_1x1_SSSE3, 1, 1, ROUNDING_CASCADE, 0, 16, "Yuy2ToRgb32_1x1_MMX"),
    // The table conversion, computed exactly sixteen pixels at a time; rows of fewer
    // pixels inline.
    POINT_SAMPLE_MODE_CASES(Yuy2ToRgb32, _Drop_SSSE3),
});

// Each of the four things the 128-bit kernels test for their aligned loop, alone off 16 bytes.
const std::vector<Placement> kAlignments = {
    {"aligned", 0, {PITCH_PADDED, 32}, 0, {PITCH_PADDED, 16}},
    {"source off 16", 1, {PITCH_PADDED, 32}, 0, {PITCH_PADDED, 16}},
    {"source pitch off 16", 0, {PITCH_PADDED, 36}, 0, {PITCH_PADDED, 16}},
    {"destination off 16", 0, {PITCH_PADDED, 32}, 4, {PITCH_PADDED, 16}},
    {"destination pitch off 16", 0, {PITCH_PADDED, 32}, 0, {PITCH_PADDED, 20}},
    {"all off 16", 8, {PITCH_PADDED, 40}, 4, {PITCH_PADDED, 4}},
};

// Group 0 marks a kernel that works without column groups; the alignment sweep uses this to pass
// over it.
bool IsScalar(const KernelCase& kernelCase)
{
    return kernelCase.group == 0;
}

TEST(Yuy2ToRgb32Kernels, EveryKernelMatchesTheModelAtSmallSizes)
{
    const Placement padded = {"padded 20 and 12", 0, {PITCH_PADDED, 20}, 0, {PITCH_PADDED, 12}};
    // Widths 13, 23 and 37 mix groups with leftovers and end in an odd column: along the SSE2 1x1
    // chain 23 splits into 16 + 4 + 2 + 1. Zero width and zero height cover the empty frame, and
    // height -3 reads the source from the bottom.
    const Sweep sweep = {{0, 1, 2, 7, 13, 23, 37}, {0, 1, 2, -3}, {kPacked, padded, kNegativePitches}};
    for (const KernelCase& kernelCase : kCases.Cases())
        EXPECT_EQ(CheckSweep(kCases, kernelCase, sweep), "");
}

// The switch to one field happens at exact heights, so a neighbour such as 239 or 241 has to
// average both fields again. An empty string from the check means that no case differed.
TEST(Yuy2ToRgb32Kernels, EveryKernelMatchesTheModelAtAndBesideTheFieldHeights)
{
    EXPECT_EQ(CheckAroundFieldHeights(kCases), "");
}

// With U and V at 128 the pixel is grey, so its blue byte is enough to describe it.
BYTE TableGrey(int y)
{
    return TableConversionModel(y, 128, 128).blue;
}

// At some lumas this differs from TableGrey, for example 253 against 254 at luma 235. The tests
// use such lumas to tell which kind of kernel wrote a column.
BYTE SimdGrey(int y)
{
    return SimdFormulaModel(y, 128, 128).blue;
}

// The blue byte of each column of row 0; -1 where the guard value is untouched.
std::vector<int> RowGreys(const GuardedFrame& frame, int width)
{
    std::vector<int> greys;
    for (int x = 0; x < width; ++x) {
        const BYTE* pixel = frame.Row(0) + 4 * x;
        // Both bytes must hold the guard value, because a written pixel may have a blue byte that
        // happens to equal it.
        const bool untouched = pixel[0] == GuardedFrame::kGuard && pixel[3] == GuardedFrame::kGuard;
        greys.push_back(untouched ? -1 : pixel[0]);
    }
    return greys;
}

// Averaging equal samples changes nothing, in one field or in both, so on a uniform frame only the
// choice of conversion can alter a pixel. That isolates which columns go through the table and
// which through the formula.
TEST(Yuy2ToRgb32Kernels, UniformFrameGivesThePixelOfItsTripleInEveryModeAndFieldState)
{
    // Triples whose table conversion and formula differ: by one level, by the blue wrap,
    // and in red only.
    EXPECT_EQ(CheckUniformFrames(kCases, {{235, 128, 128}, {255, 255, 128}, {81, 90, 240}}), "");
}

// One output row of uniform luma, with the columns each kernel in the chain is expected to write.
struct LeftoverCase {
    ScaleKernelFn kernel;
    int hf, vf;
    int width;
    std::vector<int> greys; // per column: SIMD grey, table grey or -1 for unwritten
};

// Each width is chosen to leave something over after the groups. For the SSSE3 1x1 kernel, 39
// columns split into 32 in its own groups, 4 from the MMX kernel, 2 from the scalar kernel, and 1
// that stays unwritten because the scalar kernel writes whole pairs.
TEST(Yuy2ToRgb32Kernels, LeftoverColumnsGoToThePartnerKernel)
{
    // Luma 235 works here only because the two conversions disagree on it. The assertions below
    // pin both values, so a change in either model stops the test instead of making it
    // meaningless.
    const int simd = SimdGrey(235), table = TableGrey(235);
    ASSERT_EQ(simd, 253);
    ASSERT_EQ(table, 254);
    const LeftoverCase kCases[] = {
        {&Yuy2ToRgb32_Half_SSE2, 2, 2, 13, Columns({{8, simd}, {4, table}, {1, -1}})},
        {&Yuy2ToRgb32_1x1_SSE2, 1, 1, 7, Columns({{4, simd}, {2, table}, {1, -1}})},
        {&Yuy2ToRgb32_1x1_SSE3, 1, 1, 23, Columns({{20, simd}, {2, table}, {1, -1}})},
        {&Yuy2ToRgb32_1x1_SSSE3, 1, 1, 39, Columns({{36, simd}, {2, table}, {1, -1}})},
        {&Yuy2ToRgb32_HalfV_MMX, 1, 2, 6, Columns({{4, simd}, {2, table}})},
        {&Yuy2ToRgb32_Quarter_MMX, 4, 4, 5, Columns({{4, simd}, {1, -1}})},
        {&Yuy2ToRgb32_Eighth_SSE2, 8, 8, 7, Columns({{4, simd}, {2, table}, {1, -1}})},
        {&Yuy2ToRgb32_HalfH_SSSE3, 2, 1, 5, Columns({{4, table}, {1, -1}})},
    };
    CQZ_Scale engine;
    for (const LeftoverCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " hf " << c.hf);
        // One output row needs vf source rows of width times hf pixels. They lie back to back,
        // which is why the call can pass 0 as the source pitch.
        const std::vector<BYTE> src = GreyYuy2Rows(c.width * c.hf, std::vector<int>(c.vf, 235));
        GuardedFrame dst(c.width * 4, 1);
        c.kernel(engine, src.data(), 0, dst.Data(), c.width, 1, 0);
        EXPECT_EQ(RowGreys(dst, c.width), c.greys);
        EXPECT_TRUE(dst.GuardsIntact());
    }
}

// Rows alternate between luma 200 (even rows) and 100: one field reads 200, the other 100,
// both together 150.
struct FieldCase {
    ScaleKernelFn kernel;
    int hf, vf;
    // Selects the expected conversion: the formula when true, the table when false.
    bool simd;
    // A negative height starts reading at the last source row. At -240 with factor 2 that is row
    // 479, an odd one, so the field kept has luma 100 instead of 200.
    int height;
    int luma;
};

// The luma read back shows which rows took part. Heights beside a field height, such as 239 and
// 241, must give 150, and so must a height that belongs to another kernel: 240 is a field height
// for Yuy2ToRgb32_HalfV_SSE2 but not for Yuy2ToRgb32_QuarterHHalfV.
TEST(Yuy2ToRgb32Kernels, FieldModeReadsOneParityInReadingOrder)
{
    const FieldCase kCases[] = {
        {&Yuy2ToRgb32_Half, 2, 2, false, 240, 200},
        {&Yuy2ToRgb32_Half, 2, 2, false, -240, 100},
        {&Yuy2ToRgb32_Half, 2, 2, false, 239, 150},
        {&Yuy2ToRgb32_Half_MMX, 2, 2, true, 288, 200},
        {&Yuy2ToRgb32_Half_MMX, 2, 2, true, 241, 150},
        {&Yuy2ToRgb32_Half_SSE2, 2, 2, true, -288, 100},
        {&Yuy2ToRgb32_Half_SSE3, 2, 2, true, 239, 150},
        {&Yuy2ToRgb32_Half_SSSE3, 2, 2, true, 240, 200},
        {&Yuy2ToRgb32_HalfV_SSE2, 1, 2, true, 240, 200},
        {&Yuy2ToRgb32_QuarterHHalfV, 4, 2, false, 120, 200},
        {&Yuy2ToRgb32_QuarterHHalfV, 4, 2, false, 240, 150},
        {&Yuy2ToRgb32_QuarterHHalfV_MMX, 4, 2, true, -144, 100},
        {&Yuy2ToRgb32_QuarterHHalfV_MMX, 4, 2, true, 288, 150},
        {&Yuy2ToRgb32_QuarterHHalfV_SSE2, 4, 2, true, 240, 200},
        {&Yuy2ToRgb32_QuarterHHalfV_SSSE3, 4, 2, true, 120, 150},
        {&Yuy2ToRgb32_Eighth_SSE3, 8, 8, true, 60, 200},
        {&Yuy2ToRgb32_Eighth, 8, 8, false, -72, 100},
        {&Yuy2ToRgb32_EighthHQuarterV_MMX, 8, 4, true, 144, 200},
        {&Yuy2ToRgb32_Quarter_SSE2, 4, 4, true, -120, 100},
    };
    CQZ_Scale engine;
    for (const FieldCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " hf " << c.hf << " vf " << c.vf);
        const int rows = std::abs(c.height);
        // Eight columns fill whole groups in the SIMD kernels listed, so a single expected grey
        // holds for the full row. A width with leftovers would need the table grey in its last
        // columns.
        const int width = 8;
        const std::vector<BYTE> src = GreyYuy2Rows(width * c.hf, AlternatingLuma(rows * c.vf, 200, 100));
        GuardedFrame dst(width * 4, rows);
        c.kernel(engine, src.data(), 0, dst.Data(), width, c.height, 0);
        const int grey = c.simd ? SimdGrey(c.luma) : TableGrey(c.luma);
        // The last row is checked as well as the first, since a kernel that lost its row parity on
        // the way down would still get row 0 right.
        for (int r : {0, rows - 1})
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(dst.Row(r)[4 * x], grey) << "row " << r << " column " << x;
    }
}

// In field mode a kernel of vertical factor 2 gives what a kernel reading one row per
// block gives on the rows it keeps.
TEST(Yuy2ToRgb32Kernels, FieldModeEqualsAKernelOfTheKeptRows)
{
    // The one-row kernel serves as the reference, so this test needs no model of field mode. The
    // pairs stay within one tier, because the arithmetic has to match for the pixels to be equal.
    const struct {
        ScaleKernelFn kernel;
        ScaleKernelFn oneRowKernel;
        int hf;
        int oneRowKernelVf; // 1: the kernel is given every second row; 2: the same rows
    } kCases[] = {
        {&Yuy2ToRgb32_Half, &Yuy2ToRgb32_HalfH, 2, 1},
        {&Yuy2ToRgb32_Half_MMX, &Yuy2ToRgb32_HalfH_MMX, 2, 1},
        {&Yuy2ToRgb32_Half_SSE2, &Yuy2ToRgb32_HalfH_SSE2, 2, 1},
        {&Yuy2ToRgb32_Half_SSSE3, &Yuy2ToRgb32_HalfH_SSSE3, 2, 1},
        {&Yuy2ToRgb32_HalfV, &Yuy2ToRgb32_HalfV_Drop, 1, 2},
        {&Yuy2ToRgb32_HalfV_MMX, &Yuy2ToRgb32_1x1_MMX, 1, 1},
        {&Yuy2ToRgb32_HalfV_SSE3, &Yuy2ToRgb32_1x1_SSE3, 1, 1},
    };
    CQZ_Scale engine;
    const int width = 16;
    for (const auto& c : kCases)
        for (int height : {240, -240, 288, -288}) {
            SCOPED_TRACE(testing::Message() << KernelName(c.kernel) << " height " << height);
            const int rows = std::abs(height);
            const int pitch = width * c.hf * 2;
            SourceFrame src(pitch, 2 * rows);
            // The seed depends on the row count alone, so a height and its negative run on the
            // same noise.
            src.FillNoise(static_cast<uint32_t>(rows));
            GuardedFrame actual(width * 4, rows), expected(width * 4, rows);
            c.kernel(engine, src.Data(), 0, actual.Data(), width, height, 0);
            // This is 2 for a kernel of vertical factor 1, which must be made to skip every second
            // row through its pitch, and 1 for Yuy2ToRgb32_HalfV_Drop, which skips rows itself.
            const int rowsPerStep = 2 / c.oneRowKernelVf;
            // Bottom-up reading keeps the odd rows. For height -240 the one-row kernel therefore
            // starts at row 1 and, with the doubled pitch, covers rows 1, 3 up to 479; from row 0
            // it would get the other field. The drop kernel takes the frame unshifted.
            const BYTE* oneRowSrc = src.Data() + (height < 0 ? pitch * (rowsPerStep - 1) : 0);
            c.oneRowKernel(engine, oneRowSrc, pitch * rowsPerStep, expected.Data(), width, height, 0);
            ASSERT_EQ(FirstDifference(expected.Pixels(), actual.Pixels()), "");
        }
}

// Luma 17 everywhere but in the first sample of each pixel 2j: its mean stays 16.
TEST(Yuy2ToRgb32Kernels, ScalarAveragesTruncate)
{
    // If both lumas gave the same grey, truncation and rounding could not be told apart.
    ASSERT_NE(TableGrey(16), TableGrey(17));
    CQZ_Scale engine;
    const int width = 4;
    for (const KernelCase& kernelCase : kCases.Cases()) {
        if (kernelCase.arithmetic != SUM_AND_SHIFT)
            continue;
        std::vector<BYTE> src = GreyYuy2Rows(width * kernelCase.hf, std::vector<int>(kernelCase.vf, 17));
        // Output pixel 2j begins at source pixel 2j * hf, and at two bytes per pixel that is byte
        // 4 * hf * j, a luma byte. Lowering this one sample is enough: a 2 x 2 block sums to 16 +
        // 3 * 17 = 67, and 67 >> 2 is 16, where rounding would give 17.
        for (int j = 0; j < width / 2; ++j)
            src[4 * kernelCase.hf * j] = 16;
        GuardedFrame dst(width * 4, 1);
        kernelCase.kernel(engine, src.data(), 0, dst.Data(), width, 1, 0);
        EXPECT_EQ(RowGreys(dst, width), (std::vector<int>{TableGrey(16), TableGrey(17), TableGrey(16), TableGrey(17)}))
            << kernelCase.name;
    }
}

// The SSE2 groups keep one field at height 240, but the scalar kernel that finishes the row does
// so at 120. One row can thus hold a single field on the left and the mean of both on the right.
TEST(Yuy2ToRgb32Kernels, QuarterHHalfVFieldHeightsDifferBetweenGroupsAndLeftover)
{
    CQZ_Scale engine;
    const struct {
        int height;
        int groupLuma;
        int leftoverLuma;
    } kCases[] = {{240, 200, 150}, {120, 150, 200}, {239, 150, 150}};
    for (const auto& c : kCases) {
        // Thirteen columns give one group of 8, two scalar pairs and an odd column that is left
        // alone.
        const int width = 13;
        const std::vector<BYTE> src = GreyYuy2Rows(width * 4, AlternatingLuma(2 * c.height, 200, 100));
        GuardedFrame dst(width * 4, c.height);
        Yuy2ToRgb32_QuarterHHalfV_SSE2(engine, src.data(), 0, dst.Data(), width, c.height, 0);
        EXPECT_EQ(RowGreys(dst, width),
                  Columns({{8, SimdGrey(c.groupLuma)}, {4, TableGrey(c.leftoverLuma)}, {1, -1}}))
            << "height " << c.height;
    }
}

// The fold is a running average, (a + b + 1) >> 1, so the row read last counts for half. From the
// top it goes 0, 0, 128. Read from the bottom it starts at 255 and goes 128, 64, 32. The scalar
// kernel adds first and shifts once, 255 >> 2 = 63, so its result does not depend on the order.
TEST(Yuy2ToRgb32Kernels, SimdTiersFoldRowsByRoundingAverages)
{
    // Block rows 0, 0, 0, 255 from the top: folded 128, flipped (255 read first) 32; the
    // scalar kernel's mean is 63.
    ASSERT_EQ(SimdGrey(128), 129);
    ASSERT_EQ(SimdGrey(32), 18);
    ASSERT_EQ(TableGrey(63), 54);
    CQZ_Scale engine;
    const std::vector<BYTE> src = GreyYuy2Rows(8 * 4, {0, 0, 0, 255});
    const struct {
        ScaleKernelFn kernel;
        int width;
        int grey;
        int flippedGrey;
    } kCases[] = {
        {&Yuy2ToRgb32_Quarter, 8, 54, 54},
        {&Yuy2ToRgb32_Quarter_MMX, 8, 129, 18},
        {&Yuy2ToRgb32_Quarter_SSE2, 8, 129, 18},
        {&Yuy2ToRgb32_Quarter_SSE3, 8, 129, 18},
        {&Yuy2ToRgb32_Quarter_SSSE3, 8, 129, 18},
    };
    for (const auto& c : kCases) {
        // With a single output row the sign of the height changes nothing but the order in which
        // the four source rows are folded.
        for (int height : {1, -1}) {
            GuardedFrame dst(c.width * 4, 1);
            c.kernel(engine, src.data(), 0, dst.Data(), c.width, height, 0);
            EXPECT_EQ(RowGreys(dst, c.width), std::vector<int>(c.width, height > 0 ? c.grey : c.flippedGrey))
                << KernelName(c.kernel) << " height " << height;
        }
    }
}

// The MMX kernel averages the two halves of each run of eight before summing: (101 + 100 + 1) >> 1
// = 101. The SSE2 kernel sums all eight samples, and 804 >> 3 = 100.
TEST(Yuy2ToRgb32Kernels, EighthModeMmxPreAveragesHalvesWithRounding)
{
    // Each 8-pixel half of a block holds luma 101, 101, 101, 101, 100, 100, 100, 100.
    std::vector<BYTE> row;
    // The pattern repeats every 8 pixels, the horizontal factor, so each output pixel averages one
    // full run. All rows are equal, which keeps the vertical fold out of the result.
    for (int half = 0; half < 8; ++half)
        for (int y : {101, 101, 101, 101, 100, 100, 100, 100})
            row.insert(row.end(), {BYTE(y), 128});
    std::vector<BYTE> src;
    for (int r = 0; r < 8; ++r)
        src.insert(src.end(), row.begin(), row.end());
    CQZ_Scale engine;
    GuardedFrame mmx(4 * 4, 1), sse2(4 * 4, 1);
    Yuy2ToRgb32_Eighth_MMX(engine, src.data(), 0, mmx.Data(), 4, 1, 0);
    Yuy2ToRgb32_Eighth_SSE2(engine, src.data(), 0, sse2.Data(), 4, 1, 0);
    EXPECT_EQ(RowGreys(mmx, 4), std::vector<int>(4, SimdGrey(101)));
    EXPECT_EQ(RowGreys(sse2, 4), std::vector<int>(4, SimdGrey(100)));
    EXPECT_NE(SimdGrey(101), SimdGrey(100));
}

// Each of the four things the 128-bit kernels test for their aligned loop, alone off 16
// bytes: a wrong choice would fault on an aligned load or store, or differ from the model.
// The MMX kernels, which make no such test, are run the same way.
TEST(Yuy2ToRgb32Kernels, EveryAlignmentOfFramesAndPitchesGivesTheModelsOutput)
{
    // At width 40 a packed row is 160 bytes of RGB32, or 80 times hf bytes of YUY2. Both are
    // multiples of 16, so the paddings in kAlignments alone decide whether a pitch is aligned. Six
    // rows let an unaligned pitch move the row start through several offsets.
    const Sweep sweep = {{40}, {6, -6}, kAlignments};
    for (const KernelCase& kernelCase : kCases.Cases()) {
        if (IsScalar(kernelCase))
            continue;
        EXPECT_EQ(CheckSweep(kCases, kernelCase, sweep), "");
    }
}

// The SSSE3 1x1 kernel forms its products by PMADDUBSW; it writes the SSE3 kernel's bytes,
// the leftover columns and the bytes left alone included, over the family's sweeps, every
// alignment of frames and pitches, wider rows, and every Y, U and V.
TEST(Yuy2ToRgb32Kernels, Ssse3OneToOneKernelWritesTheSse3Bytes)
{
    const KernelCase& ssse3 = kCases.Find("Yuy2ToRgb32_1x1_SSSE3");
    // Width 47 runs the whole chain, 32 + 12 + 2 + 1, and 1921 does the same on a long row that
    // ends in an odd column.
    const Sweep sweeps[] = {
        EveryWidthAndPlacementSweep(ssse3),
        AroundFieldHeightsSweep(ssse3),
        {{40, 47, 720, 1921}, {6, -6, 1}, kAlignments},
    };
    for (const Sweep& sweep : sweeps)
        EXPECT_EQ(CheckSameBytesAs(kCases, ssse3, &Yuy2ToRgb32_1x1_SSE3, sweep), "");
    // PMADDUBSW adds its products with signed 16-bit saturation, so an extreme combination of
    // samples could be clamped where the SSE3 arithmetic is not. Trying every combination rules
    // that out.
    EXPECT_EQ(CheckSameBytesForEveryYUAndV(&Yuy2ToRgb32_1x1_SSE3, &Yuy2ToRgb32_1x1_SSSE3, 4), "");
}

// The table entries for these kernels describe an exact computation of the table conversion, so
// equality with the scalar output is required, with no tolerance for rounding.
TEST(Yuy2ToRgb32Kernels, Ssse3PointSamplingKernelsWriteTheScalarBytes)
{
    EXPECT_EQ(CheckSsse3PointSamplingWritesTheScalarBytes(kCases), "");
}

} // namespace
