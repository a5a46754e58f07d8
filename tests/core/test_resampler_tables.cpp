// The two kinds of any-ratio tables and the geometry cache that Scale keeps for them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Resampler.h"
#include "support/CpuOverride.h"

namespace {

// Copies the first count entries so that a whole table is compared, and printed on failure, as one
// value. The pointer is read unchecked, so callers first assert that the build succeeded.
std::vector<int> Entries(const int* table, int count)
{
    return std::vector<int>(table, table + count);
}

// One expected table for a src to dst size change. A position is split into a whole source index
// and a fraction in 1/256 steps, so index * 256 + frac gives the position back.
struct IndexCase {
    int src, dst;
    std::vector<int> index, frac;
};

// Position i is i * 256 * src / dst, truncated. For 8 -> 3, pixel 1 lies at 2048 / 3 = 682 = 2 *
// 256 + 170 and pixel 2 at 4096 / 3 = 1365 = 5 * 256 + 85. Position 0 maps to source pixel 0
// exactly, but the last position need not reach the last source pixel.
TEST(IndexTables, AnchorThePositionsAtTheTopLeftCorner)
{
    const IndexCase cases[] = {
        {4, 8, {0, 0, 1, 1, 2, 2, 3, 3}, {0, 128, 0, 128, 0, 128, 0, 128}},
        {8, 3, {0, 2, 5}, {0, 170, 85}},
        {5, 1, {0}, {0}},
    };
    for (const IndexCase& c : cases) {
        CQZ_Scale engine;
        // The same sizes serve both axes, so a single expected list checks the column tables and
        // the row tables.
        ASSERT_TRUE(engine.PrepareResampleTables(c.src, c.src, c.dst, c.dst));
        EXPECT_EQ(Entries(engine.m_colIndex, c.dst), c.index) << c.src << " -> " << c.dst;
        EXPECT_EQ(Entries(engine.m_colFrac, c.dst), c.frac) << c.src << " -> " << c.dst;
        EXPECT_EQ(Entries(engine.m_rowIndex, c.dst), c.index) << c.src << " -> " << c.dst;
        EXPECT_EQ(Entries(engine.m_rowFrac, c.dst), c.frac) << c.src << " -> " << c.dst;
        EXPECT_EQ(engine.m_srcWidth, c.src);
        EXPECT_EQ(engine.m_dstHeight, c.dst);
        EXPECT_EQ(engine.m_tableKind, CQZ_Scale::RESAMPLE_TABLES_INDEX);
    }
}

// Positions i x 256 x srcSize / dstSize pass 2^31 here: rows of 1 x 2 into 1 x 8388610,
// and columns of (2^24 + 8) x 1 into 2 x 1.
TEST(IndexTables, PositionsPastTheIntRangeStayInsideTheSource)
{
    CQZ_Scale engine;
    const int kRows = (1 << 23) + 2;
    ASSERT_TRUE(engine.PrepareResampleTables(1, 2, 1, kRows));
    // The rows sit on both sides of each step. Row 4194304 is at 2^31 / 8388610, just under 256,
    // and truncates to 255, while row 4194305 gives exactly 256, which is index 1 with fraction 0.
    // The last two rows stay just under 512, so the index never reaches 2, one past the source.
    const struct {
        int row, index, frac;
    } kListed[] = {{0, 0, 0}, {1, 0, 0}, {4194304, 0, 255}, {4194305, 1, 0}, {8388608, 1, 255}, {8388609, 1, 255}};
    for (const auto& e : kListed) {
        EXPECT_EQ(engine.m_rowIndex[e.row], e.index) << e.row;
        EXPECT_EQ(engine.m_rowFrac[e.row], e.frac) << e.row;
    }
    // Violations are counted and checked once at the end, which avoids running an expectation for
    // each of the eight million rows.
    int outside = 0;
    for (int j = 0; j < kRows; ++j)
        outside += engine.m_rowIndex[j] < 0 || engine.m_rowIndex[j] > 1 || engine.m_rowFrac[j] < 0
            || engine.m_rowFrac[j] > 255;
    EXPECT_EQ(outside, 0);

    // Column 1 is at 256 * (2^24 + 8) / 2 = 2^31 + 1024, which is too large for a signed 32-bit
    // int although its index, 2^23 + 4, fits easily.
    ASSERT_TRUE(engine.PrepareResampleTables((1 << 24) + 8, 1, 2, 1));
    EXPECT_EQ(Entries(engine.m_colIndex, 2), std::vector<int>({0, (1 << 23) + 4}));
    EXPECT_EQ(Entries(engine.m_colFrac, 2), std::vector<int>({0, 0}));
}

TEST(IndexTables, AreSixteenByteAligned)
{
    CQZ_Scale engine;
    // With 13 columns and 11 rows the tables take 52 and 44 bytes, neither a multiple of 16, so
    // tables simply packed one behind another would miss the boundary.
    ASSERT_TRUE(engine.PrepareResampleTables(7, 5, 13, 11));
    for (const int* table : {engine.m_rowIndex, engine.m_rowFrac, engine.m_colIndex, engine.m_colFrac})
        EXPECT_EQ(reinterpret_cast<uintptr_t>(table) % 16, 0u);
}

TEST(IndexTables, FailedBuildFreesEverythingAndEmptiesTheCache)
{
    CQZ_Scale engine;
    // A successful build comes first so that there are tables to free and cached sizes to clear;
    // on a new engine the null checks below would prove little.
    ASSERT_TRUE(engine.PrepareResampleTables(8, 8, 4, 4));
    EXPECT_FALSE(engine.PrepareResampleTables(8, 8, -5, 4));
    EXPECT_EQ(engine.m_rowIndex, nullptr);
    EXPECT_EQ(engine.m_rowFrac, nullptr);
    EXPECT_EQ(engine.m_colIndex, nullptr);
    EXPECT_EQ(engine.m_colFrac, nullptr);
    EXPECT_EQ(engine.m_srcWidth, 0);
    EXPECT_EQ(engine.m_srcHeight, 0);
    EXPECT_EQ(engine.m_dstWidth, 0);
    EXPECT_EQ(engine.m_dstHeight, 0);
    EXPECT_EQ(engine.m_tableKind, CQZ_Scale::RESAMPLE_TABLES_NONE);
}

// Views the pair table as its entries. Entry p describes two destination pixels, 2p as the even
// one and 2p + 1 as the odd one.
const ResamplePair* Pairs(const CQZ_Scale& engine)
{
    return reinterpret_cast<const ResamplePair*>(engine.m_pairTable);
}

// Packs two blend weights that add up to 256 into one int: the low 16 bits weigh the indexed
// pixel, the high 16 bits its right neighbour. Fraction 109 gives 147 low and 109 high; fraction 0
// gives plain 256, so the neighbour does not count.
int Packed(int fraction)
{
    return (256 - fraction) | (fraction << 16);
}

// Unlike the index tables, these positions are i * 256 * (src - 1) / (dst - 1), so the first and
// last pixels of both lines coincide. Pixel 3 lies at 329 = 1 * 256 + 73, which is the odd half of
// entry 1.
TEST(SimdTables, PairTableFor4To8IsCornerAligned)
{
    std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(CPU_TIER_MMX);
    ASSERT_TRUE(engine->PrepareResampleTablesSimd(4, 2, 8, 2));
    // Positions i x 768 / 7: 0, 109, 219, 329, 438, 548, 658, 768.
    const ResamplePair* pairs = Pairs(*engine);
    const int evenIndex[] = {0, 0, 1, 2};
    const int evenFrac[] = {0, 219, 182, 146};
    const int oddIndex[] = {0, 1, 2, 3};
    const int oddFrac[] = {109, 73, 36, 0};
    // Chroma: the even position halved, plus half a pair for an odd source pixel.
    const int chromaFrac[] = {0, 109, 91 + 128, 73};
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(pairs[p].evenIndex, evenIndex[p]);
        EXPECT_EQ(pairs[p].evenLuma, Packed(evenFrac[p]));
        EXPECT_EQ(pairs[p].uWeights, Packed(chromaFrac[p]));
        EXPECT_EQ(pairs[p].oddIndex, oddIndex[p]);
        // The final entry follows a different rule for its odd pixel and V weights, so it is
        // checked separately after the loop.
        if (p < 3) {
            EXPECT_EQ(pairs[p].oddLuma, Packed(oddFrac[p]));
            EXPECT_EQ(pairs[p].vWeights, pairs[p].uWeights);
        }
    }
    // The last pixel lies past srcWidth - 2: source pixel 3 with weight 256, V unblended.
    EXPECT_EQ(pairs[3].oddLuma, 256);
    EXPECT_EQ(pairs[3].vWeights, 256);
    EXPECT_EQ(engine->m_tableKind, CQZ_Scale::RESAMPLE_TABLES_SIMD);
}

