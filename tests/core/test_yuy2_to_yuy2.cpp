// YUY2-to-YUY2 kernels against reference arithmetic: row copy, point sampling, box averaging
// in every tier (group columns with rounding cascades, leftovers with truncating sums), field
// heights, flips, alignments and pitches, and the nearest-neighbour kernel over index tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/CQZ_Scale.h"
#include "kernels/yuv/Yuy2ToYuy2.h"
#include "support/CpuOverride.h"
#include "support/KernelHarness.h"
#include "support/YuvModel.h"

namespace {

// ---- Box averaging ----

const KernelCaseTable kCases("Yuy2ToYuy2", kYuy2Source, 2, {
    POINT_SAMPLE_CASES(Yuy2ToYuy2),
    KERNEL_CASE(Yuy2ToYuy2_Half, 2, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Yuy2ToYuy2_Quarter, 4, 4, SUM_AND_SHIFT, 4, 0, nullptr),
    KERNEL_CASE(Yuy2ToYuy2_HalfH, 2, 1, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Yuy2ToYuy2_QuarterHHalfV, 4, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Yuy2ToYuy2_HalfV, 1, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Yuy2ToYuy2_Eighth, 8, 8, SUM_AND_SHIFT, 8, 0, nullptr),
    KERNEL_CASE(Yuy2ToYuy2_EighthHQuarterV, 8, 4, SUM_AND_SHIFT, 4, 0, nullptr),
    KERNEL_CASE(Yuy2ToYuy2_Half_MMX, 2, 2, ROUNDING_CASCADE, 2, 4, "Yuy2ToYuy2_Half"),
    KERNEL_CASE(Yuy2ToYuy2_Quarter_MMX, 4, 4, ROUNDING_CASCADE, 4, 2, "Yuy2ToYuy2_Quarter"),
    KERNEL_CASE(Yuy2ToYuy2_HalfH_MMX, 2, 1, ROUNDING_CASCADE, 0, 4, "Yuy2ToYuy2_HalfH"),
    KERNEL_CASE(Yuy2ToYuy2_QuarterHHalfV_MMX, 4, 2, ROUNDING_CASCADE, 2, 2, "Yuy2ToYuy2_QuarterHHalfV"),
    KERNEL_CASE(Yuy2ToYuy2_HalfV_MMX, 1, 2, ROUNDING_CASCADE, 2, 4, "Yuy2ToYuy2_HalfV"),
    KERNEL_CASE(Yuy2ToYuy2_Eighth_MMX, 8, 8, ROUNDING_CASCADE_PAIRED_HALVES, 8, 2, "Yuy2ToYuy2_Eighth"),
    KERNEL_CASE(Yuy2ToYuy2_EighthHQuarterV_MMX, 8, 4, ROUNDING_CASCADE_PAIRED_HALVES, 4, 2,
                "Yuy2ToYuy2_EighthHQuarterV"),
    KERNEL_CASE(Yuy2ToYuy2_HalfV_SSE2, 1, 2, ROUNDING_CASCADE, 2, 16, "Yuy2ToYuy2_HalfV_MMX"),
    YUY2_WIDE_TIER_CASES(Yuy2ToYuy2, SSE2),
    KERNEL_CASE(Yuy2ToYuy2_HalfV_SSE3, 1, 2, ROUNDING_CASCADE, 2, 16, "Yuy2ToYuy2_HalfV_MMX"),
    YUY2_WIDE_TIER_CASES(Yuy2ToYuy2, SSE3),
    YUY2_WIDE_TIER_CASES(Yuy2ToYuy2, SSSE3),
});

bool Averages(const KernelCase& k)
{
    return k.arithmetic != POINT_SAMPLE;
}

TEST(Yuy2ToYuy2Average, EveryTierMatchesItsArithmeticAtEveryWidthAndFlip)
{
    for (const KernelCase& k : kCases.Cases()) {
        if (!Averages(k))
            continue;
        const Sweep sweep = {WidthRange(0, k.group > 0 ? 2 * k.group + 1 : 9), {1, -1, 3, -2}, {kPacked}};
        ASSERT_EQ(CheckSweep(kCases, k, sweep), "");
    }
}

TEST(Yuy2ToYuy2Average, AlignedAndUnalignedPathsGiveTheSameBytes)
{
    for (const KernelCase& k : kCases.Cases()) {
        if (!Averages(k))
            continue;
        ASSERT_TRUE(KernelRun(kCases, k, 2, -3, kAllAligned).AllFourAligned())
            << "the aligned placement must give the kernel an aligned path";
        const Sweep sweep = {{k.group > 0 ? k.group : 2, 2 * kCases.ChainGroups(k) + 3}, {2, -3}, kPlacements};
        ASSERT_EQ(CheckSweep(kCases, k, sweep), "");
    }
}

TEST(Yuy2ToYuy2Average, FieldHeightsAverageOneFieldInEveryTier)
{
    for (const KernelCase& k : kCases.Cases()) {
        if (!Averages(k) || k.vf == 1)
            continue;
        const int fieldA = 480 / k.vf;
        const int fieldB = 576 / k.vf;
        const Sweep sweep = {{k.group + 3, 2 * kCases.ChainGroups(k) + 7},
                             {fieldA, -fieldB, fieldA + 1, -(fieldB - 1)},
                             {kAllAligned}};
        ASSERT_EQ(CheckSweep(kCases, k, sweep), "");
    }
}

// One source row per block (HalfH, and field heights with vf 2): no rounding, so every tier
// gives the scalar kernel's bytes.
TEST(Yuy2ToYuy2Average, OneRowPerBlockGivesTheScalarBytesInEveryTier)
{
    for (const KernelCase& k : kCases.Cases()) {
        if (k.group == 0 || k.vf > 2)
            continue;
        const int width = 2 * kCases.ChainGroups(k) + 5;
        for (int height : {k.vf == 1 ? 7 : 240, k.vf == 1 ? -7 : -288}) {
            const KernelRun run(kCases, k, width, height, kPacked);
            ASSERT_EQ(FirstDifference(run.Run(kCases.ScalarAverageOf(k).kernel), run.Run()), "") << run.Describe();
        }
    }
}

const KernelCase* FindCase(const std::string& name)
{
    for (const KernelCase& k : kCases.Cases()) {
        if (name == k.name)
            return &k;
    }
    return nullptr;
}

TEST(Yuy2ToYuy2Average, Sse2Sse3AndSsse3GiveIdenticalBytes)
{
    const int width = 37;
    const int height = -5;
    for (const KernelCase& sse2 : kCases.Cases()) {
        const std::string name = sse2.name;
        const size_t suffix = name.rfind("_SSE2");
        if (suffix == std::string::npos)
            continue;
        const std::string mode = name.substr(0, suffix);
        // Every tier reads a source of eighth-mode rows, so all of them see the same bytes.
        SourceFrame src(2 * 8 * width, 8 * 5, 0, 1);
        src.FillNoise(99);
        const CQZ_Scale engine;
        std::vector<BYTE> first;
        for (const char* tier : {"_SSE2", "_SSE3", "_SSSE3"}) {
            const KernelCase* k = FindCase(mode + tier);
            if (!k)
                continue;
            GuardedFrame dst(2 * width, 5);
            k->kernel(engine, src.Data(), 2 * 8 * width, dst.Data(), width, height, 0);
            if (first.empty())
                first = dst.Bytes();
            EXPECT_EQ(FirstDifference(first, dst.Bytes()), "") << k->name;
        }
    }
}

// Sources whose every byte is the same for each block row (in reading order), or the same
// in every row: luma 0 for pixels 0-3 and 1 for pixels 4-7 of each run of eight, chroma 0
// for pairs 0-1 and 1 for pairs 2-3 of each run of four.
enum BlockPattern { ROWS_OF_ONE_VALUE, LOW_AND_HIGH_HALVES };

BYTE HalvesByte(int b)
{
    return static_cast<BYTE>((b & 1) ? (b / 4) % 4 >= 2 : (b / 2) % 8 >= 4);
}

struct TierCase {
    const char* what;
    ScaleMode mode;
    int hf, vf;
    int height;
    int width;
    BlockPattern pattern;
    BYTE rowValues[8]; // block rows in reading order
    int scalar, mmx, sse; // every destination byte in each tier; sse covers SSE2, SSE3 and SSSE3
};

const TierCase kTierCases[] = {
    {"quarter cascade", SCALE_QUARTER, 4, 4, 2, 16, ROWS_OF_ONE_VALUE, {0, 0, 0, 255}, 63, 128, 128},
    {"quarter cascade flipped", SCALE_QUARTER, 4, 4, -2, 16, ROWS_OF_ONE_VALUE, {0, 0, 0, 255}, 63, 128, 128},
    {"half frame", SCALE_HALF, 2, 2, 241, 16, ROWS_OF_ONE_VALUE, {10, 201}, 105, 106, 106},
    {"half field", SCALE_HALF, 2, 2, 240, 22, ROWS_OF_ONE_VALUE, {10, 201}, 10, 10, 10},
    {"half field flipped", SCALE_HALF, 2, 2, -288, 22, ROWS_OF_ONE_VALUE, {10, 201}, 10, 10, 10},
    {"half frame below field", SCALE_HALF, 2, 2, -239, 16, ROWS_OF_ONE_VALUE, {10, 201}, 105, 106, 106},
    {"quarter-h half-v field", SCALE_QUARTER_H_HALF_V, 4, 2, 288, 22, ROWS_OF_ONE_VALUE, {10, 201}, 10, 10, 10},
    {"quarter-h half-v at 120", SCALE_QUARTER_H_HALF_V, 4, 2, -120, 16, ROWS_OF_ONE_VALUE, {10, 201}, 105, 106,
     106},
    {"half-v field", SCALE_HALF_V, 1, 2, 240, 22, ROWS_OF_ONE_VALUE, {10, 201}, 10, 10, 10},
    {"half-v frame", SCALE_HALF_V, 1, 2, 287, 16, ROWS_OF_ONE_VALUE, {10, 201}, 105, 106, 106},
    {"eighth cascade", SCALE_EIGHTH, 8, 8, 3, 16, ROWS_OF_ONE_VALUE, {0, 0, 0, 0, 0, 0, 0, 255}, 31, 128, 128},
    {"eighth field", SCALE_EIGHTH, 8, 8, 60, 16, ROWS_OF_ONE_VALUE, {0, 99, 0, 99, 0, 99, 255, 99}, 63, 128,
     128},
    {"eighth halves", SCALE_EIGHTH, 8, 8, -5, 16, LOW_AND_HIGH_HALVES, {}, 0, 1, 0},
    {"eighth-h quarter-v cascade", SCALE_EIGHTH_H_QUARTER_V, 8, 4, 7, 16, ROWS_OF_ONE_VALUE, {0, 0, 0, 255}, 63,
     128, 128},
    {"eighth-h quarter-v field halves", SCALE_EIGHTH_H_QUARTER_V, 8, 4, -144, 16, LOW_AND_HIGH_HALVES, {}, 0, 1,
     0},
};

void FillBlockPattern(SourceFrame& src, const TierCase& c, int sourceRows)
{
    for (int row = 0; row < sourceRows; ++row) {
        const int readIndex = c.height < 0 ? sourceRows - 1 - row : row;
        for (int b = 0; b < 2 * c.hf * c.width; ++b)
            src.Row(row)[b] = c.pattern == LOW_AND_HIGH_HALVES ? HalvesByte(b) : c.rowValues[readIndex % c.vf];
    }
}

int ExpectedForTier(const TierCase& c, CpuTier tier)
{
    return tier == CPU_TIER_SCALAR ? c.scalar : tier == CPU_TIER_MMX ? c.mmx : c.sse;
}

// Each tier's cell: truncating sums in the scalar kernels, rounding row cascades in the SIMD
// ones, one field at the field heights, paired halves only in the MMX kernels with hf 8.
TEST(Yuy2ToYuy2Average, BlockValuesOfEveryTierCell)
{
    for (const TierCase& c : kTierCases) {
        const int rows = std::abs(c.height);
        SourceFrame src(2 * c.hf * c.width, c.vf * rows);
        FillBlockPattern(src, c, c.vf * rows);
        for (const TierProcessor& processor : kTierProcessors) {
            std::unique_ptr<CQZ_Scale> engine = MakeEngine(processor.leaf);
            GuardedFrame dst(2 * c.width, rows);
            std::vector<BYTE> expected = dst.Bytes();
            for (int y = 0; y < rows; ++y)
                for (int b = 0; b < 2 * c.width; ++b)
                    expected[dst.Offset(y, b)] = static_cast<BYTE>(ExpectedForTier(c, processor.tier));
            engine->RunKernel(FILTER_AVERAGE, PF_YUY2, PF_YUY2, c.mode, src.Data(), 0, dst.Data(), c.width,
                              c.height, 0);
            ASSERT_EQ(FirstDifference(expected, dst.Bytes()), "") << c.what << " on " << processor.name;
        }
    }
}

TEST(Yuy2ToYuy2Average, BelowOneGroupTheScalarKernelWritesEveryPair)
{
    const int width = 6;
    SourceFrame src(2 * 2 * width, 2 * 3);
    src.FillNoise(5);
    CQZ_Scale engine;
    GuardedFrame simd(2 * width, 3);
    GuardedFrame scalar(2 * width, 3);
    Yuy2ToYuy2_Half_SSE2(engine, src.Data(), 0, simd.Data(), width, 3, 0);
    Yuy2ToYuy2_Half(engine, src.Data(), 0, scalar.Data(), width, 3, 0);
    EXPECT_EQ(FirstDifference(scalar.Bytes(), simd.Bytes()), "");
}

// ---- Row copy and point sampling ----

TEST(Yuy2ToYuy2Drop, EveryKernelTakesTheFirstRowReadOfEachBlock)
{
    const Sweep sweep = {WidthRange(0, 9), {1, -1, 2, -3, 0}, {kPacked, kUnalignedPitches, kNegativePitches}};
    for (const KernelCase& k : kCases.Cases()) {
        if (Averages(k))
            continue;
        ASSERT_EQ(CheckSweep(kCases, k, sweep), "");
    }
}

TEST(Yuy2ToYuy2Drop, FlippedBlocksGiveTheirBottomRow)
{
    SourceFrame src(8, 2);
    const BYTE top[8] = {10, 11, 12, 13, 14, 15, 16, 17};
    const BYTE bottom[8] = {20, 21, 22, 23, 24, 25, 26, 27};
    for (int b = 0; b < 8; ++b) {
        src.Row(0)[b] = top[b];
        src.Row(1)[b] = bottom[b];
    }
    CQZ_Scale engine;
    BYTE dst[4] = {};
    Yuy2ToYuy2_Half_Drop(engine, src.Data(), 0, dst, 2, 1, 0);
    EXPECT_EQ(std::vector<BYTE>(dst, dst + 4), (std::vector<BYTE>{10, 11, 14, 13}));
    Yuy2ToYuy2_Half_Drop(engine, src.Data(), 0, dst, 2, -1, 0);
    EXPECT_EQ(std::vector<BYTE>(dst, dst + 4), (std::vector<BYTE>{20, 21, 24, 23}));
}

// Both filters and both source rows of the SCALE_1X1 cells copy whole pairs on every processor.
TEST(Yuy2ToYuy2Copy, EveryOneToOneCellCopiesWholePairs)
{
    const int width = 7;
    const int rows = 3;
    SourceFrame src(2 * width, rows);
    src.FillNoise(3);
    for (const TierProcessor& processor : kTierProcessors) {
        std::unique_ptr<CQZ_Scale> engine = MakeEngine(processor.leaf);
        for (ScaleFilter filter : {FILTER_DROP, FILTER_AVERAGE})
            for (PixelFormat format : {PF_YUY2, PF_RGB555}) {
                GuardedFrame dst(2 * width, rows);
                engine->RunKernel(filter, format, PF_YUY2, SCALE_1X1, src.Data(), 0, dst.Data(), width, -rows, 0);
                std::vector<BYTE> expected = dst.Bytes();
                for (int y = 0; y < rows; ++y)
                    for (int b = 0; b < 2 * (width - 1); ++b)
                        expected[dst.Offset(y, b)] = src.Row(rows - 1 - y)[b];
                EXPECT_EQ(FirstDifference(expected, dst.Bytes()), "") << processor.name << " filter " << filter;
            }
    }
}

// ---- Nearest neighbour at any ratio ----

// The V of the source pair, or for the lone pixel of an odd row the V of the pair before it.
int ExpectedV(const BYTE* row, int c, int srcWidth)
{
    if (srcWidth == 1)
        return 128;
    const int pair = (c & ~1) / 2;
    const int lastWholePair = srcWidth / 2 - 1;
    return row[4 * (pair > lastWholePair ? lastWholePair : pair) + 3];
}

// Y of the mapped source pixel for every destination pixel; U and V of each whole
// destination pair from the source pair of its first pixel.
void ModelNearestYuy2(const AnyRatioCase&, const AnyRatioArgs& args)
{
    const CQZ_Scale& engine = args.engine;
    for (int y = 0; y < engine.m_dstHeight; ++y) {
        const int r = engine.m_rowIndex[y];
        const BYTE* row = args.src + static_cast<ptrdiff_t>(args.srcPitch) * (args.flip ? engine.m_srcHeight - 1 - r : r);
        BYTE* out = args.dst + static_cast<ptrdiff_t>(args.dstPitch) * y;
        for (int x = 0; x < engine.m_dstWidth; ++x) {
            const int c = engine.m_colIndex[x];
            out[2 * x] = row[2 * c];
            if (x % 2 == 0 && x + 1 < engine.m_dstWidth) {
                out[2 * x + 1] = row[4 * (c / 2) + 1];
                out[2 * x + 3] = static_cast<BYTE>(ExpectedV(row, c, engine.m_srcWidth));
            }
        }
    }
}

const AnyRatioCaseTable kNearestCases("Yuy2ToYuy2 nearest", {
    {"Yuy2ToYuy2_Any_Drop", &Yuy2ToYuy2_Any_Drop, 2, nullptr, false, &ModelNearestYuy2},
});

TEST(Yuy2ToYuy2Nearest, MatchesTheIndexTablesOverGeometriesFlipsAndPitches)
{
    const Geometry geometries[] = {
        {10, 2, 12, 3}, {8, 6, 3, 2}, {5, 4, 10, 7}, {1, 1, 4, 2}, {7, 3, 5, 5}, {720, 4, 640, 3},
    };
    for (const Geometry& g : geometries)
        for (bool flip : {false, true})
            for (const Placement& placement : {kPacked, kUnalignedPitches, kNegativePitches})
                ASSERT_EQ(CheckAnyRatio(kNearestCases.Cases()[0], g, flip, placement), "");
}

// Enlarged heights repeat source rows in runs of uneven length between rows that change;
// odd widths leave the last V byte alone, which a copied row must leave alone too.
TEST(Yuy2ToYuy2Nearest, RowsRepeatingTheSourceRowAboveMatchTheTablesAndChangingRowsAreFresh)
{
    const Geometry geometries[] = {
        {6, 3, 6, 9}, {6, 3, 8, 4}, {5, 4, 7, 9}, {9, 5, 7, 13}, {4, 2, 3, 7}, {8, 9, 6, 4}, {1920, 3, 2560, 4},
    };
    const Placement padded = {"padded 9 and 6", 0, {PITCH_PADDED, 9}, 0, {PITCH_PADDED, 6}};
    for (const Geometry& g : geometries)
        for (bool flip : {false, true})
            for (const Placement& placement : {kPacked, padded})
                ASSERT_EQ(CheckAnyRatio(kNearestCases.Cases()[0], g, flip, placement), "");
}

// A row copied from the one above keeps its own last V byte of an odd width.
TEST(Yuy2ToYuy2Nearest, RepeatedRowsOfAnOddWidthKeepTheirOwnLastByte)
{
    CQZ_Scale engine;
    ASSERT_TRUE(engine.PrepareResampleTables(4, 2, 5, 4));
    ASSERT_EQ(engine.m_rowIndex[0], engine.m_rowIndex[1]);
    SourceFrame src(8, 2);
    src.FillNoise(5);
    std::vector<BYTE> dst(4 * 10);
    for (int y = 0; y < 4; ++y)
        std::fill(dst.begin() + 10 * y, dst.begin() + 10 * (y + 1), static_cast<BYTE>(200 + y));
    Yuy2ToYuy2_Any_Drop(engine, src.Data(), 0, dst.data(), 5, 2, 0);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(dst[10 * y + 9], 200 + y) << "row " << y;
}

TEST(Yuy2ToYuy2Nearest, ChromaComesFromThePairOfTheFirstPixel)
{
    CQZ_Scale engine;
    ASSERT_TRUE(engine.PrepareResampleTables(10, 1, 12, 1));
    ASSERT_EQ(engine.m_colIndex[4], 3);
    ASSERT_EQ(engine.m_colIndex[5], 4);
    SourceFrame src(20, 1);
    for (int b = 0; b < 20; ++b)
        src.Row(0)[b] = static_cast<BYTE>(b);
    GuardedFrame dst(24, 1);
    Yuy2ToYuy2_Any_Drop(engine, src.Data(), 0, dst.Data(), 12, 1, 0);
    const std::vector<BYTE> bytes = dst.Bytes();
    // Y of source pixels 3 and 4, U and V of source pair 1 (pixels 2 and 3).
    EXPECT_EQ(bytes[dst.Offset(0, 8)], 6);
    EXPECT_EQ(bytes[dst.Offset(0, 9)], 5);
    EXPECT_EQ(bytes[dst.Offset(0, 10)], 8);
    EXPECT_EQ(bytes[dst.Offset(0, 11)], 7);
}

TEST(Yuy2ToYuy2Nearest, TheLonePixelOfAnOddRowTakesVFromInsideTheRow)
{
    struct Case {
        int srcWidth;
        int expectedV;
    };
    // 5 -> 10: destination pixel 8 maps to source pixel 4, whose row holds no V after it.
    const Case cases[] = {{5, 7}, {1, 128}};
    for (const Case& c : cases) {
        CQZ_Scale engine;
        ASSERT_TRUE(engine.PrepareResampleTables(c.srcWidth, 1, 10, 1));
        SourceFrame src(2 * c.srcWidth, 1);
        for (int b = 0; b < 2 * c.srcWidth; ++b)
            src.Row(0)[b] = static_cast<BYTE>(b);
        GuardedFrame dst(20, 1);
        Yuy2ToYuy2_Any_Drop(engine, src.Data(), 0, dst.Data(), 10, 1, 0);
        EXPECT_EQ(engine.m_colIndex[8], c.srcWidth - 1);
        EXPECT_EQ(dst.Bytes()[dst.Offset(0, 19)], c.expectedV) << "source width " << c.srcWidth;
    }
}

} // namespace
