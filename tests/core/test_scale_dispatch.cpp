// Mode choice, argument passing and refusals of Scale and ScaleAligned, seen through a
// recording kernel put into the cells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/CQZ_Scale.h"
#include "support/RecordingKernel.h"

namespace {

// Checks how a scaling request becomes a mode, a kernel call or a refusal, without converting
// pixels. A table of recorders, one per mode, is put into the engine's same-format cells, and a
// call through Scale or ScaleAligned leaves its arguments in the global g_kernelCall, where tag
// tells which mode's cell was taken. The ratio tests skip the engine and call ChooseScaleMode
// directly, comparing it with fixed expectations and with a second rule computed in float. Tests
// that repeat calls reset g_kernelCall first when they need per-call counts, while the refusal
// tests let the count run on so that one stray call shows.
const ScaleKernelFn kRecorders[MODE_COUNT] = {
    RecordingKernel<0>, RecordingKernel<1>, RecordingKernel<2>, RecordingKernel<3>, RecordingKernel<4>,
    RecordingKernel<5>, RecordingKernel<6>, RecordingKernel<7>, RecordingKernel<8>,
};

// The frames are 16 bytes while the tests name sizes up to hundreds of millions of pixels, so the
// pointers serve only as identities to compare. A real kernel in a cell these tests reach would
// run past both arrays.
class ScaleDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine is new for each test because the framework builds a fresh fixture, but the
        // recorded call is global and would carry over from the test before.
        g_kernelCall = KernelCall();
        // Only cells whose source and destination formats are equal are replaced, which is enough
        // here because Scale and ScaleAligned take a single format. The position in kRecorders is
        // the mode, so a recorder's tag can be compared with a ScaleMode.
        for (int f = 0; f < FILTER_COUNT; ++f)
            for (int p = 0; p < FORMAT_COUNT; ++p)
                for (int m = 0; m < MODE_COUNT; ++m)
                    engine.m_kernelTable[f][p][p][m] = kRecorders[m];
    }

    CQZ_Scale engine;
    BYTE src[16] = {};
    BYTE dst[16] = {};
};

// A geometry and the mode expected for it. A negative dstHeight asks for a flipped picture and
// must not change the mode.
struct ModeCase {
    int srcWidth, srcHeight, dstWidth, dstHeight;
    ScaleMode mode;
};

TEST_F(ScaleDispatch, ChoosesTheFixedModeFromBothRatios)
{
    const ModeCase cases[] = {
        {720, 480, 720, 480, SCALE_1X1},
        {720, 480, 720, -480, SCALE_1X1},
        {720, 480, 360, 240, SCALE_HALF},
        {640, 480, 160, 120, SCALE_QUARTER},
        {640, 480, 320, 480, SCALE_HALF_H},
        {640, 480, 160, 240, SCALE_QUARTER_H_HALF_V},
        {640, 480, 640, 240, SCALE_HALF_V},
        {640, 480, 80, 60, SCALE_EIGHTH},
        {640, 480, 80, 120, SCALE_EIGHTH_H_QUARTER_V},
        {640, 480, 320, -240, SCALE_HALF},
    };
    for (const ModeCase& c : cases) {
        // Cleared for each case, so a count of 1 means exactly one kernel call for this geometry.
        g_kernelCall = KernelCall();
        EXPECT_EQ(engine.Scale(src, c.srcWidth, c.srcHeight, 0, dst, c.dstWidth, c.dstHeight, 0, PF_RGB24,
                               FILTER_AVERAGE),
                  1);
        EXPECT_EQ(g_kernelCall.count, 1);
        EXPECT_EQ(g_kernelCall.tag, c.mode) << c.srcWidth << "x" << c.srcHeight << " -> " << c.dstWidth << "x"
                                       << c.dstHeight;
    }
}

