// The YUV-to-RGB tables, the table conversion against the SIMD formula, and packing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/CQZ_Scale.h"
#include "kernels/yuv/YuvToRgb.h"
#include "kernels/yuv/Yuy2ToRgb32.h"
#include "support/YuvModel.h"

namespace {

// Pins the fixed-point YUV-to-RGB arithmetic at three levels: the lookup tables and SIMD
// constants, the conversion kernels that use them, and the packing of the results. Expected pixels
// come in two kinds, because the scalar kernel adds table entries while the MMX and SSE kernels
// multiply by whole factors, and the two can differ for the same triple. Literal values first
// anchor the reference models, which then serve as the oracle for the wide sweeps over the
// kernels. Both routes work at 64 times the output level, so a sum is shifted right by 6 and then
// clamped to a byte.
struct ChromaEntry {
    int sample;
    int first;
    int second;
};

TEST(YuvToRgbTables, LumaEntriesClampToStudioRange)
{
    // Pairs of Y and expected entry, which is (Y - 16) x 74.496 rounded to nearest: Y 18 gives
    // 148.99, stored as 149, and Y 126 gives 8194.56, stored as 8195.
    const int kCases[][2] = {{0, 0}, {16, 0}, {17, 74}, {18, 149}, {126, 8195}, {235, 16315}, {255, 16315}};
    for (const auto& c : kCases) {
        const int16_t* entry = g_yuvToRgbTables.y[c[0]];
        EXPECT_EQ(entry[LANE_BLUE], c[1]) << "Y " << c[0];
        EXPECT_EQ(entry[LANE_GREEN], c[1]) << "Y " << c[0];
        EXPECT_EQ(entry[LANE_RED], c[1]) << "Y " << c[0];
        EXPECT_EQ(entry[LANE_UNUSED], 0);
    }
}

TEST(YuvToRgbTables, ChromaEntriesTruncateTowardZero)
{
    // The values fit adding one half and then cutting toward zero, which is why the two edges are
    // not mirror images: -112 x 129.152 + 0.5 = -14464.52 gives -14464, while +14465.52 gives
    // 14465.
    const ChromaEntry kU[] = {{0, -14464, 2803}, {16, -14464, 2803}, {128, 0, 0}, {240, 14465, -2802},
                              {255, 14465, -2802}};
    // For U, first is the blue lane and second the green one; U adds nothing to red.
    for (const ChromaEntry& c : kU) {
        const int16_t* entry = g_yuvToRgbTables.u[c.sample];
        EXPECT_EQ(entry[LANE_BLUE], c.first) << "U " << c.sample;
        EXPECT_EQ(entry[LANE_GREEN], c.second) << "U " << c.sample;
        EXPECT_EQ(entry[LANE_RED], 0);
        EXPECT_EQ(entry[LANE_UNUSED], 0);
    }
    // For V, first is the green lane and second the red one; V adds nothing to blue.
    const ChromaEntry kV[] = {{0, 5828, -11439}, {16, 5828, -11439}, {128, 0, 0}, {240, -5827, 11440},
                              {255, -5827, 11440}};
    for (const ChromaEntry& c : kV) {
        const int16_t* entry = g_yuvToRgbTables.v[c.sample];
        EXPECT_EQ(entry[LANE_BLUE], 0);
        EXPECT_EQ(entry[LANE_GREEN], c.first) << "V " << c.sample;
        EXPECT_EQ(entry[LANE_RED], c.second) << "V " << c.sample;
        EXPECT_EQ(entry[LANE_UNUSED], 0);
    }
}

// Outside the studio range every entry equals the one at its edge. Inside it each step of
// the sample adds the factor x 64 rounded down or up (1.164 x 64 = 74.5, 2.018 x 64 = 129.2,
// -0.391 x 64 = -25.0, -0.813 x 64 = -52.0, 1.596 x 64 = 102.1); chroma entries are 0 at 128
// and, truncated toward zero, those at 128 + d and 128 - d add up to 1. Unused lanes hold 0.
TEST(YuvToRgbTables, EntriesClampOutsideTheStudioRangeAndStepByTheirFactors)
{
    // One colour lane of one table with its expected shape. The steps are ordered by value, not by
    // magnitude, so a falling lane has -26 as its small step and -25 as its large one.
    struct Lane {
        const char* what;
        const int16_t (*table)[LANES_PER_ENTRY];
        int lane;
        bool chroma;
        int low, high; // studio range
        int lowEntry, highEntry;
        int smallStep, largeStep;
    };
    const Lane kLanes[] = {
        {"Y", g_yuvToRgbTables.y, LANE_BLUE, false, 16, 235, 0, 16315, 74, 75},
        {"Y", g_yuvToRgbTables.y, LANE_GREEN, false, 16, 235, 0, 16315, 74, 75},
        {"Y", g_yuvToRgbTables.y, LANE_RED, false, 16, 235, 0, 16315, 74, 75},
        {"Ub", g_yuvToRgbTables.u, LANE_BLUE, true, 16, 240, -14464, 14465, 129, 130},
        {"Ug", g_yuvToRgbTables.u, LANE_GREEN, true, 16, 240, 2803, -2802, -26, -25},
        {"Vg", g_yuvToRgbTables.v, LANE_GREEN, true, 16, 240, 5828, -5827, -53, -52},
        {"Vr", g_yuvToRgbTables.v, LANE_RED, true, 16, 240, -11439, 11440, 102, 103},
    };
    for (const Lane& lane : kLanes) {
        SCOPED_TRACE(lane.what);
        auto entry = [&](int s) { return int(lane.table[s][lane.lane]); };
        for (int s = 0; s <= lane.low; ++s)
            EXPECT_EQ(entry(s), lane.lowEntry) << s;
        for (int s = lane.high; s < 256; ++s)
            EXPECT_EQ(entry(s), lane.highEntry) << s;
        // Chroma starts at the step from 129 to 130, since the cut toward zero shortens the steps
        // next to 128: for green from U, -25.02 + 0.5 becomes -24, a step outside the allowed
        // pair. The half below 128 is covered by the mirror check instead.
        for (int s = lane.chroma ? 130 : lane.low + 1; s <= lane.high; ++s) {
            const int step = entry(s) - entry(s - 1);
            EXPECT_TRUE(step == lane.smallStep || step == lane.largeStep) << s << ": step " << step;
        }
        if (!lane.chroma)
            continue;
        EXPECT_EQ(entry(128), 0);
        // 112 is the distance from 128 to both studio edges, 16 and 240, so the mirror check
        // reaches the whole unclamped range.
        for (int d = 1; d <= 112; ++d)
            EXPECT_EQ(entry(128 + d) + entry(128 - d), 1) << d;
    }
    // OR-ing two lanes gives 0 only when both are 0, so one check covers the pair.
    for (int s = 0; s < 256; ++s) {
        EXPECT_EQ(g_yuvToRgbTables.y[s][LANE_UNUSED], 0) << s;
        EXPECT_EQ(g_yuvToRgbTables.u[s][LANE_RED] | g_yuvToRgbTables.u[s][LANE_UNUSED], 0) << s;
        EXPECT_EQ(g_yuvToRgbTables.v[s][LANE_BLUE] | g_yuvToRgbTables.v[s][LANE_UNUSED], 0) << s;
    }
}

TEST(YuvToRgbTables, ClipTableFollowsTheVTableAndClampsAroundItsOrigin)
{
    // Three tables of 256 entries with four 16-bit lanes take 6144 bytes; the remaining 1024 are
    // the clip table, which must begin right where the V table ends.
    EXPECT_EQ(sizeof(g_yuvToRgbTables), 7168u);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&g_clipTable[0]),
              reinterpret_cast<const BYTE*>(&g_yuvToRgbTables.v[255][LANES_PER_ENTRY]));
    // The origin is position 511, so a position p holds p - 511 clamped to 0..255: 600 gives 89
    // and 766 gives 255. The room on both sides takes sums that leave the byte range: the largest
    // blue, (16315 + 14465) >> 6 = 480, lands at 991.
    const int kCases[][2] = {{0, 0}, {511, 0}, {512, 1}, {766, 255}, {1023, 255}, {600, 89}};
    for (const auto& c : kCases)
        EXPECT_EQ(g_clipTable[c[0]], c[1]) << "position " << c[0];
}

