// The YV12-to-RGB kernels of every tier against the model: the layout's planes and pitches,
// the flip that writes from the last row up, odd sizes left unwritten, the Q13 form of the
// SIMD groups against the table conversion, and the columns after the groups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/CQZ_Scale.h"
#include "kernels/yuv/Yv12ToRgb.h"
#include "support/Frames.h"
#include "support/YuvModel.h"
#include "support/Yv12Model.h"

namespace {

void StoreRgb24(BYTE* out, const RgbBytes& rgb)
{
    out[0] = rgb.blue;
    out[1] = rgb.green;
    out[2] = rgb.red;
}

void StoreRgb32(BYTE* out, const RgbBytes& rgb)
{
    StoreRgb24(out, rgb);
    out[3] = 0;
}

void StoreRgb565(BYTE* out, const RgbBytes& rgb)
{
    const int word = (rgb.red >> 3) << 11 | (rgb.green >> 2) << 5 | rgb.blue >> 3;
    out[0] = static_cast<BYTE>(word & 0xFF);
    out[1] = static_cast<BYTE>(word >> 8);
}

struct RgbCase {
    const char* name;
    ScaleKernelFn kernel;
    int dstBytes;
    void (*pack)(BYTE*, const RgbBytes&);
    int group; // SIMD kernels: pixels per group in the Q13 form; 0 for the table conversion
};

#define RGB_CASE(fn, bytes, pack, group) {#fn, &fn, bytes, pack, group}

const RgbCase kCases[] = {
    RGB_CASE(Yv12ToRgb24_1x1, 3, StoreRgb24, 0),
    RGB_CASE(Yv12ToRgb32_1x1, 4, StoreRgb32, 0),
    RGB_CASE(Yv12ToRgb565_1x1, 2, StoreRgb565, 0),
    RGB_CASE(Yv12ToRgb24_1x1_MMX, 3, StoreRgb24, 8),
    RGB_CASE(Yv12ToRgb24_1x1_SSE2, 3, StoreRgb24, 16),
    RGB_CASE(Yv12ToRgb24_1x1_SSE3, 3, StoreRgb24, 16),
};

int SimdColumns(const RgbCase& c, int width)
{
    return c.group == 0 ? 0 : width / c.group * c.group;
}

// srcPitch and dstPitch as the kernel gets them: 0 or below for packed rows.
std::string CheckAgainstModel(const CQZ_Scale& engine, const RgbCase& c, int width, int height, int srcPitch,
                              int dstPitch, int misalign = 0)
{
    const int rows = std::abs(height);
    const int lumaPitch = srcPitch > 0 ? srcPitch : width;
    Yv12Source src(width, rows, lumaPitch, misalign);
    src.FillNoise(static_cast<uint32_t>(width * 977 + height * 31 + lumaPitch));
    GuardedFrame actual(width * c.dstBytes, rows, dstPitch);
    GuardedFrame expected(width * c.dstBytes, rows, dstPitch);
    c.kernel(engine, src.Data(), srcPitch, actual.Data(), width, height, dstPitch);
    ModelYv12ToRgb(src.Data(), lumaPitch, expected.Data(), width, height, expected.Pitch(), c.dstBytes,
                   SimdColumns(c, width), c.pack);
    if (!actual.GuardsIntact())
        return "guard bytes overwritten";
    return FirstDifference(expected.Pixels(), actual.Pixels());
}

std::string Describe(const RgbCase& c, int width, int height, int srcPitch, int dstPitch)
{
    return std::string(c.name) + " width " + std::to_string(width) + " height " + std::to_string(height) + " pitches "
        + std::to_string(srcPitch) + "/" + std::to_string(dstPitch);
}

TEST(Yv12ToRgbKernels, EveryKernelMatchesTheModelOverWidthsHeightsAndPitches)
{
    CQZ_Scale engine;
    const int kHeights[] = {4, 5, 7, 1, 2, 0, -4, -5, -7, -2};
    for (const RgbCase& c : kCases)
        for (int width = 0; width <= 33; ++width)
            for (int height : kHeights) {
                const int padded = width + 7;
                const struct {
                    int src, dst;
                } kPitches[] = {{0, 0}, {padded, width * c.dstBytes + 5}, {-3, -1}};
                for (const auto& pitch : kPitches)
                    ASSERT_EQ(CheckAgainstModel(engine, c, width, height, pitch.src, pitch.dst), "")
                        << Describe(c, width, height, pitch.src, pitch.dst);
            }
}

TEST(Yv12ToRgbKernels, EveryKernelReadsAWiderPitchAndFindsTheChromaPlanesAfterIt)
{
    // 320 pixels in rows of 384 bytes: the V plane at 384 x H, the U plane 192 x H/2 on.
    CQZ_Scale engine;
    for (const RgbCase& c : kCases)
        for (int height : {6, -6, 5}) {
            ASSERT_EQ(CheckAgainstModel(engine, c, 320, height, 384, 0), "") << Describe(c, 320, height, 384, 0);

            const int rows = std::abs(height);
            Yv12Source src(320, rows, 384);
            src.FillNoise(3);
            src.Fill(81, 90, 240); // leaves the padding of every row as noise
            ASSERT_EQ(src.V(0), src.Data() + 384 * rows);
            ASSERT_EQ(src.U(0), src.Data() + 384 * rows + 192 * (rows / 2));
            GuardedFrame dst(320 * c.dstBytes, rows);
            c.kernel(engine, src.Data(), 384, dst.Data(), 320, height, 0);
            std::vector<BYTE> pixel(c.dstBytes);
            c.pack(pixel.data(), RgbBytes{0, 0, static_cast<BYTE>(c.group ? 253 : 254)});
            const int firstRow = height < 0 ? 1 : 0;
            for (int r = firstRow; r < firstRow + 4; ++r)
                for (int x = 0; x < 320; ++x)
                    ASSERT_EQ(std::vector<BYTE>(dst.Row(r) + c.dstBytes * x, dst.Row(r) + c.dstBytes * (x + 1)), pixel)
                        << c.name << " height " << height << " row " << r << " column " << x;
        }
}

struct ValueCase {
    int y, u, v;
    RgbBytes table;
    RgbBytes simd;
};

TEST(Yv12ToRgbKernels, TelltaleValuesInTheTableConversionAndTheQ13Form)
{
    const ValueCase kValues[] = {
        {16, 128, 128, {0, 0, 0}, {0, 0, 0}},
        {235, 128, 128, {254, 254, 254}, {254, 254, 254}},
        {255, 128, 128, {254, 254, 254}, {255, 255, 255}},
        {81, 90, 240, {0, 0, 254}, {0, 0, 253}},
    };
    CQZ_Scale engine;
    const int width = 32; // whole groups in every SIMD tier
    for (const RgbCase& c : kCases)
        for (const ValueCase& value : kValues) {
            Yv12Source src(width, 2, width);
            src.Fill(value.y, value.u, value.v);
            GuardedFrame dst(width * c.dstBytes, 2);
            c.kernel(engine, src.Data(), 0, dst.Data(), width, 2, 0);
            std::vector<BYTE> expected;
            std::vector<BYTE> pixel(c.dstBytes);
            c.pack(pixel.data(), c.group ? value.simd : value.table);
            for (int i = 0; i < 2 * width; ++i)
                expected.insert(expected.end(), pixel.begin(), pixel.end());
            EXPECT_EQ(FirstDifference(expected, dst.Pixels()), "")
                << c.name << " Y " << value.y << " U " << value.u << " V " << value.v;
        }
}

bool InStudioRange(int y, int u, int v)
{
    return y >= 16 && y <= 235 && u >= 16 && u <= 240 && v >= 16 && v <= 240;
}

// Every Y, U and V: each U in turn, V along the chroma columns, Y along the 2 x 2 blocks
// of the chroma rows.
TEST(Yv12ToRgbKernels, Q13FormLiesUpToThreeBelowTheTableInTheStudioRangeAndWithin30OutsideIt)
{
    const int width = 512, rows = 128;
    CQZ_Scale engine;
    int largestOutside = 0;
    for (int u = 0; u < 256; ++u) {
        Yv12Source src(width, rows, width);
        for (int r = 0; r < rows; ++r)
            for (int x = 0; x < width; ++x)
                src.Luma(r)[x] = static_cast<BYTE>(4 * (r / 2) + 2 * (r % 2) + x % 2);
        for (int r = 0; r < rows / 2; ++r)
            for (int x = 0; x < width / 2; ++x) {
                src.U(r)[x] = static_cast<BYTE>(u);
                src.V(r)[x] = static_cast<BYTE>(x);
            }
        GuardedFrame table(width * 3, rows);
        Yv12ToRgb24_1x1(engine, src.Data(), 0, table.Data(), width, rows, 0);
        for (const RgbCase& c : kCases) {
            if (c.group == 0)
                continue;
            GuardedFrame simd(width * 3, rows);
            c.kernel(engine, src.Data(), 0, simd.Data(), width, rows, 0);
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

// Y 255 with grey chroma: 255 in the Q13 groups, 254 by the table conversion; -1 where a
// column stays unwritten.
struct LeftoverCase {
    ScaleKernelFn kernel;
    int width;
    int simdColumns;
    int tableColumns;
};

TEST(Yv12ToRgbKernels, ColumnsAfterTheGroupsGoToTheTableConversionAndAnOddLastColumnStaysUnwritten)
{
    const LeftoverCase kLeftovers[] = {
        {&Yv12ToRgb24_1x1_SSE2, 20, 16, 4}, {&Yv12ToRgb24_1x1_SSE2, 12, 0, 12}, {&Yv12ToRgb24_1x1_SSE2, 21, 16, 4},
        {&Yv12ToRgb24_1x1_SSE3, 33, 32, 0}, {&Yv12ToRgb24_1x1_MMX, 13, 8, 4},   {&Yv12ToRgb24_1x1_MMX, 7, 0, 6},
        {&Yv12ToRgb24_1x1, 5, 0, 4},
    };
    CQZ_Scale engine;
    for (const LeftoverCase& c : kLeftovers) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " SIMD columns " << c.simdColumns);
        // Exactly sized: the unwritten odd column would read past the last chroma sample.
        Yv12Source src(c.width, 2, c.width);
        src.Fill(255, 128, 128);
        GuardedFrame dst(3 * c.width, 2);
        c.kernel(engine, src.Data(), 0, dst.Data(), c.width, 2, 0);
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
    CQZ_Scale engine;
    for (const RgbCase& c : kCases)
        for (int height : {4, -4, 5, -5}) {
            SCOPED_TRACE(testing::Message() << c.name << " height " << height);
            const int rows = std::abs(height), width = 16;
            Yv12Source src(width, rows, width);
            src.Fill(0, 128, 240);
            for (int r = 0; r < rows; ++r)
                std::fill(src.Luma(r), src.Luma(r) + width, static_cast<BYTE>(40 + 40 * r));
            std::fill(src.V(1), src.V(1) + width / 2, BYTE(16));
            GuardedFrame dst(width * c.dstBytes, rows);
            c.kernel(engine, src.Data(), 0, dst.Data(), width, height, 0);
            for (int y = 0; y < 4; ++y) {
                const int row = height < 0 ? rows - 1 - y : y;
                const int luma = 40 + 40 * y, v = y < 2 ? 240 : 16;
                std::vector<BYTE> pixel(c.dstBytes);
                c.pack(pixel.data(), c.group ? Q13FormModel(luma, 128, v) : TableConversionModel(luma, 128, v));
                EXPECT_EQ(std::vector<BYTE>(dst.Row(row), dst.Row(row) + c.dstBytes), pixel) << "source row " << y;
            }
            if (rows == 5) {
                const int untouched = height < 0 ? 0 : 4;
                EXPECT_EQ(std::vector<BYTE>(dst.Row(untouched), dst.Row(untouched) + width * c.dstBytes),
                          std::vector<BYTE>(width * c.dstBytes, GuardedFrame::kGuard));
            }
        }
}

} // namespace