TEST(ScaleModeChoice, OtherRatiosAreAnyRatio)
{
    // The ratios must be tested as exact multiples. For example 33554431 / 16777216 is 2 - 2^-24,
    // halfway between two floats, and rounds to 2.0, yet the source is one pixel short of double.
    // A destination side of 0 must also give SCALE_ANY, with no division by it.
    const ModeCase cases[] = {
        {640, 480, 160, 480, SCALE_ANY},  // 4 x 1 is not a fixed pair
        {320, 240, 640, 480, SCALE_ANY},  // enlargement
        {720, 480, 240, 160, SCALE_ANY},  // reduction by 3
        {720, 576, 360, 290, SCALE_ANY},
        {720, 576, 0, 288, SCALE_ANY},
        {720, 576, 360, 0, SCALE_ANY},
        // Near multiples whose single-precision ratio rounds to a fixed factor.
        {33554431, 1, 16777216, 1, SCALE_ANY},
        {8, 134217727, 1, 16777216, SCALE_ANY},
        {16777217, 16777217, 16777216, 16777216, SCALE_ANY},
        {2147483647, 1, 1073741824, 1, SCALE_ANY},
        // Exact multiples stay fixed at any size.
        {33554432, 1, 16777216, 1, SCALE_HALF_H},
        {2147483640, 2147483640, 268435455, -268435455, SCALE_EIGHTH},
    };
    for (const ModeCase& c : cases)
        EXPECT_EQ(ChooseScaleMode(c.srcWidth, c.srcHeight, c.dstWidth, c.dstHeight), c.mode)
            << c.srcWidth << "x" << c.srcHeight << " -> " << c.dstWidth << "x" << c.dstHeight;
}

// The single-precision rule: both quotients rounded to float and compared with the
// factors. Below 2^24 the exact rule must give the same modes.
ScaleMode ModeFromSinglePrecisionRatios(int srcWidth, int srcHeight, int dstWidth, int dstHeight)
{
    // The quotient is formed in double and rounded to float once, which is where a near multiple
    // can collapse onto a factor.
    const float x = static_cast<float>(static_cast<double>(srcWidth) / dstWidth);
    // The sign of the destination height only flips, so it is dropped before the comparison.
    const float y = std::fabs(static_cast<float>(static_cast<double>(srcHeight) / dstHeight));
    // Comparing floats for equality works because 1, 2, 4 and 8 are exact in binary. Pairs not
    // listed, such as 4 x 1 or 2 x 4, fall through to SCALE_ANY.
    const struct { float x, y; ScaleMode mode; } kFactors[] = {
        {1, 1, SCALE_1X1}, {2, 1, SCALE_HALF_H}, {1, 2, SCALE_HALF_V}, {2, 2, SCALE_HALF},
        {4, 2, SCALE_QUARTER_H_HALF_V}, {4, 4, SCALE_QUARTER}, {8, 4, SCALE_EIGHTH_H_QUARTER_V}, {8, 8, SCALE_EIGHTH},
    };
    for (const auto& f : kFactors)
        if (f.x == x && f.y == y)
            return f.mode;
    return SCALE_ANY;
}

TEST(ScaleModeChoice, BelowTwoToThe24ItMatchesTheSinglePrecisionRule)
{
    // Destinations at and next to powers of two put the quotients close to where float spacing
    // changes. The tightest is 2^23 - 1 with source 2^24 - 1: the ratio is 2 + 1/(2^23 - 1), just
    // over half a float step above 2, so it still rounds away from 2.
    const int kDestinations[] = {1, 2, 3, 7, 90, 240, 360, 1 << 20, (1 << 21) - 1, 1 << 21, (1 << 22) - 1,
                                 (1 << 23) - 1, (1 << 23) + 1, (1 << 24) - 1};
    const int kFactors[] = {1, 2, 4, 8};
    for (int dst : kDestinations) {
        for (int factor : kFactors) {
            for (int delta = -2; delta <= 2; ++delta) {
                const int64_t src = static_cast<int64_t>(factor) * dst + delta;
                // Destination 1 with factor 1 and delta -1 would give an empty source. From 2^24
                // up the two rules may differ, as 16777217 / 16777216 rounds to 1.0.
                if (src < 1 || src >= (1 << 24))
                    continue;
                const int n = static_cast<int>(src);
                // The near multiple across, then down with a flipped destination.
                const ModeCase geometries[] = {{n, 480, dst, 240, SCALE_ANY}, {480, n, 240, -dst, SCALE_ANY}};
                for (const ModeCase& g : geometries)
                    ASSERT_EQ(ChooseScaleMode(g.srcWidth, g.srcHeight, g.dstWidth, g.dstHeight),
                              ModeFromSinglePrecisionRatios(g.srcWidth, g.srcHeight, g.dstWidth, g.dstHeight))
                        << g.srcWidth << "x" << g.srcHeight << " -> " << g.dstWidth << "x" << g.dstHeight;
            }
        }
    }
}

struct SourceSize {
    int width, height;
};

// Empty and negative sources, the top-down bitmap height -64 among them.
const SourceSize kUnusableSources[] = {{0, 2}, {4, 0}, {-4, 2}, {4, -64}, {0, 0}, {-640, 480}, {1, -1}};

