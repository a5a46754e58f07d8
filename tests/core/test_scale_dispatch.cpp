// Mode choice, argument passing and refusals of Scale and ScaleAligned, seen through a
// recording kernel put into the cells.
#include <gtest/gtest.h>

#include "engine/CQZ_Scale.h"
#include "support/RecordingKernel.h"

namespace {

const ScaleKernelFn kRecorders[MODE_COUNT] = {
    RecordingKernel<0>, RecordingKernel<1>, RecordingKernel<2>, RecordingKernel<3>, RecordingKernel<4>,
    RecordingKernel<5>, RecordingKernel<6>, RecordingKernel<7>, RecordingKernel<8>,
};

class ScaleDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_kernelCall = KernelCall();
        for (int f = 0; f < FILTER_COUNT; ++f)
            for (int p = 0; p < FORMAT_COUNT; ++p)
                for (int m = 0; m < MODE_COUNT; ++m)
                    engine.m_kernelTable[f][p][p][m] = kRecorders[m];
    }

    CQZ_Scale engine;
    BYTE src[16] = {};
    BYTE dst[16] = {};
};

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
        {-640, 480, 320, -240, SCALE_HALF},
    };
    for (const ModeCase& c : cases) {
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
    const ModeCase cases[] = {
        {640, 480, 160, 480, SCALE_ANY},  // 4 x 1 is not a fixed pair
        {320, 240, 640, 480, SCALE_ANY},  // enlargement
        {720, 480, 240, 160, SCALE_ANY},  // reduction by 3
        {720, 576, 360, 290, SCALE_ANY},
        {720, 576, 0, 288, SCALE_ANY},
        {720, 576, 360, 0, SCALE_ANY},
    };
    for (const ModeCase& c : cases)
        EXPECT_EQ(ChooseScaleMode(ScaleRatio(c.srcWidth, c.dstWidth), ScaleRatio(c.srcHeight, c.dstHeight)), c.mode);
}

TEST_F(ScaleDispatch, PassesFramesThroughToTheCellOnItsEngine)
{
    EXPECT_EQ(engine.Scale(src, 64, 32, 200, dst, 32, -16, 100, PF_YUY2, FILTER_DROP), 1);
    EXPECT_EQ(g_kernelCall.engine, &engine);
    EXPECT_EQ(g_kernelCall.src, src);
    EXPECT_EQ(g_kernelCall.srcPitch, 200);
    EXPECT_EQ(g_kernelCall.dst, dst);
    EXPECT_EQ(g_kernelCall.width, 32);
    EXPECT_EQ(g_kernelCall.height, -16);
    EXPECT_EQ(g_kernelCall.dstPitch, 100);
    EXPECT_EQ(g_kernelCall.tag, SCALE_HALF);
}

TEST_F(ScaleDispatch, RefusesIndexesOutsideTheTable)
{
    EXPECT_EQ(engine.Scale(src, 8, 8, 0, dst, 8, 8, 0, static_cast<PixelFormat>(9), FILTER_AVERAGE), 0);
    EXPECT_EQ(engine.Scale(src, 8, 8, 0, dst, 8, 8, 0, static_cast<PixelFormat>(-1), FILTER_AVERAGE), 0);
    EXPECT_EQ(engine.Scale(src, 8, 8, 0, dst, 8, 8, 0, PF_RGB24, static_cast<ScaleFilter>(2)), 0);
    int w = 32, h = 32;
    EXPECT_EQ(engine.ScaleAligned(src, 64, 64, 0, dst, &w, &h, 0, PF_RGB24, static_cast<ScaleFilter>(-1)), 0);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(engine.ScaleAligned(src, 64, 64, 0, dst, nullptr, &h, 0, PF_RGB24, FILTER_AVERAGE), 0);
    EXPECT_EQ(g_kernelCall.count, 0);
}

TEST_F(ScaleDispatch, ScaleAlignedRoundsTheDestinationAndCentresTheCrop)
{
    // 720 x 480 to 360 x 240: X = Y = 2, 352 x 240, crop 704 x 480 moved 8 pixels right.
    int w = 360, h = 240;
    EXPECT_EQ(engine.ScaleAligned(src, 720, 480, 0, dst, &w, &h, 0, PF_YUY2, FILTER_AVERAGE), 1);
    EXPECT_EQ(g_kernelCall.tag, SCALE_HALF);
    EXPECT_EQ(g_kernelCall.src, src + 2 * 8);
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
    EXPECT_EQ(g_kernelCall.src, src);
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 48);
}

// At any ratio the cell gets width 0 and the signed height; the cache holds the crop and
// the absolute rounded height. Without a kernel nothing is written back.
TEST_F(ScaleDispatch, ScaleAlignedAtAnyRatioPassesTheCropToTheTables)
{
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
        if (!c.calls)
            continue;
        EXPECT_EQ(g_kernelCall.tag, SCALE_ANY);
        EXPECT_EQ(g_kernelCall.src, src + c.srcOffset);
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
    CQZ_Scale engine;
    EXPECT_EQ(engine.m_rowIndex, nullptr);
    EXPECT_EQ(engine.m_pairTable, nullptr);
    EXPECT_EQ(engine.m_chromaLine, nullptr);
    EXPECT_EQ(engine.m_srcWidth, 0);
    EXPECT_EQ(engine.m_dstHeight, 0);
}

} // namespace