// Rows use the corner-aligned formula as well. Row 100 lies at 100 * 256 * 479 / 239 = 51307 = 200
// * 256 + 107, and row 239 lands exactly on row 479 with fraction 0, so no row below the source
// gets any weight.
TEST(SimdTables, RowsFor480To240EndOnTheLastSourceRow)
{
    std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(CPU_TIER_SSE2);
    ASSERT_TRUE(engine->PrepareResampleTablesSimd(8, 480, 8, 240));
    // Row j at j x 256 x 479 / 239, truncated.
    const struct {
        int row, index, frac;
    } kListed[] = {{0, 0, 0},       {1, 2, 1},       {2, 4, 2},       {3, 6, 3},
                   {100, 200, 107}, {120, 240, 128}, {238, 476, 254}, {239, 479, 0}};
    for (const auto& e : kListed) {
        EXPECT_EQ(engine->m_simdRowIndex[e.row], e.index) << e.row;
        EXPECT_EQ(engine->m_simdRowFrac[e.row], e.frac) << e.row;
    }
    EXPECT_TRUE(engine->m_hasMMX);
    EXPECT_TRUE(engine->m_hasSSE2);
}

// (2^23 + 1000) into 6: the corner-aligned positions pass 2^31 from the third pixel on.
TEST(SimdTables, PairPositionsOfAWideSourceStayInsideTheLine)
{
    std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(CPU_TIER_MMX);
    // The override is a named local, so it stays in force for the build below and ends with the
    // test.
    ScopedCpuidOverride mmx(kTierProcessors[CPU_TIER_MMX].leaf);
    const int kWidth = (1 << 23) + 1000;
    ASSERT_TRUE(engine->PrepareResampleTablesSimd(kWidth, 2, 6, 2));
    const ResamplePair* pairs = Pairs(*engine);
    // Pixel 1 lies at 256 * 8389607 / 5 = 429547878 = 1677921 * 256 + 102. Pixel 5 lies at
    // 2147739392, above 2^31, and must still come out as index kWidth - 1 with weight 256.
    const int evenIndex[] = {0, 3355842, 6711685};
    const int evenFrac[] = {0, 204, 153};
    const int oddIndex[] = {1677921, 5033764, kWidth - 1};
    const int oddLuma[] = {Packed(102), Packed(51), 256};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(pairs[p].evenIndex, evenIndex[p]);
        EXPECT_EQ(pairs[p].evenLuma, Packed(evenFrac[p]));
        EXPECT_EQ(pairs[p].oddIndex, oddIndex[p]);
        EXPECT_EQ(pairs[p].oddLuma, oddLuma[p]);
    }
}