TEST_F(ScaleDispatch, SourcesSmallerThanOnePixelAreRefusedInEveryFormat)
{
    for (int format = 0; format < FORMAT_COUNT; ++format) {
        for (int filter = 0; filter < FILTER_COUNT; ++filter) {
            for (const SourceSize& size : kUnusableSources) {
                SCOPED_TRACE(testing::Message() << "format " << format << " filter " << filter << " source "
                                                << size.width << "x" << size.height);
                const PixelFormat f = static_cast<PixelFormat>(format);
                const ScaleFilter sf = static_cast<ScaleFilter>(filter);
                // A destination of 4 x 2 and one of 48 x 32 are both tried, so the refusal does
                // not hang on the requested ratio.
                EXPECT_EQ(engine.Scale(src, size.width, size.height, 0, dst, 4, 2, 0, f, sf), 0);
                EXPECT_EQ(engine.Scale(src, size.width, size.height, 0, dst, 48, 32, 0, f, sf), 0);
                int w = 32, h = 32;
                EXPECT_EQ(engine.ScaleAligned(src, size.width, size.height, 0, dst, &w, &h, 0, f, sf), 0);
                // Width and height are in-out arguments, and a refused call must leave the
                // caller's values as they were, not rounded.
                EXPECT_EQ(w, 32);
                EXPECT_EQ(h, 32);
                EXPECT_EQ(g_kernelCall.count, 0);
                // The refusal has to come before resampling tables are built. The engine is shared
                // by the whole loop, so a table built by an earlier combination would show here
                // too.
                EXPECT_EQ(engine.m_tableKind, CQZ_Scale::RESAMPLE_TABLES_NONE);
            }
        }
    }
}

TEST_F(ScaleDispatch, MissingFramesAreRefused)
{
    int w = 32, h = 32;
    // 64 to 32 is a fixed ratio and 64 to 48 is not, so the missing frame is tried on both the
    // fixed-mode and the any-ratio route.
    EXPECT_EQ(engine.Scale(nullptr, 64, 64, 0, dst, 32, 32, 0, PF_YUY2, FILTER_AVERAGE), 0);
    EXPECT_EQ(engine.Scale(src, 64, 64, 0, nullptr, 32, 32, 0, PF_YUY2, FILTER_AVERAGE), 0);
    EXPECT_EQ(engine.Scale(nullptr, 64, 64, 0, dst, 48, 48, 0, PF_RGB24, FILTER_DROP), 0);
    EXPECT_EQ(engine.ScaleAligned(nullptr, 64, 64, 0, dst, &w, &h, 0, PF_RGB24, FILTER_AVERAGE), 0);
    EXPECT_EQ(engine.ScaleAligned(src, 64, 64, 0, nullptr, &w, &h, 0, PF_RGB32, FILTER_AVERAGE), 0);
    EXPECT_EQ(engine.ScaleAligned(src, 64, 48, 0, nullptr, &w, &h, 0, PF_YUY2, FILTER_DROP), 0);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(g_kernelCall.count, 0);
    EXPECT_EQ(engine.m_tableKind, CQZ_Scale::RESAMPLE_TABLES_NONE);
}

TEST_F(ScaleDispatch, ANegativeDestinationWidthIsRefusedWhileANegativeHeightFlips)
{
    // By size alone these three would be a half, a 1:1 and an any-ratio request; the negative
    // width is what refuses them.
    EXPECT_EQ(engine.Scale(src, 64, 32, 0, dst, -32, 16, 0, PF_RGB24, FILTER_AVERAGE), 0);
    EXPECT_EQ(engine.Scale(src, 64, 32, 0, dst, -64, -32, 0, PF_YUY2, FILTER_DROP), 0);
    EXPECT_EQ(engine.Scale(src, 64, 32, 0, dst, -48, 16, 0, PF_RGB24, FILTER_DROP), 0);
    int w = -32, h = 32;
    EXPECT_EQ(engine.ScaleAligned(src, 64, 64, 0, dst, &w, &h, 0, PF_RGB24, FILTER_AVERAGE), 0);
    EXPECT_EQ(w, -32);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(g_kernelCall.count, 0);

    // The same source with only the height negative is accepted, and the kernel receives the
    // height with its sign.
    EXPECT_EQ(engine.Scale(src, 64, 32, 0, dst, 32, -16, 0, PF_RGB24, FILTER_AVERAGE), 1);
    EXPECT_EQ(g_kernelCall.tag, SCALE_HALF);
    EXPECT_EQ(g_kernelCall.height, -16);
}

