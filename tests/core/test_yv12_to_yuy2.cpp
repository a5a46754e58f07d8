// The YV12-to-YUY2 kernels of every tier against the model: the interleave and the block
// sums of the reductions, chroma shared by each pair of converted rows, the flip that writes
// from the last row up, odd sizes left unwritten, and the SIMD interleave's loop choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/CQZ_Scale.h"
#include "kernels/yuv/Yv12ToYuy2.h"
#include "support/Frames.h"
#include "support/Yv12Model.h"

namespace {

struct Yuy2Case {
    const char* name;
    ScaleKernelFn kernel;
    int hf, vf;
    int group; // SIMD kernels: pixels per group; 0 for scalar kernels
};

#define YUY2_CASE(fn, hf, vf, group) {#fn, &fn, hf, vf, group}

const Yuy2Case kCases[] = {
    YUY2_CASE(Yv12ToYuy2_1x1, 1, 1, 0),
    YUY2_CASE(Yv12ToYuy2_Half, 2, 2, 0),
    YUY2_CASE(Yv12ToYuy2_Quarter, 4, 4, 0),
    YUY2_CASE(Yv12ToYuy2_HalfH, 2, 1, 0),
    YUY2_CASE(Yv12ToYuy2_QuarterHHalfV, 4, 2, 0),
    YUY2_CASE(Yv12ToYuy2_HalfV, 1, 2, 0),
    YUY2_CASE(Yv12ToYuy2_Eighth, 8, 8, 0),
    YUY2_CASE(Yv12ToYuy2_EighthHQuarterV, 8, 4, 0),
    YUY2_CASE(Yv12ToYuy2_1x1_MMX, 1, 1, 16),
    YUY2_CASE(Yv12ToYuy2_1x1_SSE2, 1, 1, 32),
    YUY2_CASE(Yv12ToYuy2_1x1_SSE3, 1, 1, 32),
};

std::string CheckAgainstModel(const CQZ_Scale& engine, const Yuy2Case& c, int width, int height, int srcPitch,
                              int dstPitch, int misalign = 0)
{
    const int rows = std::abs(height);
    const int lumaPitch = srcPitch > 0 ? srcPitch : c.hf * width;
    Yv12Source src(c.hf * width, c.vf * rows, lumaPitch, misalign);
    src.FillNoise(static_cast<uint32_t>(width * 131 + height * 7 + lumaPitch));
    GuardedFrame actual(2 * width, rows, dstPitch);
    GuardedFrame expected(2 * width, rows, dstPitch);
    c.kernel(engine, src.Data(), srcPitch, actual.Data(), width, height, dstPitch);
    ModelYv12ToYuy2(c.hf, c.vf, src.Data(), lumaPitch, expected.Data(), width, height, expected.Pitch());
    if (!actual.GuardsIntact())
        return "guard bytes overwritten";
    return FirstDifference(expected.Pixels(), actual.Pixels());
}

std::string Describe(const Yuy2Case& c, int width, int height, int srcPitch, int dstPitch)
{
    return std::string(c.name) + " width " + std::to_string(width) + " height " + std::to_string(height) + " pitches "
        + std::to_string(srcPitch) + "/" + std::to_string(dstPitch);
}

TEST(Yv12ToYuy2Kernels, EveryKernelMatchesTheModelOverWidthsHeightsAndPitches)
{
    CQZ_Scale engine;
    const int kHeights[] = {4, 5, 7, 1, 2, 0, -4, -5, -7, -2};
    for (const Yuy2Case& c : kCases) {
        const int widest = c.group ? 2 * c.group + 1 : 19;
        for (int width = 0; width <= widest; ++width)
            for (int height : kHeights) {
                const int sourceWidth = c.hf * width;
                const struct {
                    int src, dst;
                } kPitches[] = {{0, 0}, {sourceWidth + 9, 2 * width + 6}, {-5, -2}};
                for (const auto& pitch : kPitches)
                    ASSERT_EQ(CheckAgainstModel(engine, c, width, height, pitch.src, pitch.dst), "")
                        << Describe(c, width, height, pitch.src, pitch.dst);
            }
    }
}

TEST(Yv12ToYuy2Kernels, EveryKernelReadsAWiderPitchAndFindsTheChromaPlanesAfterIt)
{
    CQZ_Scale engine;
    for (const Yuy2Case& c : kCases)
        for (int height : {6, -6, 5})
            ASSERT_EQ(CheckAgainstModel(engine, c, 320 / c.hf, height, 384, 0), "") << Describe(c, 320, height, 384, 0);
}

// Luma 0 everywhere; chroma sample (column, row) of U is 10 + row * 16 + column and of V
// 200 - the same, so every chroma block has a known sum.
void FillChromaRamp(Yv12Source& src, int chromaColumns, int chromaRows)
{
    for (int r = 0; r < chromaRows; ++r)
        for (int x = 0; x < chromaColumns; ++x) {
            src.U(r)[x] = static_cast<BYTE>(10 + 16 * r + x);
            src.V(r)[x] = static_cast<BYTE>(200 - 16 * r - x);
        }
}

int RampU(int column, int row)
{
    return 10 + 16 * row + column;
}

struct ChromaCase {
    ScaleKernelFn kernel;
    int hf, vf;
    // U of macropixel j of destination rows 2k and 2k + 1.
    int (*expectedU)(int j, int k);
};

TEST(Yv12ToYuy2Kernels, ConvertedRowPairsShareTheChromaOfTheirBlocks)
{
    const ChromaCase kChroma[] = {
        // 1x1: rows 0 and 1 carry chroma row 0, rows 2 and 3 chroma row 1.
        {&Yv12ToYuy2_1x1, 1, 1, [](int j, int k) { return RampU(j, k); }},
        {&Yv12ToYuy2_1x1_SSE2, 1, 1, [](int j, int k) { return RampU(j, k); }},
        // Half: the mean of chroma rows 2k and 2k + 1 over columns 2j and 2j + 1.
        {&Yv12ToYuy2_Half, 2, 2,
         [](int j, int k) {
             return (RampU(2 * j, 2 * k) + RampU(2 * j + 1, 2 * k) + RampU(2 * j, 2 * k + 1) + RampU(2 * j + 1, 2 * k + 1))
                 >> 2;
         }},
        // HalfH: the mean of two neighbours of chroma row k.
        {&Yv12ToYuy2_HalfH, 2, 1, [](int j, int k) { return (RampU(2 * j, k) + RampU(2 * j + 1, k)) >> 1; }},
        // HalfV: the mean of chroma rows 2k and 2k + 1 in column j.
        {&Yv12ToYuy2_HalfV, 1, 2, [](int j, int k) { return (RampU(j, 2 * k) + RampU(j, 2 * k + 1)) >> 1; }},
    };
    CQZ_Scale engine;
    const int width = 8, rows = 4;
    for (const ChromaCase& c : kChroma) {
        Yv12Source src(c.hf * width, c.vf * rows, c.hf * width);
        src.Fill(0, 0, 0);
        FillChromaRamp(src, c.hf * width / 2, c.vf * rows / 2);
        GuardedFrame dst(2 * width, rows);
        c.kernel(engine, src.Data(), 0, dst.Data(), width, rows, 0);
        for (int y = 0; y < rows; ++y)
            for (int j = 0; j < width / 2; ++j)
                ASSERT_EQ(dst.Row(y)[4 * j + 1], c.expectedU(j, y / 2)) << "hf " << c.hf << " vf " << c.vf << " row " << y
                                                                        << " macropixel " << j;
    }
}

TEST(Yv12ToYuy2Kernels, HalfAveragesLumaOverTwoSourceRowsPerDestinationRow)
{
    // Source luma rows 0-1 hold 100 and 50, rows 2-3 hold 20 and 30.
    CQZ_Scale engine;
    Yv12Source src(8, 4, 8);
    src.Fill(0, 128, 128);
    const BYTE kRows[] = {100, 50, 20, 30};
    for (int r = 0; r < 4; ++r)
        std::fill(src.Luma(r), src.Luma(r) + 8, kRows[r]);
    GuardedFrame dst(8, 2);
    Yv12ToYuy2_Half(engine, src.Data(), 0, dst.Data(), 4, 2, 0);
    EXPECT_EQ(dst.Row(0)[0], 75);
    EXPECT_EQ(dst.Row(1)[2], 25);
    EXPECT_EQ(dst.Row(0)[1], dst.Row(1)[1]);
}

TEST(Yv12ToYuy2Kernels, OddHeightWritesEvenRowsFromTheTopOrFromTheLastRowUp)
{
    CQZ_Scale engine;
    for (const Yuy2Case& c : kCases)
        for (int height : {7, -7}) {
            SCOPED_TRACE(testing::Message() << c.name << " height " << height);
            const int width = 40;
            Yv12Source src(c.hf * width, c.vf * 7, c.hf * width);
            src.FillNoise(5);
            GuardedFrame dst(2 * width, 7);
            c.kernel(engine, src.Data(), 0, dst.Data(), width, height, 0);
            const int untouched = height < 0 ? 0 : 6;
            for (int r = 0; r < 7; ++r) {
                const std::vector<BYTE> row(dst.Row(r), dst.Row(r) + 2 * width);
                const bool unwritten = row == std::vector<BYTE>(2 * width, GuardedFrame::kGuard);
                EXPECT_EQ(unwritten, r == untouched) << "row " << r;
            }
        }
}

TEST(Yv12ToYuy2Kernels, SimdInterleaveEqualsTheScalarOneOnAWholeFrame)
{
    CQZ_Scale engine;
    for (const Yuy2Case& c : kCases) {
        if (c.group == 0)
            continue;
        for (int width : {40, 20, 720}) {
            Yv12Source src(width, 10, width);
            src.FillNoise(static_cast<uint32_t>(width));
            GuardedFrame simd(2 * width, 10), scalar(2 * width, 10);
            c.kernel(engine, src.Data(), 0, simd.Data(), width, -10, 0);
            Yv12ToYuy2_1x1(engine, src.Data(), 0, scalar.Data(), width, -10, 0);
            EXPECT_EQ(FirstDifference(scalar.Pixels(), simd.Pixels()), "") << c.name << " width " << width;
        }
    }
}

} // namespace