TEST(YuvToRgbConstants, VectorsHoldTheFormulaFactors)
{
    const YuvToRgbConstants& k = g_yuvToRgbConstants;
    // SSE instructions that take aligned memory operands fault on an address that is not a
    // multiple of 16.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&k) % 16, 0u);
    EXPECT_EQ(static_cast<const void*>(&k), static_cast<const void*>(&k.lumaMask));
    for (int lane = 0; lane < 8; ++lane) {
        EXPECT_EQ(k.lumaMask.lanes[lane], 0x00FF);
        EXPECT_EQ(k.lumaOffset.lanes[lane], 16);
        EXPECT_EQ(k.chromaOffset.lanes[lane], 128);
        EXPECT_EQ(k.lumaFactor.lanes[lane], 74);
        // Even lanes hold factors for U and odd lanes factors for V, matching chroma samples that
        // alternate U, V. These are the table factors as whole numbers, so 74.5 becomes 74 and
        // 129.2 becomes 129.
        EXPECT_EQ(k.blueAndGreenFromVFactors.lanes[lane], lane % 2 ? -52 : 129);
        EXPECT_EQ(k.greenFromUAndRedFactors.lanes[lane], lane % 2 ? 102 : -25);
        // The masks keep the top five bits of each red and blue byte and the top six of green. The
        // cast compares bit patterns, as 0xF8F8 read as a signed 16-bit value is -1800.
        EXPECT_EQ(static_cast<uint16_t>(g_rgb565PackMasks.redAndBlue.lanes[lane]), 0xF8F8);
        EXPECT_EQ(static_cast<uint16_t>(g_rgb565PackMasks.green.lanes[lane]), 0xFCFC);
    }
}