// Rows whose byte count an int cannot hold cannot be addressed by the kernels.
TEST_F(ScaleDispatch, RowsTooLongToAddressAreRefused)
{
    // This is 2^30 pixels, which at 2 bytes each makes 2^31 bytes, one more than an int holds.
    const int kWide = INT32_MAX / 2 + 1;
    EXPECT_EQ(engine.Scale(src, kWide, 1, 0, dst, kWide, 1, 0, PF_YUY2, FILTER_AVERAGE), 0);
    EXPECT_EQ(engine.Scale(src, INT32_MAX / 3 + 1, 1, 0, dst, 16, 1, 0, PF_RGB24, FILTER_DROP), 0);
    // Here the source row is short and the destination row is the one that overflows, so both
    // sides need the check.
    EXPECT_EQ(engine.Scale(src, 16, 1, 0, dst, INT32_MAX / 4 + 1, 1, 0, PF_RGB32, FILTER_AVERAGE), 0);
    EXPECT_EQ(g_kernelCall.count, 0);
    // The largest RGB32 row that fits: 536870911 pixels of 4 bytes are 2147483644 bytes.
    EXPECT_EQ(engine.Scale(src, INT32_MAX / 4, 2, 0, dst, INT32_MAX / 4, 2, 0, PF_RGB32, FILTER_AVERAGE), 1);
    EXPECT_EQ(g_kernelCall.tag, SCALE_1X1);
}

TEST_F(ScaleDispatch, ScaleAlignedStartsAYuy2CropOnAWholePixelPair)
{
    // 720 wide into 100: 96 wide from a crop of trunc(7.2 x 96) = 691, centred 14 pixels
    // right; into 102 (ratio 7.0588...): 96 from 677, whose centred start 21 is odd.
    // Both start 2 rows down (576 rows cropped to 572).
    const struct {
        // A YUY2 pixel pair is stored as Y U Y V, so a start on an odd column would exchange U and
        // V. Hence 21 becomes 20 there, while the RGB formats keep 21.
        int width;
        PixelFormat format;
        int bytesPerPixel;
        int column;
    } cases[] = {
        {100, PF_YUY2, 2, 14}, {102, PF_YUY2, 2, 20}, {102, PF_RGB24, 3, 21}, {102, PF_RGB32, 4, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " format " << c.format);
        g_kernelCall = KernelCall();
        int w = c.width, h = 290;
        ASSERT_EQ(engine.ScaleAligned(src, 720, 576, 0, dst, &w, &h, 0, c.format, FILTER_DROP), 1);
        // The source pitch is 0, meaning packed, so two rows down is 2 x 720 pixels of the full
        // source width, not of the crop.
        EXPECT_EQ(g_kernelCall.src, src + c.bytesPerPixel * (c.column + 2 * 720));
    }
}

// 2^24 + 7 into 16: the single-precision ratio 1048576.5 times 16 is one pixel more than
// the source has. The crop keeps to the source.
TEST_F(ScaleDispatch, ScaleAlignedNeverCropsMoreThanTheSource)
{
    const int kWidth = (1 << 24) + 7;
    int w = 16, h = 16;
    ASSERT_EQ(engine.ScaleAligned(src, kWidth, 16, 0, dst, &w, &h, 0, PF_RGB24, FILTER_DROP), 1);
    EXPECT_EQ(g_kernelCall.src, src);
    // m_srcWidth holds the crop, so 16777224 here would mean reading one pixel past the row.
    EXPECT_EQ(engine.m_srcWidth, kWidth);
    EXPECT_EQ(engine.m_dstWidth, 16);
}

TEST_F(ScaleDispatch, ScaleAlignedRoundsTheDestinationAndCentresTheCrop)
{
    // 720 x 480 to 360 x 240: X = Y = 2, 352 x 240, crop 704 x 480 moved 8 pixels right.
    int w = 360, h = 240;
    EXPECT_EQ(engine.ScaleAligned(src, 720, 480, 0, dst, &w, &h, 0, PF_YUY2, FILTER_AVERAGE), 1);
    EXPECT_EQ(g_kernelCall.tag, SCALE_HALF);
    EXPECT_EQ(g_kernelCall.src, src + 2 * 8);
    // The pitch stays that of the whole source row, 1440 bytes; the crop's own 1408 would shear
    // the picture.
    EXPECT_EQ(g_kernelCall.srcPitch, 720 * 2);
    EXPECT_EQ(g_kernelCall.width, 352);
    EXPECT_EQ(g_kernelCall.height, 240);
    EXPECT_EQ(w, 352);
    EXPECT_EQ(h, 240);
}