// With a single destination pixel or row, the divisor dst - 1 of the corner-aligned formula is
// zero. The expected result is position 0 with the full weight on the first source pixel.
TEST(SimdTables, OneWideOrHighDestinationSamplesPositionZero)
{
    std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(CPU_TIER_MMX);
    ASSERT_TRUE(engine->PrepareResampleTablesSimd(6, 6, 1, 1));
    EXPECT_EQ(Pairs(*engine)[0].evenIndex, 0);
    EXPECT_EQ(Pairs(*engine)[0].evenLuma, 256);
    EXPECT_EQ(engine->m_simdRowIndex[0], 0);
    EXPECT_EQ(engine->m_simdRowFrac[0], 0);
}

TEST(SimdTables, BuffersAre128ByteAligned)
{
    std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(CPU_TIER_MMX);
    ASSERT_TRUE(engine->PrepareResampleTablesSimd(33, 9, 17, 5));
    const void* blocks[] = {engine->m_pairTable, engine->m_lumaLine, engine->m_chromaLine, engine->m_simdRowIndex,
                            engine->m_simdRowFrac};
    for (const void* block : blocks)
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 128, 0u);
}

// The index tables are built first to show that a refusal differs from a failed build: the call
// returns false, yet the earlier tables stay current.
TEST(SimdTables, RefusedWithoutMmxOrSse2AndNothingChanges)
{
    std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(CPU_TIER_SCALAR);
    ASSERT_TRUE(engine->PrepareResampleTables(8, 8, 3, 3));
    ScopedCpuidOverride scalar(kTierProcessors[CPU_TIER_SCALAR].leaf);
    EXPECT_FALSE(engine->PrepareResampleTablesSimd(8, 8, 3, 3));
    EXPECT_EQ(engine->m_pairTable, nullptr);
    EXPECT_EQ(engine->m_tableKind, CQZ_Scale::RESAMPLE_TABLES_INDEX);
    EXPECT_EQ(engine->m_dstWidth, 3);
}