// One triple with both expected results, by table and by SIMD formula.
struct TripleCase {
    int y, u, v;
    RgbBytes table;
    RgbBytes simd;
};

// Y 235 shows the usual gap: 16315 >> 6 = 254 by table, but 219 x 74 = 16206 >> 6 = 253 by
// formula. The last row leaves the studio range, where the formula does not clamp its inputs: blue
// is 239 x 74 + 127 x 129 = 34069, which wraps negative in 16 bits and ends as 0, while the table
// gives 255.
const TripleCase kTriples[] = {
    {16, 128, 128, {0, 0, 0}, {0, 0, 0}},
    {235, 128, 128, {254, 254, 254}, {253, 253, 253}},
    {126, 128, 128, {128, 128, 128}, {127, 127, 127}},
    {255, 128, 128, {254, 254, 254}, {255, 255, 255}},
    {81, 90, 240, {0, 0, 254}, {0, 0, 253}},
    {255, 255, 128, {255, 211, 254}, {0, 226, 255}},
};

// Builds one row of Y U Y V groups. The count must be even, since a group covers two pixels and an
// odd last one would be dropped.
std::vector<BYTE> UniformYuy2(int pixels, int y, int u, int v)
{
    std::vector<BYTE> frame;
    for (int i = 0; i < pixels / 2; ++i)
        frame.insert(frame.end(), {BYTE(y), BYTE(u), BYTE(y), BYTE(v)});
    return frame;
}

// Checks a whole RGB32 buffer against one colour, including the fourth byte, which the kernels
// must write as 0.
void ExpectPixels(const std::vector<BYTE>& rgb32, const RgbBytes& expected, const char* what)
{
    for (size_t i = 0; i < rgb32.size(); i += 4) {
        EXPECT_EQ(rgb32[i], expected.blue) << what << " pixel " << i / 4;
        EXPECT_EQ(rgb32[i + 1], expected.green) << what << " pixel " << i / 4;
        EXPECT_EQ(rgb32[i + 2], expected.red) << what << " pixel " << i / 4;
        EXPECT_EQ(rgb32[i + 3], 0) << what << " pixel " << i / 4;
    }
}

