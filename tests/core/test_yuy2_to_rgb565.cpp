// The YUY2-to-RGB565 kernels of every tier against the reference model, and the rounding,
// field and leftover behaviour the tiers differ in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/CQZ_Scale.h"
#include "kernels/yuv/Yuy2ToRgb565.h"
#include "support/KernelHarness.h"
#include "support/YuvModel.h"

namespace {

// The sixth value is the number of columns a kernel handles at once and the last names the kernel
// that finishes the row. Chains can have three links: Yuy2ToRgb565_HalfV_SSE2 works in 16s, then
// the MMX kernel in 4s, then the scalar one. The fifth value goes with the field heights, which is
// why Yuy2ToRgb565_QuarterHHalfV has 4 but its MMX version 2: the first keeps one field at 120 and
// 144, the second at 240 and 288.
const KernelCaseTable kCases("Yuy2ToRgb565", kYuy2Source, &kPackRgb565, {
    POINT_SAMPLE_CASES(Yuy2ToRgb565),
    KERNEL_CASE(Yuy2ToRgb565_Half, 2, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb565_Quarter, 4, 4, SUM_AND_SHIFT, 4, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb565_HalfH, 2, 1, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb565_QuarterHHalfV, 4, 2, SUM_AND_SHIFT, 4, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb565_HalfV, 1, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb565_Eighth, 8, 8, SUM_AND_SHIFT, 8, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb565_EighthHQuarterV, 8, 4, SUM_AND_SHIFT, 4, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb565_1x1_MMX, 1, 1, ROUNDING_CASCADE, 0, 4, "Yuy2ToRgb565_1x1"),
    KERNEL_CASE(Yuy2ToRgb565_Half_MMX, 2, 2, ROUNDING_CASCADE, 2, 4, "Yuy2ToRgb565_Half"),
    KERNEL_CASE(Yuy2ToRgb565_Quarter_MMX, 4, 4, ROUNDING_CASCADE, 4, 2, "Yuy2ToRgb565_Quarter"),
    KERNEL_CASE(Yuy2ToRgb565_HalfH_MMX, 2, 1, ROUNDING_CASCADE, 0, 4, "Yuy2ToRgb565_HalfH"),
    KERNEL_CASE(Yuy2ToRgb565_QuarterHHalfV_MMX, 4, 2, ROUNDING_CASCADE, 2, 2, "Yuy2ToRgb565_QuarterHHalfV"),
    KERNEL_CASE(Yuy2ToRgb565_HalfV_MMX, 1, 2, ROUNDING_CASCADE, 2, 4, "Yuy2ToRgb565_HalfV"),
    KERNEL_CASE(Yuy2ToRgb565_Eighth_MMX, 8, 8, ROUNDING_CASCADE_PAIRED_HALVES, 8, 2, "Yuy2ToRgb565_Eighth"),
    KERNEL_CASE(Yuy2ToRgb565_EighthHQuarterV_MMX, 8, 4, ROUNDING_CASCADE_PAIRED_HALVES, 4, 2,
                "Yuy2ToRgb565_EighthHQuarterV"),
    KERNEL_CASE(Yuy2ToRgb565_1x1_SSE2, 1, 1, ROUNDING_CASCADE, 0, 16, "Yuy2ToRgb565_1x1_MMX"),
    KERNEL_CASE(Yuy2ToRgb565_HalfV_SSE2, 1, 2, ROUNDING_CASCADE, 2, 16, "Yuy2ToRgb565_HalfV_MMX"),
    YUY2_WIDE_TIER_CASES(Yuy2ToRgb565, SSE2),
    KERNEL_CASE(Yuy2ToRgb565_1x1_SSE3, 1, 1, ROUNDING_CASCADE, 0, 16, "Yuy2ToRgb565_1x1_MMX"),
    KERNEL_CASE(Yuy2ToRgb565_HalfV_SSE3, 1, 2, ROUNDING_CASCADE, 2, 16, "Yuy2ToRgb565_HalfV_MMX"),
    YUY2_WIDE_TIER_CASES(Yuy2ToRgb565, SSE3),
    // The SSSE3 4 x 2 kernel takes the scalar kernel's field heights 120 and 144.
    KERNEL_CASE(Yuy2ToRgb565_Half_SSSE3, 2, 2, ROUNDING_CASCADE, 2, 8, "Yuy2ToRgb565_Half"),
    KERNEL_CASE(Yuy2ToRgb565_Quarter_SSSE3, 4, 4, ROUNDING_CASCADE, 4, 8, "Yuy2ToRgb565_Quarter"),
    KERNEL_CASE(Yuy2ToRgb565_HalfH_SSSE3, 2, 1, ROUNDING_CASCADE, 0, 8, "Yuy2ToRgb565_HalfH"),
    KERNEL_CASE(Yuy2ToRgb565_QuarterHHalfV_SSSE3, 4, 2, ROUNDING_CASCADE, 4, 8, "Yuy2ToRgb565_QuarterHHalfV"),
    KERNEL_CASE(Yuy2ToRgb565_Eighth_SSSE3, 8, 8, ROUNDING_CASCADE, 8, 4, "Yuy2ToRgb565_Eighth"),
    KERNEL_CASE(Yuy2ToRgb565_EighthHQuarterV_SSSE3, 8, 4, ROUNDING_CASCADE, 4, 4, "Yuy2ToRgb565_EighthHQuarterV"),
    // The table conversion, computed exactly sixteen pixels at a time; rows of fewer
    // pixels inline.
    POINT_SAMPLE_MODE_CASES(Yuy2ToRgb565, _Drop_SSSE3),
});

// Short name for the packer that turns model pixels into the codes compared below.
const PixelPacker& kPack = kPackRgb565;

// The result is a packed code, not an 8-bit level. RGB565 keeps 5 or 6 bits per channel, so
// neighbouring lumas can share a code; tests that rely on two lumas being distinct assert it
// first.
int TableGrey(int y)
{
    return TableGreyCode(kPack, y);
}

// Counterpart of TableGrey for columns written by SIMD groups.
int SimdGrey(int y)
{
    return SimdGreyCode(kPack, y);
}

TEST(Yuy2ToRgb565Kernels, EveryKernelMatchesTheModelAtEveryWidthAndPlacement)
{
    EXPECT_EQ(CheckEveryWidthAndPlacement(kCases), "");
}

// Field heights differ between kernels of the same factors here, so each case is checked around
// its own.
TEST(Yuy2ToRgb565Kernels, EveryKernelMatchesTheModelAtAndBesideTheFieldHeights)
{
    EXPECT_EQ(CheckAroundFieldHeights(kCases), "");
}

TEST(Yuy2ToRgb565Kernels, UniformFrameGivesTheFormulasPixelInGroupsAndTheTablesInScalarColumns)
{
    // The table conversion and the formula differ after packing: in every channel by one
    // level, by the blue wrap, in red only.
    const std::vector<Yuy2Triple> triples = {{126, 128, 128}, {255, 255, 128}, {81, 90, 181}};
    // Packing drops low bits and could hide a difference between the conversions. A triple whose
    // two codes were equal would no longer show which kernel wrote a column, so that stops the
    // test.
    for (const Yuy2Triple& t : triples)
        ASSERT_NE(PixelCode(kPack, TableConversionModel(t.y, t.u, t.v)),
                  PixelCode(kPack, SimdFormulaModel(t.y, t.u, t.v)));
    EXPECT_EQ(CheckUniformFrames(kCases, triples), "");
}

TEST(Yuy2ToRgb565Kernels, LeftoverColumnsGoToThePartnerKernel)
{
    // Luma 126 is used because its two greys still differ after packing, which the assertion
    // confirms.
    const int simd = SimdGrey(126), table = TableGrey(126);
    ASSERT_NE(simd, table);
    const struct {
        ScaleKernelFn kernel;
        int hf, vf;
        int width;
        // Expected code of each column, with -1 for a column that must stay unwritten.
        std::vector<int> codes;
    } kChains[] = {
        {&Yuy2ToRgb565_1x1_SSE2, 1, 1, 10, Columns({{8, simd}, {2, table}})},
        {&Yuy2ToRgb565_1x1_SSE2, 1, 1, 17, Columns({{16, simd}, {1, -1}})},
        {&Yuy2ToRgb565_1x1_SSE3, 1, 1, 23, Columns({{20, simd}, {2, table}, {1, -1}})},
        {&Yuy2ToRgb565_HalfV_SSE2, 1, 2, 23, Columns({{20, simd}, {2, table}, {1, -1}})},
        {&Yuy2ToRgb565_Half_SSE2, 2, 2, 13, Columns({{8, simd}, {4, table}, {1, -1}})},
        {&Yuy2ToRgb565_Quarter_MMX, 4, 4, 5, Columns({{4, simd}, {1, -1}})},
        {&Yuy2ToRgb565_Eighth_SSSE3, 8, 8, 7, Columns({{4, simd}, {2, table}, {1, -1}})},
    };
    CQZ_Scale engine;
    // In the first chain, width 10 is too narrow for the SSE2 group of 16, so the MMX kernel
    // writes 8 columns in two groups and the scalar kernel the last 2. At width 17 the SSE2 kernel
    // writes 16 and the odd column stays untouched.
    for (const auto& c : kChains) {
        SCOPED_TRACE(testing::Message() << KernelName(c.kernel) << " width " << c.width);
        const std::vector<BYTE> src = GreyYuy2Rows(c.width * c.hf, std::vector<int>(c.vf, 126));
        GuardedFrame dst(c.width * 2, 1);
        c.kernel(engine, src.data(), 0, dst.Data(), c.width, 1, 0);
        EXPECT_EQ(RowPixelCodes(dst, 0, c.width, kPack), c.codes);
        // The row is followed directly by guard bytes, so a kernel that rounds its width up to a
        // full group is caught here.
        EXPECT_TRUE(dst.GuardsIntact());
    }
}

// Six columns are fewer than the SSE2 group of 8, so the kernel has to pass on the complete row.
// Its output must then equal a direct call of the scalar kernel, and height -4 shows that
// bottom-up reading is passed on as well.
TEST(Yuy2ToRgb565Kernels, BelowOneGroupTheLeftoverKernelWritesEverything)
{
    CQZ_Scale engine;
    const int width = 6;
    for (int height : {4, -4}) {
        // Six output columns at factor 2 need 12 source pixels, or 24 bytes, and four output rows
        // need 8 source rows.
        SourceFrame src(width * 2 * 2, 2 * 4);
        src.FillNoise(7);
        GuardedFrame simd(width * 2, 4), scalar(width * 2, 4);
        Yuy2ToRgb565_Half_SSE2(engine, src.Data(), 0, simd.Data(), width, height, 0);
        Yuy2ToRgb565_Half(engine, src.Data(), 0, scalar.Data(), width, height, 0);
        EXPECT_EQ(FirstDifference(scalar.Bytes(), simd.Bytes()), "") << "height " << height;
    }
}

// Rows alternate between luma 200 (even rows) and 100: one field reads 200, the other
// 100, both together 150. Width 13: the group columns and the leftover columns of one row
// follow the field heights of different kernels below SSSE3.
TEST(Yuy2ToRgb565Kernels, QuarterHHalfVFieldHeightsDifferBetweenTiers)
{
    // Builds the 13 expected codes: the group columns by the formula, the rest up to 12 by the
    // table, and the odd column unwritten. With 0 group columns, as for the scalar kernel, the
    // group luma has no effect.
    const auto both = [](int groupColumns, int groupLuma, int leftoverLuma) {
        return Columns({{groupColumns, SimdGrey(groupLuma)}, {12 - groupColumns, TableGrey(leftoverLuma)}, {1, -1}});
    };
    // At 240 the SSE2 groups keep one field while the scalar leftovers average both, giving 200
    // beside 150; at 120 the roles swap. The SSSE3 kernel shares the scalar heights, so its rows
    // have the same luma from end to end. The MMX kernel covers all 12 columns in groups of 2 and
    // leaves the scalar kernel nothing to write.
    const struct {
        ScaleKernelFn kernel;
        int height;
        std::vector<int> codes;
    } kHeights[] = {
        {&Yuy2ToRgb565_QuarterHHalfV, 120, both(0, 0, 200)},
        {&Yuy2ToRgb565_QuarterHHalfV, 240, both(0, 0, 150)},
        {&Yuy2ToRgb565_QuarterHHalfV_MMX, 240, Columns({{12, SimdGrey(200)}, {1, -1}})},
        {&Yuy2ToRgb565_QuarterHHalfV_MMX, -288, Columns({{12, SimdGrey(100)}, {1, -1}})},
        {&Yuy2ToRgb565_QuarterHHalfV_MMX, 120, Columns({{12, SimdGrey(150)}, {1, -1}})},
        {&Yuy2ToRgb565_QuarterHHalfV_SSE2, 240, both(8, 200, 150)},
        {&Yuy2ToRgb565_QuarterHHalfV_SSE2, 120, both(8, 150, 200)},
        {&Yuy2ToRgb565_QuarterHHalfV_SSE3, -240, both(8, 100, 150)},
        {&Yuy2ToRgb565_QuarterHHalfV_SSE3, -120, both(8, 150, 100)},
        {&Yuy2ToRgb565_QuarterHHalfV_SSSE3, 240, both(8, 150, 150)},
        {&Yuy2ToRgb565_QuarterHHalfV_SSSE3, 288, both(8, 150, 150)},
        {&Yuy2ToRgb565_QuarterHHalfV_SSSE3, 120, both(8, 200, 200)},
        {&Yuy2ToRgb565_QuarterHHalfV_SSSE3, -144, both(8, 100, 100)},
    };
    CQZ_Scale engine;
    const int width = 13;
    for (const auto& c : kHeights) {
        SCOPED_TRACE(testing::Message() << KernelName(c.kernel) << " height " << c.height);
        const int rows = std::abs(c.height);
        // The vertical factor is 2, so the source has twice the output rows. Its even row count
        // makes the last row odd, and a negative height therefore keeps the field of luma 100.
        const std::vector<BYTE> src = GreyYuy2Rows(width * 4, AlternatingLuma(2 * rows, 200, 100));
        GuardedFrame dst(width * 2, rows);
        c.kernel(engine, src.data(), 0, dst.Data(), width, c.height, 0);
        for (int r : {0, rows - 1})
            EXPECT_EQ(RowPixelCodes(dst, r, width, kPack), c.codes) << "row " << r;
    }
}

// A 2 x 2 block of luma 19 over 20 folds to 20 in the groups (rounding average) and
// averages to 19 in the scalar leftover columns (truncating sum).
TEST(Yuy2ToRgb565Kernels, GroupsRoundTheRowFoldAndLeftoversTruncate)
{
    // Lumas 19 and 20 must have different codes in both conversions, or one half of the expected
    // row would prove nothing.
    ASSERT_NE(SimdGrey(20), SimdGrey(19));
    ASSERT_NE(TableGrey(20), TableGrey(19));
    CQZ_Scale engine;
    const int width = 13;
    // Both samples of a source row are equal, so the horizontal step changes nothing and only the
    // row fold shows. The groups compute (19 + 20 + 1) >> 1 = 20, the scalar columns 78 >> 2 = 19.
    const std::vector<BYTE> src = GreyYuy2Rows(width * 2, {19, 20});
    for (ScaleKernelFn kernel : {&Yuy2ToRgb565_Half_SSE2, &Yuy2ToRgb565_Half_SSE3, &Yuy2ToRgb565_Half_SSSE3}) {
        GuardedFrame dst(width * 2, 1);
        kernel(engine, src.data(), 0, dst.Data(), width, 1, 0);
        EXPECT_EQ(RowPixelCodes(dst, 0, width, kPack), Columns({{8, SimdGrey(20)}, {4, TableGrey(19)}, {1, -1}}))
            << KernelName(kernel);
    }
}

// Each new row is averaged with the result so far, so the four rows weigh 1/8, 1/8, 1/4 and 1/2 in
// reading order. The row of 255 gives about half of its value when read last and about an eighth
// when read first. Folding the rows in pairs would weigh them equally and fail here.
TEST(Yuy2ToRgb565Kernels, QuarterFoldWeighsTheLastRowReadMost)
{
    // Block rows 0, 0, 0, 255 from the top fold to 128; read from the bottom, to 32.
    CQZ_Scale engine;
    const std::vector<BYTE> src = GreyYuy2Rows(8 * 4, {0, 0, 0, 255});
    for (ScaleKernelFn kernel : {&Yuy2ToRgb565_Quarter_MMX, &Yuy2ToRgb565_Quarter_SSE2, &Yuy2ToRgb565_Quarter_SSE3,
                                 &Yuy2ToRgb565_Quarter_SSSE3})
        for (int height : {1, -1}) {
            // Eight columns are whole groups for all four kernels, so no scalar column with its
            // plain mean appears in the row.
            GuardedFrame dst(8 * 2, 1);
            kernel(engine, src.data(), 0, dst.Data(), 8, height, 0);
            EXPECT_EQ(RowPixelCodes(dst, 0, 8, kPack), std::vector<int>(8, SimdGrey(height > 0 ? 128 : 32)))
                << KernelName(kernel) << " height " << height;
        }
}

TEST(Yuy2ToRgb565Kernels, EighthModeMmxPreAveragesHalvesWithRounding)
{
    // Each 8-pixel half of a block holds luma 20, 20, 20, 20, 19, 19, 19, 19: the MMX
    // kernel's rounding pre-average gives 20, the 128-bit kernels' sum of eight 19.
    std::vector<BYTE> row;
    // Every run of 8 pixels is the same and matches the horizontal factor, so all output pixels
    // should be equal. The sum of one run is 156, and 156 >> 3 = 19, while averaging 20 with 19
    // first rounds up to 20.
    for (int half = 0; half < 8; ++half)
        for (int y : {20, 20, 20, 20, 19, 19, 19, 19})
            row.insert(row.end(), {BYTE(y), 128});
    std::vector<BYTE> src;
    for (int r = 0; r < 8; ++r)
        src.insert(src.end(), row.begin(), row.end());
    CQZ_Scale engine;
    // The 128-bit tiers are listed next to MMX to fix that the pre-average belongs to the MMX
    // kernel alone.
    const struct {
        ScaleKernelFn kernel;
        int luma;
    } kKernels[] = {
        {&Yuy2ToRgb565_Eighth_MMX, 20},
        {&Yuy2ToRgb565_Eighth_SSE2, 19},
        {&Yuy2ToRgb565_Eighth_SSE3, 19},
        {&Yuy2ToRgb565_Eighth_SSSE3, 19},
    };
    for (const auto& c : kKernels) {
        GuardedFrame dst(4 * 2, 1);
        c.kernel(engine, src.data(), 0, dst.Data(), 4, 1, 0);
        EXPECT_EQ(RowPixelCodes(dst, 0, 4, kPack), std::vector<int>(4, SimdGrey(c.luma))) << KernelName(c.kernel);
    }
}

// Pairs alternate between V 16 and V 240: each pixel takes the red of its own pair.
TEST(Yuy2ToRgb565Kernels, EveryPairConvertsWithItsOwnChroma)
{
    const int width = 16;
    std::vector<BYTE> src;
    // A YUY2 pair is stored as Y, U, Y, V, so the fourth byte is the V shared by two pixels. Luma
    // and U stay constant, which leaves V as the only source of a difference.
    for (int pair = 0; pair < width / 2; ++pair)
        src.insert(src.end(), {120, 128, 120, BYTE(pair % 2 ? 240 : 16)});
    std::vector<int> expected;
    // x / 2 is the pair index: columns 0 and 1 expect V 16, columns 2 and 3 V 240, and so on. A
    // kernel that spread one chroma sample over a wider group, or swapped pairs while unpacking,
    // would break this alternation.
    for (int x = 0; x < width; ++x)
        expected.push_back(PixelCode(kPack, SimdFormulaModel(120, 128, x / 2 % 2 ? 240 : 16)));
    // Columns 0 and 2 belong to neighbouring pairs; if their codes were equal, mixed-up chroma
    // would go unnoticed.
    ASSERT_NE(expected[0], expected[2]);
    CQZ_Scale engine;
    // The 1x1 kernels average no pixels, so each pair's V reaches the conversion unchanged.
    // Sixteen columns make four MMX groups or one 128-bit group, with no leftovers.
    for (ScaleKernelFn kernel : {&Yuy2ToRgb565_1x1_MMX, &Yuy2ToRgb565_1x1_SSE2, &Yuy2ToRgb565_1x1_SSE3}) {
        GuardedFrame dst(width * 2, 1);
        kernel(engine, src.data(), 0, dst.Data(), width, 1, 0);
        EXPECT_EQ(RowPixelCodes(dst, 0, width, kPack), expected) << KernelName(kernel);
    }
}

// These kernels compute the table conversion instead of the formula used by the other SIMD tiers,
// so the scalar point-sampling kernels are their reference and the bytes must agree exactly.
TEST(Yuy2ToRgb565Kernels, Ssse3PointSamplingKernelsWriteTheScalarBytes)
{
    EXPECT_EQ(CheckSsse3PointSamplingWritesTheScalarBytes(kCases), "");
}

} // namespace