TEST(SimdTables, FailedBuildFreesEverythingAndEmptiesTheCache)
{
    std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(CPU_TIER_MMX);
    ScopedCpuidOverride mmx(kTierProcessors[CPU_TIER_MMX].leaf);
    ASSERT_TRUE(engine->PrepareResampleTablesSimd(8, 8, 4, 4));
    // The width is valid and only the height is bad, but the pair table and line buffers have to
    // go too, not just the row tables.
    EXPECT_FALSE(engine->PrepareResampleTablesSimd(8, 8, 4, -3));
    EXPECT_EQ(engine->m_pairTable, nullptr);
    EXPECT_EQ(engine->m_lumaLine, nullptr);
    EXPECT_EQ(engine->m_chromaLine, nullptr);
    EXPECT_EQ(engine->m_simdRowIndex, nullptr);
    EXPECT_EQ(engine->m_simdRowFrac, nullptr);
    EXPECT_EQ(engine->m_srcWidth, 0);
    EXPECT_EQ(engine->m_dstHeight, 0);
    EXPECT_EQ(engine->m_tableKind, CQZ_Scale::RESAMPLE_TABLES_NONE);
}

// The cache through Scale: which tables a call builds, reuses or replaces.
class GeometryCache : public ::testing::Test {
protected:
    // 320 x 240 frames of 4 bytes per pixel cover every format used here.
    std::vector<BYTE> src = std::vector<BYTE>(320 * 240 * 4, 7);
    // Zero-filled while the source holds 7, so a byte that is still 0 shows that nothing was
    // written there. The size fits 640 x 480, the largest destination used below.
    std::vector<BYTE> dst = std::vector<BYTE>(640 * 480 * 4, 0);

    // Keeps the source at 320 x 240, so a rebuild can only come from the destination size, the
    // format, the filter or the engine's tier.
    int Scale(CQZ_Scale& engine, int dstWidth, int dstHeight, PixelFormat format, ScaleFilter filter)
    {
        return engine.Scale(src.data(), 320, 240, 0, dst.data(), dstWidth, dstHeight, 0, format, filter);
    }
};

TEST_F(GeometryCache, EqualFramesReuseTheTablesWithoutRebuilding)
{
    const struct {
        CpuTier tier;
        PixelFormat format;
        ScaleFilter filter;
    } cases[] = {
        {CPU_TIER_SCALAR, PF_RGB24, FILTER_AVERAGE},
        {CPU_TIER_SSSE3, PF_RGB24, FILTER_DROP},
        {CPU_TIER_SCALAR, PF_YUY2, FILTER_AVERAGE},
        {CPU_TIER_MMX, PF_YUY2, FILTER_AVERAGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kTierProcessors[c.tier].name);
        std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(c.tier);
        ScopedCpuidOverride cpu(kTierProcessors[c.tier].leaf);
        ASSERT_EQ(Scale(*engine, 640, 480, c.format, c.filter), 1);
        // Pointers of the kind that is not in use may be null; they are compared as well, so a
        // later frame must not allocate them either.
        const void* tables[] = {engine->m_rowIndex, engine->m_colIndex, engine->m_colFrac, engine->m_pairTable,
                                engine->m_lumaLine, engine->m_simdRowIndex};
        // A rebuild would overwrite these marks.
        int* marked = engine->m_tableKind == CQZ_Scale::RESAMPLE_TABLES_SIMD ? engine->m_simdRowFrac
                                                                             : engine->m_rowFrac;
        // Equal addresses alone would miss a rebuild into the same memory. A build would put 128
        // here in the index table, or 127 in the SIMD one, and never a negative fraction.
        marked[1] = -77;
        for (int frame = 0; frame < 3; ++frame)
            ASSERT_EQ(Scale(*engine, 640, 480, c.format, c.filter), 1);
        const void* after[] = {engine->m_rowIndex, engine->m_colIndex, engine->m_colFrac, engine->m_pairTable,
                               engine->m_lumaLine, engine->m_simdRowIndex};
        for (size_t i = 0; i < sizeof(tables) / sizeof(tables[0]); ++i)
            EXPECT_EQ(tables[i], after[i]) << i;
        EXPECT_EQ(marked[1], -77);
    }
}