TEST(YuvToRgbConversion, TableConversionAndSimdFormulaOfKnownTriples)
{
    CQZ_Scale engine;
    for (const TripleCase& c : kTriples) {
        SCOPED_TRACE(testing::Message() << "Y " << c.y << " U " << c.u << " V " << c.v);
        // Both lumas are equal, so checking the first pixel of the pair is enough.
        const RgbPair table = TableConvertPair({c.y, c.y, c.u, c.v});
        EXPECT_EQ(table.first.blue, c.table.blue);
        EXPECT_EQ(table.first.green, c.table.green);
        EXPECT_EQ(table.first.red, c.table.red);
        const RgbBytes tableModel = TableConversionModel(c.y, c.u, c.v);
        EXPECT_EQ(tableModel.blue, c.table.blue);
        EXPECT_EQ(tableModel.green, c.table.green);
        EXPECT_EQ(tableModel.red, c.table.red);
        const RgbBytes model = SimdFormulaModel(c.y, c.u, c.v);
        EXPECT_EQ(model.blue, c.simd.blue);
        EXPECT_EQ(model.green, c.simd.green);
        EXPECT_EQ(model.red, c.simd.red);

        // The widths, 4 for MMX and 16 for SSE2, are whole SIMD groups. Leftover columns could
        // fall to a kernel with the other arithmetic and would not match the formula's values.
        const std::vector<BYTE> src = UniformYuy2(16, c.y, c.u, c.v);
        std::vector<BYTE> scalar(64), mmx(16), sse2(64);
        Yuy2ToRgb32_1x1(engine, src.data(), 0, scalar.data(), 16, 1, 0);
        Yuy2ToRgb32_1x1_MMX(engine, src.data(), 0, mmx.data(), 4, 1, 0);
        Yuy2ToRgb32_1x1_SSE2(engine, src.data(), 0, sse2.data(), 16, 1, 0);
        ExpectPixels(scalar, c.table, "scalar");
        ExpectPixels(mmx, c.simd, "MMX");
        ExpectPixels(sse2, c.simd, "SSE2");
    }
}

// Frames of 256 rows (U 0 to 255) of 256 pixels (Y 0 to 255), one V per frame: the scalar
// kernel gives the table conversion and the SIMD kernels the formula for every triple.
TEST(YuvToRgbConversion, PlainConversionKernelsFollowTheirFormulaForEveryTriple)
{
    // Ties each kernel to the model of its own arithmetic; a kernel moved to the other arithmetic
    // needs its model changed here too.
    const struct {
        ScaleKernelFn kernel;
        RgbBytes (*model)(int y, int u, int v);
    } kKernels[] = {
        {&Yuy2ToRgb32_1x1, &TableConversionModel},
        {&Yuy2ToRgb32_1x1_MMX, &SimdFormulaModel},
        {&Yuy2ToRgb32_1x1_SSE2, &SimdFormulaModel},
        {&Yuy2ToRgb32_1x1_SSE3, &SimdFormulaModel},
    };
    CQZ_Scale engine;
    std::vector<BYTE> src(256 * 256 * 2), dst(256 * 256 * 4);
    // V takes 56 values: multiples of 5 up to 250, then each one to 255, so both ends of the byte
    // range are included.
    for (int v = 0; v < 256; v += v < 250 ? 5 : 1) {
        for (int u = 0; u < 256; ++u)
            for (int y = 0; y < 256; y += 2) {
                // A pixel takes two bytes, so the pair for U 1 and Y 2 starts at (256 + 2) x 2 =
                // 516 and also carries Y 3.
                BYTE* pair = &src[(256 * u + y) * 2];
                pair[0] = BYTE(y);
                pair[1] = BYTE(u);
                pair[2] = BYTE(y + 1);
                pair[3] = BYTE(v);
            }
        for (const auto& k : kKernels) {
            // Pitch 0 on both sides means tightly packed rows, which the index arithmetic here
            // relies on.
            k.kernel(engine, src.data(), 0, dst.data(), 256, 256, 0);
            for (int u = 0; u < 256; ++u)
                for (int y = 0; y < 256; ++y) {
                    const BYTE* pixel = &dst[(256 * u + y) * 4];
                    const RgbBytes expected = k.model(y, u, v);
                    // ASSERT stops at the first wrong pixel, which keeps one broken kernel from
                    // printing millions of failures.
                    ASSERT_TRUE(pixel[0] == expected.blue && pixel[1] == expected.green && pixel[2] == expected.red
                                && pixel[3] == 0)
                        << KernelName(k.kernel) << " Y " << y << " U " << u << " V " << v;
                }
        }
    }
}