TEST_F(ScaleDispatch, ScaleAlignedKeepsTheSignAndMovesByRows)
{
    // 400 x 200 RGB32 at 2 x 2 into 200 x -100 (rounded 192 x -96): crop 384 x 192.
    int w = 200, h = -100;
    EXPECT_EQ(engine.ScaleAligned(src, 400, 200, 2000, dst, &w, &h, 0, PF_RGB32, FILTER_AVERAGE), 1);
    EXPECT_EQ(g_kernelCall.tag, SCALE_HALF);
    // Centring leaves (400 - 384) / 2 = 8 columns and (200 - 192) / 2 = 4 rows, stepped by the
    // padded pitch of 2000. The move is downwards even though the output is flipped.
    EXPECT_EQ(g_kernelCall.src, src + 4 * 8 + 2000 * 4);
    EXPECT_EQ(g_kernelCall.srcPitch, 2000);
    EXPECT_EQ(g_kernelCall.width, 192);
    EXPECT_EQ(g_kernelCall.height, -96);
    EXPECT_EQ(w, 192);
    EXPECT_EQ(h, -96);
}

TEST_F(ScaleDispatch, ScaleAlignedWithoutAKernelFormatStillRoundsAtFixedModes)
{
    int w = 100, h = 50;
    EXPECT_EQ(engine.ScaleAligned(src, 100, 50, 0, dst, &w, &h, 0, PF_YV12, FILTER_AVERAGE), 1);
    // A 96 x 48 crop of 100 x 50 would be centred 2 columns and 1 row in, but for this format the
    // source pointer is passed on unmoved.
    EXPECT_EQ(g_kernelCall.src, src);
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 48);
}

// At any ratio the cell gets width 0 and the signed height; the cache holds the crop and
// the absolute rounded height. Without a kernel nothing is written back.
TEST_F(ScaleDispatch, ScaleAlignedAtAnyRatioPassesTheCropToTheTables)
{
    // 720 / 360 is exactly 2, but 576 / 290 is about 1.99, so the height alone makes these cases
    // any-ratio.
    const struct {
        PixelFormat format;
        ScaleFilter filter;
        int srcPitch;
        int result;
        int calls;
        int width, height;        // written back
        ptrdiff_t srcOffset;      // of the moved source
    } cases[] = {
        // 720 x 576 into 360 x -290: 352 x -288 from the 704 x 572 crop 8 pixels right, 2 rows down.
        {PF_YUY2, FILTER_AVERAGE, 0, 1, 1, 352, -288, 2 * 8 + 2 * 1440},
        {PF_RGB24, FILTER_DROP, 2500, 1, 1, 352, -288, 3 * 8 + 2 * 2500},
        {PF_YV12, FILTER_AVERAGE, 0, 0, 0, 360, -290, 0},
        {PF_YV12, FILTER_DROP, 0, 0, 0, 360, -290, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " filter " << c.filter);
        g_kernelCall = KernelCall();
        int w = 360, h = -290;
        EXPECT_EQ(engine.ScaleAligned(src, 720, 576, c.srcPitch, dst, &w, &h, 77, c.format, c.filter), c.result);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        ASSERT_EQ(g_kernelCall.count, c.calls);
        // The refused cases have no recorded call, so the checks below would compare against an
        // empty record.
        if (!c.calls)
            continue;
        EXPECT_EQ(g_kernelCall.tag, SCALE_ANY);
        EXPECT_EQ(g_kernelCall.src, src + c.srcOffset);
        // Only the YUY2 case passes pitch 0, so the packed fallback can be written with 2 bytes
        // per pixel.
        EXPECT_EQ(g_kernelCall.srcPitch, c.srcPitch > 0 ? c.srcPitch : 2 * 720);
        EXPECT_EQ(g_kernelCall.width, 0);
        EXPECT_EQ(g_kernelCall.height, -288);
        EXPECT_EQ(g_kernelCall.dstPitch, 77);
        EXPECT_EQ(engine.m_srcWidth, 704);
        EXPECT_EQ(engine.m_srcHeight, 572);
        EXPECT_EQ(engine.m_dstWidth, 352);
        EXPECT_EQ(engine.m_dstHeight, 288);
    }
}

TEST(ScaleEngine, StartsWithAnEmptyResamplerState)
{
    // A plain engine is used because no kernel runs; null buffers and zero sizes mean no geometry
    // is cached yet.
    CQZ_Scale engine;
    EXPECT_EQ(engine.m_rowIndex, nullptr);
    EXPECT_EQ(engine.m_pairTable, nullptr);
    EXPECT_EQ(engine.m_chromaLine, nullptr);
    EXPECT_EQ(engine.m_srcWidth, 0);
    EXPECT_EQ(engine.m_dstHeight, 0);
}

} // namespace