TEST_F(GeometryCache, OtherSizesOrOtherKindRebuild)
{
    std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(CPU_TIER_MMX);
    ScopedCpuidOverride mmx(kTierProcessors[CPU_TIER_MMX].leaf);
    ASSERT_EQ(Scale(*engine, 640, 480, PF_YUY2, FILTER_AVERAGE), 1);
    EXPECT_EQ(engine->m_tableKind, CQZ_Scale::RESAMPLE_TABLES_SIMD);
    EXPECT_EQ(engine->m_rowIndex, nullptr);

    // Same sizes, RGB24: the index tables are built.
    ASSERT_EQ(Scale(*engine, 640, 480, PF_RGB24, FILTER_AVERAGE), 1);
    EXPECT_EQ(engine->m_tableKind, CQZ_Scale::RESAMPLE_TABLES_INDEX);
    ASSERT_NE(engine->m_rowIndex, nullptr);
    // The pair table stays allocated after the switch, so a non-null pointer does not mean that a
    // table is current; m_tableKind decides that.
    EXPECT_NE(engine->m_pairTable, nullptr);

    // YUY2 dropping reads the index tables too: no rebuild.
    engine->m_rowFrac[1] = -77;
    ASSERT_EQ(Scale(*engine, 640, 480, PF_YUY2, FILTER_DROP), 1);
    EXPECT_EQ(engine->m_rowFrac[1], -77);

    // Other sizes rebuild; the flipped height is cached as its absolute value.
    ASSERT_EQ(Scale(*engine, 600, -450, PF_YUY2, FILTER_DROP), 1);
    EXPECT_EQ(engine->m_dstWidth, 600);
    EXPECT_EQ(engine->m_dstHeight, 450);

    // The cached sizes already match, since -450 was stored as 450. Only the table kind differs,
    // and that alone must trigger the rebuild.
    ASSERT_EQ(Scale(*engine, 600, 450, PF_YUY2, FILTER_AVERAGE), 1);
    EXPECT_EQ(engine->m_tableKind, CQZ_Scale::RESAMPLE_TABLES_SIMD);
}

// The order of the calls matters: averaging runs on a new engine, so a null m_rowIndex proves that
// it built nothing, before dropping fills the table.
TEST_F(GeometryCache, FormatsWithoutAnyRatioKernels)
{
    CQZ_Scale engine;
    // Averaging has no kernel: nothing is built.
    EXPECT_EQ(Scale(engine, 100, 100, PF_YV12, FILTER_AVERAGE), 0);
    EXPECT_EQ(engine.m_rowIndex, nullptr);
    // Dropping builds the index tables but still has no kernel to call.
    EXPECT_EQ(Scale(engine, 100, 100, PF_YV12, FILTER_DROP), 0);
    EXPECT_NE(engine.m_rowIndex, nullptr);
    // RGB32 cells hold NullKernel: the result is 1 and nothing is written.
    EXPECT_EQ(Scale(engine, 100, 100, PF_RGB32, FILTER_AVERAGE), 1);
    EXPECT_EQ(dst[0], 0);
}

TEST_F(GeometryCache, FailedBuildLeavesNoCacheAndTheNextCallBuildsAgain)
{
    CQZ_Scale engine;
    ASSERT_EQ(Scale(engine, 200, 100, PF_RGB24, FILTER_AVERAGE), 1);
    // The build is called directly because Scale caches a flipped height as its absolute value, so
    // -100 passed through Scale would not make it fail.
    EXPECT_FALSE(engine.PrepareResampleTables(320, 240, 200, -100));
    EXPECT_EQ(engine.m_tableKind, CQZ_Scale::RESAMPLE_TABLES_NONE);
    EXPECT_EQ(engine.m_dstHeight, 0);
    EXPECT_EQ(Scale(engine, 200, 100, PF_RGB24, FILTER_AVERAGE), 1);
    EXPECT_EQ(engine.m_dstWidth, 200);
    EXPECT_NE(engine.m_rowIndex, nullptr);
}

// A negative destination width is refused before any table is built.
TEST_F(GeometryCache, NegativeDestinationWidthKeepsTheCache)
{
    CQZ_Scale engine;
    ASSERT_EQ(Scale(engine, 200, 100, PF_RGB24, FILTER_AVERAGE), 1);
    EXPECT_EQ(Scale(engine, -200, 100, PF_RGB24, FILTER_AVERAGE), 0);
    // A failed build would have left RESAMPLE_TABLES_NONE and zero sizes, so the kept kind and
    // width show that the refusal came earlier.
    EXPECT_EQ(engine.m_tableKind, CQZ_Scale::RESAMPLE_TABLES_INDEX);
    EXPECT_EQ(engine.m_dstWidth, 200);
}

} // namespace
