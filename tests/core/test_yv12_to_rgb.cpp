// The YV12-to-RGB kernels of every tier against the model: the layout's planes and pitches,
// the flip that writes from the last row up, odd sizes left unwritten, the Q13 form of the
// SIMD groups against the table conversion, the columns after the groups and the loop choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "kernels/yuv/Yv12ToRgb.h"
#include "support/Yv12Model.h"

namespace {

const KernelCaseTable kRgb24Cases("Yv12ToRgb24", kYv12Source, &kPackRgb24, {
    KERNEL_CASE(Yv12ToRgb24_1x1, 1, 1, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Yv12ToRgb24_1x1_MMX, 1, 1, SUM_AND_SHIFT, 0, 8, nullptr),
    KERNEL_CASE(Yv12ToRgb24_1x1_SSE2, 1, 1, SUM_AND_SHIFT, 0, 16, nullptr),
    KERNEL_CASE(Yv12ToRgb24_1x1_SSE3, 1, 1, SUM_AND_SHIFT, 0, 16, nullptr),
    KERNEL_CASE(Yv12ToRgb24_1x1_SSSE3, 1, 1, SUM_AND_SHIFT, 0, 16, nullptr),
});

const KernelCaseTable kRgb32Cases("Yv12ToRgb32", kYv12Source, &kPackRgb32, {
    KERNEL_CASE(Yv12ToRgb32_1x1, 1, 1, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Yv12ToRgb32_1x1_SSSE3, 1, 1, SUM_AND_SHIFT, 0, 0, nullptr),
});

const KernelCaseTable kRgb565Cases("Yv12ToRgb565", kYv12Source, &kPackRgb565, {
    KERNEL_CASE(Yv12ToRgb565_1x1, 1, 1, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Yv12ToRgb565_1x1_SSSE3, 1, 1, SUM_AND_SHIFT, 0, 0, nullptr),
});

const KernelCaseTable* const kTables[] = {&kRgb24Cases, &kRgb32Cases, &kRgb565Cases};

const CQZ_Scale& kEngine = Yv12Engine();

TEST(Yv12ToRgbKernels, EveryKernelMatchesTheModelOverWidthsHeightsAndPlacements)
{
    const Sweep sweep = {WidthRange(0, 33), {4, 5, 7, 1, 2, 0, -4, -5, -7, -2}, Yv12Placements()};
    for (const KernelCaseTable* table : kTables)
        for (const KernelCase& c : table->Cases())
            ASSERT_EQ(CheckSweep(*table, c, sweep), "");
}

// Each value the SIMD kernels test for their aligned loop moved off 16 bytes alone: the
// same bytes, and no aligned access faults.
TEST(Yv12ToRgbKernels, LoopChoiceGivesTheSameBytesWithEachValueOff16Alone)
{
    const std::vector<Placement>& placements = Yv12Placements();
    ASSERT_TRUE(KernelRun(kRgb24Cases, kRgb24Cases.Cases()[2], 64, 4, kAllAligned).AllFourAligned());
    for (const KernelCase& c : kRgb24Cases.Cases())
        for (const Placement& placement : placements)
            for (int height : {4, -4, 7})
                for (int width : {64, 48, 17})
                    ASSERT_EQ(KernelRun(kRgb24Cases, c, width, height, placement).Check(), "");
}

// Expected pixels of a uniform frame in the table's destination format.
std::vector<BYTE> UniformPixels(const KernelCaseTable& table, int pixels, int blue, int green, int red)
{
    std::vector<BYTE> one(table.DstBytesPerPixel());
    table.Packer()->store(one.data(), blue, green, red);
    std::vector<BYTE> all;
    for (int i = 0; i < pixels; ++i)
        all.insert(all.end(), one.begin(), one.end());
    return all;
}

TEST(Yv12ToRgbKernels, EveryKernelReadsAWiderPitchAndFindsTheChromaPlanesAfterIt)
{
    // 320 pixels in rows of 384 bytes: the V plane at 384 x H, the U plane 192 x H/2 on.
    const Placement wide = {"rows of 384 bytes", 0, {PITCH_PADDED, 64}, 0, {PITCH_PACKED, 0}};
    for (const KernelCaseTable* table : kTables)
        for (const KernelCase& c : table->Cases())
            for (int height : {6, -6, 5}) {
                ASSERT_EQ(KernelRun(*table, c, 320, height, wide).Check(), "");

                const int rows = std::abs(height);
                Yv12Source src(320, rows, 384);
                src.FillNoise(3);
                src.Fill(81, 90, 240); // the padding of every row stays noise
                ASSERT_EQ(src.V(0), src.Data() + 384 * rows);
                ASSERT_EQ(src.U(0), src.Data() + 384 * rows + 192 * (rows / 2));
                GuardedFrame dst(320 * table->DstBytesPerPixel(), rows);
                c.kernel(kEngine, src.Data(), 384, dst.Data(), 320, height, 0);
                const std::vector<BYTE> row = UniformPixels(*table, 320, 0, 0, c.group ? 253 : 254);
                for (int r = height < 0 ? 1 : 0, written = 0; written < 4; ++r, ++written)
                    ASSERT_EQ(std::vector<BYTE>(dst.Row(r), dst.Row(r) + row.size()), row) << c.name << " row " << r;
            }
}

struct ValueCase {
    int y, u, v;
    int table[3]; // blue, green, red
    int simd[3];
};

TEST(Yv12ToRgbKernels, TelltaleValuesInTheTableConversionAndTheQ13Form)
{
    const ValueCase kValues[] = {
        {16, 128, 128, {0, 0, 0}, {0, 0, 0}},
        {235, 128, 128, {254, 254, 254}, {254, 254, 254}},
        {255, 128, 128, {254, 254, 254}, {255, 255, 255}},
        {81, 90, 240, {0, 0, 254}, {0, 0, 253}},
    };
    const int width = 32; // whole groups in every SIMD tier
    for (const KernelCaseTable* table : kTables)
        for (const KernelCase& c : table->Cases())
            for (const ValueCase& value : kValues) {
                Yv12Source src(width, 2, width);
                src.Fill(value.y, value.u, value.v);
                GuardedFrame dst(width * table->DstBytesPerPixel(), 2);
                c.kernel(kEngine, src.Data(), 0, dst.Data(), width, 2, 0);
                const int* rgb = c.group ? value.simd : value.table;
                EXPECT_EQ(FirstDifference(UniformPixels(*table, 2 * width, rgb[0], rgb[1], rgb[2]), dst.Pixels()), "")
                    << c.name << " Y " << value.y << " U " << value.u << " V " << value.v;
            }
}

bool InStudioRange(int y, int u, int v)
{
    return y >= 16 && y <= 235 && u >= 16 && u <= 240 && v >= 16 && v <= 240;
}

enum { EVERY_YV_WIDTH = 512, EVERY_YV_ROWS = 128 };

// Every Y and V beside one U: V along the chroma columns, Y along the 2 x 2 blocks of the
// chroma rows.
void FillEveryYAndV(Yv12Source& src, int u)
{
    for (int r = 0; r < EVERY_YV_ROWS; ++r)
        for (int x = 0; x < EVERY_YV_WIDTH; ++x)
            src.Luma(r)[x] = static_cast<BYTE>(4 * (r / 2) + 2 * (r % 2) + x % 2);
    for (int r = 0; r < EVERY_YV_ROWS / 2; ++r)
        for (int x = 0; x < EVERY_YV_WIDTH / 2; ++x) {
            src.U(r)[x] = static_cast<BYTE>(u);
            src.V(r)[x] = static_cast<BYTE>(x);
        }
}

// Every Y, U and V through the kernels: each U in turn.
TEST(Yv12ToRgbKernels, Q13FormLiesUpToThreeBelowTheTableInTheStudioRangeAndWithin30OutsideIt)
{
    const int width = EVERY_YV_WIDTH, rows = EVERY_YV_ROWS;
    int largestOutside = 0;
    for (int u = 0; u < 256; ++u) {
        Yv12Source src(width, rows, width);
        FillEveryYAndV(src, u);
        GuardedFrame table(width * 3, rows);
        Yv12ToRgb24_1x1(kEngine, src.Data(), 0, table.Data(), width, rows, 0);
        for (const KernelCase& c : kRgb24Cases.Cases()) {
            if (c.group == 0)
                continue;
            GuardedFrame simd(width * 3, rows);
            c.kernel(kEngine, src.Data(), 0, simd.Data(), width, rows, 0);
            for (int r = 0; r < rows; ++r)
                for (int x = 0; x < width; ++x) {
                    const int y = src.Luma(r)[x], v = x / 2;
                    for (int channel = 0; channel < 3; ++channel) {
                        const int below = table.Row(r)[3 * x + channel] - simd.Row(r)[3 * x + channel];
                        if (InStudioRange(y, u, v)) {
                            ASSERT_TRUE(below >= 0 && below <= 3) << c.name << " Y " << y << " U " << u << " V " << v
                                                                  << " channel " << channel << ": " << below;
                        } else {
                            ASSERT_LE(std::abs(below), 30)
                                << c.name << " Y " << y << " U " << u << " V " << v << " channel " << channel;
                            largestOutside = std::max(largestOutside, std::abs(below));
                        }
                    }
                }
        }
    }
    EXPECT_GT(largestOutside, 3) << "outside the studio range the table clamps and the Q13 form does not";
}

struct LeftoverCase {
    ScaleKernelFn kernel;
    int width;
    int simdColumns;
    int tableColumns; // the rest stays unwritten
};

// Y 255 on grey chroma: 255 in the Q13 groups, 254 by the table conversion.
TEST(Yv12ToRgbKernels, ColumnsAfterTheGroupsGoToTheTableConversionAndAnOddLastColumnStaysUnwritten)
{
    const LeftoverCase kLeftovers[] = {
        {&Yv12ToRgb24_1x1_SSE2, 20, 16, 4}, {&Yv12ToRgb24_1x1_SSE2, 12, 0, 12}, {&Yv12ToRgb24_1x1_SSE2, 21, 16, 4},
        {&Yv12ToRgb24_1x1_SSE3, 33, 32, 0}, {&Yv12ToRgb24_1x1_SSSE3, 21, 16, 4}, {&Yv12ToRgb24_1x1_SSSE3, 33, 32, 0},
        {&Yv12ToRgb24_1x1_MMX, 13, 8, 4},   {&Yv12ToRgb24_1x1_MMX, 7, 0, 6},     {&Yv12ToRgb24_1x1, 5, 0, 4},
    };
    for (const LeftoverCase& c : kLeftovers) {
        SCOPED_TRACE(testing::Message() << kRgb24Cases.Find(c.kernel).name << " width " << c.width);
        // Sized to the layout: the odd column would read past the last chroma sample.
        Yv12Source src(c.width, 2, c.width);
        src.Fill(255, 128, 128);
        GuardedFrame dst(3 * c.width, 2);
        c.kernel(kEngine, src.Data(), 0, dst.Data(), c.width, 2, 0);
        for (int r = 0; r < 2; ++r)
            for (int x = 0; x < c.width; ++x) {
                const int expected = x < c.simdColumns ? 255 : x < c.simdColumns + c.tableColumns ? 254 : GuardedFrame::kGuard;
                for (int channel = 0; channel < 3; ++channel)
                    ASSERT_EQ(dst.Row(r)[3 * x + channel], expected) << "row " << r << " column " << x;
            }
        EXPECT_TRUE(dst.GuardsIntact());
    }
}

TEST(Yv12ToRgbKernels, FlipWritesFromTheLastRowUpAndAnOddHeightLeavesOneRowUnwritten)
{
    // Luma row r holds 40 + 40 r; chroma row 0 has V 240, chroma row 1 V 16.
    for (const KernelCaseTable* table : kTables)
        for (const KernelCase& c : table->Cases())
            for (int height : {4, -4, 5, -5}) {
                SCOPED_TRACE(testing::Message() << c.name << " height " << height);
                const int rows = std::abs(height), width = 16, rowBytes = width * table->DstBytesPerPixel();
                Yv12Source src(width, rows, width);
                src.Fill(0, 128, 240);
                for (int r = 0; r < rows; ++r)
                    std::fill(src.Luma(r), src.Luma(r) + width, static_cast<BYTE>(40 + 40 * r));
                std::fill(src.V(1), src.V(1) + width / 2, BYTE(16));
                GuardedFrame dst(rowBytes, rows);
                c.kernel(kEngine, src.Data(), 0, dst.Data(), width, height, 0);
                for (int y = 0; y < 4; ++y) {
                    int blue, green, red;
                    if (c.group)
                        Q13FormModel(40 + 40 * y, 128, y < 2 ? 240 : 16, blue, green, red);
                    else
                        TableConversionYv12Model(40 + 40 * y, 128, y < 2 ? 240 : 16, blue, green, red);
                    const int row = height < 0 ? rows - 1 - y : y;
                    EXPECT_EQ(std::vector<BYTE>(dst.Row(row), dst.Row(row) + rowBytes),
                              UniformPixels(*table, width, blue, green, red))
                        << "source row " << y;
                }
                if (rows == 5) {
                    const int untouched = height < 0 ? 0 : 4;
                    EXPECT_EQ(std::vector<BYTE>(dst.Row(untouched), dst.Row(untouched) + rowBytes),
                              std::vector<BYTE>(rowBytes, GuardedFrame::kGuard));
                }
            }
}

// The sweeps over which a faster kernel writes its reference's bytes: every width from 0
// to 33 and every placement, wide frames and rows, and rows wider than the picture.
std::string CheckSameBytesOverTheSweeps(const KernelCaseTable& table, const KernelCase& kernel,
                                        ScaleKernelFn reference)
{
    const Placement wide = {"rows of 384 bytes", 0, {PITCH_PADDED, 64}, 0, {PITCH_PADDED, 0}};
    const Sweep sweeps[] = {
        {WidthRange(0, 33), {4, 5, 7, 1, 2, 0, -4, -5, -7, -2}, Yv12Placements()},
        {{64, 48, 17, 320, 1921}, {4, -4, 7, 6, -6}, Yv12Placements()},
        {{320}, {6, -6, 5}, {wide}},
    };
    for (const Sweep& sweep : sweeps) {
        const std::string difference = CheckSameBytesAs(table, kernel, reference, sweep);
        if (!difference.empty())
            return difference;
    }
    return std::string();
}

// Every Y, U and V through both kernels: each U in turn.
std::string CheckSameBytesForEveryYUAndV(ScaleKernelFn reference, ScaleKernelFn kernel, int bytesPerPixel)
{
    const int width = EVERY_YV_WIDTH, rows = EVERY_YV_ROWS;
    for (int u = 0; u < 256; ++u) {
        Yv12Source src(width, rows, width);
        FillEveryYAndV(src, u);
        GuardedFrame expected(width * bytesPerPixel, rows), actual(width * bytesPerPixel, rows);
        reference(kEngine, src.Data(), 0, expected.Data(), width, rows, 0);
        kernel(kEngine, src.Data(), 0, actual.Data(), width, rows, 0);
        const std::string difference = FirstDifference(expected.Bytes(), actual.Bytes());
        if (!difference.empty())
            return std::string(KernelName(kernel)) + " at U " + std::to_string(u) + ": " + difference;
    }
    return std::string();
}

// The SSSE3 kernel interleaves by PSHUFB and forms its Q13 operands by PMADDUBSW; it writes
// the SSE3 kernel's bytes, the table-converted pairs and the bytes left alone included.
TEST(Yv12ToRgbKernels, Ssse3KernelWritesTheSse3BytesAtEveryWidthHeightAndPlacement)
{
    EXPECT_EQ(CheckSameBytesOverTheSweeps(kRgb24Cases, kRgb24Cases.Find("Yv12ToRgb24_1x1_SSSE3"),
                                          &Yv12ToRgb24_1x1_SSE3),
              "");
}

TEST(Yv12ToRgbKernels, Ssse3KernelWritesTheSse3BytesForEveryYUAndV)
{
    EXPECT_EQ(CheckSameBytesForEveryYUAndV(&Yv12ToRgb24_1x1_SSE3, &Yv12ToRgb24_1x1_SSSE3, 3), "");
}

// The SSSE3 RGB32 and RGB565 kernels convert sixteen pixels at a time by the exact table
// arithmetic and the pairs after them by the tables: the scalar kernels' bytes, the odd
// last column and the rows left alone included, for every Y, U and V.
TEST(Yv12ToRgbKernels, Ssse3TableKernelsWriteTheScalarBytes)
{
    const struct {
        const KernelCaseTable& table;
        const char* name;
        ScaleKernelFn scalar;
    } kernels[] = {
        {kRgb32Cases, "Yv12ToRgb32_1x1_SSSE3", &Yv12ToRgb32_1x1},
        {kRgb565Cases, "Yv12ToRgb565_1x1_SSSE3", &Yv12ToRgb565_1x1},
    };
    for (const auto& k : kernels) {
        const KernelCase& ssse3 = k.table.Find(k.name);
        EXPECT_EQ(CheckSameBytesOverTheSweeps(k.table, ssse3, k.scalar), "");
        EXPECT_EQ(CheckSameBytesForEveryYUAndV(k.scalar, ssse3.kernel, k.table.DstBytesPerPixel()), "");
    }
}

} // namespace