TEST(YuvToRgbConversion, SimdFormulaLiesAtMostTwoBelowTheTableInStudioRange)
{
    // Steps of 7 from 16 land exactly on 128 and 240, so neutral chroma and both edges are
    // covered. The gap comes mostly from the luma factor: at Y 235 the formula loses 16315 - 16206
    // = 109, or 1.7 levels.
    for (int y = 16; y <= 235; ++y)
        for (int u = 16; u <= 240; u += 7)
            for (int v = 16; v <= 240; v += 7) {
                const RgbBytes table = TableConvertPair({y, y, u, v}).first;
                const RgbBytes simd = SimdFormulaModel(y, u, v);
                const int differences[] = {table.blue - simd.blue, table.green - simd.green, table.red - simd.red};
                for (int d : differences)
                    ASSERT_TRUE(d >= 0 && d <= 2) << "Y " << y << " U " << u << " V " << v << ": " << d;
            }
}

TEST(YuvToRgbConversion, EachSimdPairUsesItsOwnChroma)
{
    CQZ_Scale engine;
    // Two pairs that differ only in V, 16 against 240, so chroma taken from the neighbouring pair
    // shows up in red and green.
    const std::vector<BYTE> src = {100, 128, 100, 16, 100, 128, 100, 240};
    std::vector<BYTE> mmx(16), sse2(64);
    Yuy2ToRgb32_1x1_MMX(engine, src.data(), 0, mmx.data(), 4, 1, 0);
    const RgbBytes low = SimdFormulaModel(100, 128, 16);
    const RgbBytes high = SimdFormulaModel(100, 128, 240);
    // Guards the test itself: with equal reds, swapped chroma would go unnoticed.
    ASSERT_NE(low.red, high.red);
    const RgbBytes expected[] = {low, low, high, high};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(mmx[4 * p + 2], expected[p].red) << p;
        EXPECT_EQ(mmx[4 * p + 1], expected[p].green) << p;
    }

    // Four copies of the two pairs fill one group of 16 pixels, so the expected colours repeat
    // every four.
    std::vector<BYTE> wide;
    for (int i = 0; i < 4; ++i)
        wide.insert(wide.end(), src.begin(), src.end());
    Yuy2ToRgb32_1x1_SSE2(engine, wide.data(), 0, sse2.data(), 16, 1, 0);
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ(sse2[4 * p + 2], expected[p % 4].red) << p;
}

TEST(YuvToRgbPacking, LayoutsOfTheThreeFormats)
{
    // The members are in the order blue, green, red. The buffer starts as 9s to show which bytes a
    // packer touches: RGB24 must leave the fourth alone and RGB32 must clear it.
    const RgbBytes rgb = {0x1F, 0xA7, 0xF3};
    BYTE out[4] = {9, 9, 9, 9};
    PackRgb24(out, rgb);
    EXPECT_EQ(std::vector<BYTE>(out, out + 4), (std::vector<BYTE>{0x1F, 0xA7, 0xF3, 9}));
    PackRgb32(out, rgb);
    EXPECT_EQ(std::vector<BYTE>(out, out + 4), (std::vector<BYTE>{0x1F, 0xA7, 0xF3, 0}));
    PackRgb565(out, rgb);
    // The 565 word is stored low byte first. Here red 30, green 41 and blue 3 make 0xF523, so the
    // bytes are 0x23 and 0xF5.
    const unsigned word = out[0] | out[1] << 8;
    EXPECT_EQ(word, (0xF3u >> 3) << 11 | (0xA7u >> 2) << 5 | (0x1Fu >> 3));
}

} // namespace
