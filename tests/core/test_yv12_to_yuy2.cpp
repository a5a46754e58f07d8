// The YV12-to-YUY2 kernels of every tier against the model: the interleave and the block
// sums of the reductions, chroma shared by each pair of converted rows, the flip that writes
// from the last row up, odd sizes left unwritten, and the SIMD interleave's loop choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "kernels/yuv/Yv12ToYuy2.h"
#include "support/Yv12Model.h"

namespace {

const KernelCaseTable kCases("Yv12ToYuy2", kYv12Source, 2, {
    KERNEL_CASE(Yv12ToYuy2_1x1, 1, 1, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Yv12ToYuy2_Half, 2, 2, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Yv12ToYuy2_Quarter, 4, 4, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Yv12ToYuy2_HalfH, 2, 1, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Yv12ToYuy2_QuarterHHalfV, 4, 2, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Yv12ToYuy2_HalfV, 1, 2, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Yv12ToYuy2_Eighth, 8, 8, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Yv12ToYuy2_EighthHQuarterV, 8, 4, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Yv12ToYuy2_1x1_MMX, 1, 1, SUM_AND_SHIFT, 0, 16, nullptr),
    KERNEL_CASE(Yv12ToYuy2_1x1_SSE2, 1, 1, SUM_AND_SHIFT, 0, 32, nullptr),
    KERNEL_CASE(Yv12ToYuy2_1x1_SSE3, 1, 1, SUM_AND_SHIFT, 0, 32, nullptr),
#define SSE2_REDUCTION_CASE_(mode, modeName, hf, vf, unused) \
    KERNEL_CASE(Yv12ToYuy2_##modeName##_SSE2, hf, vf, SUM_AND_SHIFT, 0, 16, nullptr),
    KERNEL_MODES_1_TO_7(SSE2_REDUCTION_CASE_, )
#undef SSE2_REDUCTION_CASE_
#define SSSE3_REDUCTION_CASE_(mode, modeName, hf, vf, unused) \
    KERNEL_CASE(Yv12ToYuy2_##modeName##_SSSE3, hf, vf, SUM_AND_SHIFT, 0, 16, nullptr),
    KERNEL_MODES_1_TO_4_6_7(SSSE3_REDUCTION_CASE_, )
#undef SSSE3_REDUCTION_CASE_
});

const CQZ_Scale& kEngine = Yv12Engine();

TEST(Yv12ToYuy2Kernels, EveryKernelMatchesTheModelOverWidthsHeightsAndPlacements)
{
    for (const KernelCase& c : kCases.Cases()) {
        const Sweep sweep = {WidthRange(0, c.group ? 2 * c.group + 1 : 19), {4, 5, 7, 1, 2, 0, -4, -5, -7, -2},
                             Yv12Placements()};
        ASSERT_EQ(CheckSweep(kCases, c, sweep), "");
    }
}

TEST(Yv12ToYuy2Kernels, EveryKernelReadsAWiderPitchAndFindsTheChromaPlanesAfterIt)
{
    // 320 source pixels in rows of 384 bytes.
    const Placement wide = {"rows of 384 bytes", 0, {PITCH_PADDED, 64}, 0, {PITCH_PACKED, 0}};
    for (const KernelCase& c : kCases.Cases())
        for (int height : {6, -6, 5})
            ASSERT_EQ(KernelRun(kCases, c, 320 / c.hf, height, wide).Check(), "");
}

// A luma pitch of 32m + 1 halves to a chroma pitch of 16m: with the Y plane and the
// destination aligned, only the luma pitch tells that the odd luma rows are not.
TEST(Yv12ToYuy2Kernels, LumaPitchOfThirtyTwoMPlusOneTakesTheUnalignedLoop)
{
    for (const KernelCase& c : kCases.Cases())
        for (int width : {32, 64})
            for (int height : {4, -4})
                ASSERT_EQ(KernelRun(kCases, c, width, height, kLumaPitchOnePast).Check(), "");
}

// Each value the SIMD kernels test for their aligned loop moved off 16 bytes alone.
TEST(Yv12ToYuy2Kernels, LoopChoiceGivesTheSameBytesWithEachValueOff16Alone)
{
    ASSERT_TRUE(KernelRun(kCases, kCases.Find(&Yv12ToYuy2_1x1_SSE2), 64, 4, kAllAligned).AllFourAligned());
    for (const KernelCase& c : kCases.Cases()) {
        if (c.group == 0)
            continue;
        for (const Placement& placement : Yv12Placements())
            for (int height : {4, -4, 7})
                for (int width : {64, 40, 96})
                    ASSERT_EQ(KernelRun(kCases, c, width, height, placement).Check(), "");
    }
}

// Luma 0; chroma sample (column, row) of U is 10 + 16 row + column, so every chroma block
// has a known sum.
int RampU(int column, int row)
{
    return 10 + 16 * row + column;
}

struct ChromaCase {
    ScaleKernelFn kernel;
    // U of macropixel j of destination rows 2k and 2k + 1.
    int (*expectedU)(int j, int k);
};

TEST(Yv12ToYuy2Kernels, ConvertedRowPairsShareTheChromaOfTheirBlocks)
{
    const ChromaCase kChroma[] = {
        // 1x1: rows 0 and 1 carry chroma row 0, rows 2 and 3 chroma row 1.
        {&Yv12ToYuy2_1x1, [](int j, int k) { return RampU(j, k); }},
        {&Yv12ToYuy2_1x1_MMX, [](int j, int k) { return RampU(j, k); }},
        {&Yv12ToYuy2_1x1_SSE2, [](int j, int k) { return RampU(j, k); }},
        // Half: the mean of chroma rows 2k and 2k + 1 over columns 2j and 2j + 1.
        {&Yv12ToYuy2_Half,
         [](int j, int k) {
             return (RampU(2 * j, 2 * k) + RampU(2 * j + 1, 2 * k) + RampU(2 * j, 2 * k + 1) + RampU(2 * j + 1, 2 * k + 1))
                 >> 2;
         }},
        // HalfH: the mean of two neighbours of chroma row k.
        {&Yv12ToYuy2_HalfH, [](int j, int k) { return (RampU(2 * j, k) + RampU(2 * j + 1, k)) >> 1; }},
        // HalfV: the mean of chroma rows 2k and 2k + 1 in column j.
        {&Yv12ToYuy2_HalfV, [](int j, int k) { return (RampU(j, 2 * k) + RampU(j, 2 * k + 1)) >> 1; }},
    };
    const int width = 32, rows = 4;
    for (const ChromaCase& chroma : kChroma) {
        const KernelCase& c = kCases.Find(chroma.kernel);
        Yv12Source src(c.hf * width, c.vf * rows, c.hf * width);
        src.Fill(0, 0, 0);
        for (int r = 0; r < c.vf * rows / 2; ++r)
            for (int x = 0; x < c.hf * width / 2; ++x)
                src.U(r)[x] = static_cast<BYTE>(RampU(x, r));
        GuardedFrame dst(2 * width, rows);
        c.kernel(kEngine, src.Data(), 0, dst.Data(), width, rows, 0);
        for (int y = 0; y < rows; ++y)
            for (int j = 0; j < width / 2; ++j)
                ASSERT_EQ(dst.Row(y)[4 * j + 1], chroma.expectedU(j, y / 2))
                    << c.name << " row " << y << " macropixel " << j;
    }
}

TEST(Yv12ToYuy2Kernels, HalfAveragesLumaOverTwoSourceRowsPerDestinationRow)
{
    // Source luma rows 0-1 hold 100 and 51, rows 2-3 hold 20 and 30.
    Yv12Source src(8, 4, 8);
    src.Fill(0, 128, 128);
    const BYTE kRows[] = {100, 51, 20, 30};
    for (int r = 0; r < 4; ++r)
        std::fill(src.Luma(r), src.Luma(r) + 8, kRows[r]);
    GuardedFrame dst(8, 2);
    Yv12ToYuy2_Half(kEngine, src.Data(), 0, dst.Data(), 4, 2, 0);
    EXPECT_EQ(dst.Row(0)[0], 75); // 302 / 4, truncated
    EXPECT_EQ(dst.Row(1)[2], 25);
    EXPECT_EQ(dst.Row(0)[1], dst.Row(1)[1]);
}

TEST(Yv12ToYuy2Kernels, HeightSevenWritesSixRowsFromTheTopOrFromTheLastRowUp)
{
    for (const KernelCase& c : kCases.Cases())
        for (int height : {7, -7}) {
            SCOPED_TRACE(testing::Message() << c.name << " height " << height);
            const int width = 40;
            Yv12Source src(c.hf * width, c.vf * 7, c.hf * width);
            src.FillNoise(5);
            GuardedFrame dst(2 * width, 7);
            c.kernel(kEngine, src.Data(), 0, dst.Data(), width, height, 0);
            const int untouched = height < 0 ? 0 : 6;
            for (int r = 0; r < 7; ++r) {
                const std::vector<BYTE> row(dst.Row(r), dst.Row(r) + 2 * width);
                EXPECT_EQ(row == std::vector<BYTE>(2 * width, GuardedFrame::kGuard), r == untouched) << "row " << r;
            }
        }
}

TEST(Yv12ToYuy2Kernels, SimdInterleaveEqualsTheScalarOneOnAWholeFrame)
{
    for (const KernelCase& c : kCases.Cases()) {
        if (c.group == 0 || c.hf * c.vf != 1)
            continue;
        for (int width : {40, 20, 720}) {
            Yv12Source src(width, 10, width);
            src.FillNoise(static_cast<uint32_t>(width));
            GuardedFrame simd(2 * width, 10), scalar(2 * width, 10);
            c.kernel(kEngine, src.Data(), 0, simd.Data(), width, -10, 0);
            Yv12ToYuy2_1x1(kEngine, src.Data(), 0, scalar.Data(), width, -10, 0);
            EXPECT_EQ(FirstDifference(scalar.Pixels(), simd.Pixels()), "") << c.name << " width " << width;
        }
    }
}

struct SimdReduction {
    ScaleKernelFn simd;
    ScaleKernelFn scalar;
};

#define SIMD_REDUCTION_(mode, modeName, hf, vf, tier) {&Yv12ToYuy2_##modeName##tier, &Yv12ToYuy2_##modeName},
const SimdReduction kReductions[] = {
    KERNEL_MODES_1_TO_7(SIMD_REDUCTION_, _SSE2)
    KERNEL_MODES_1_TO_4_6_7(SIMD_REDUCTION_, _SSSE3)
};
#undef SIMD_REDUCTION_

// Groups of 16 pixels summed in words, row pairs sharing their chroma, a last group
// overlapping the one before it, rows narrower than a group by the scalar sums: the same
// bytes as the scalar reduction, the bytes left alone included.
TEST(Yv12ToYuy2Kernels, SimdReductionsWriteTheScalarBytesAtEveryWidthHeightAndPlacement)
{
    for (const SimdReduction& reduction : kReductions) {
        const KernelCase& c = kCases.Find(reduction.simd);
        const Placement wide = {"rows of 384 bytes", 0, {PITCH_PADDED, 64}, 0, {PITCH_PADDED, 0}};
        const Sweep sweeps[] = {
            {WidthRange(0, 49), {4, 5, 7, 1, 2, 0, -4, -5, -7, -2}, Yv12Placements()},
            {{64, 48, 17, 160, 241}, {4, -4, 7, 6, -6}, Yv12Placements()},
            {{320 / c.hf}, {6, -6, 5}, {wide}},
        };
        for (const Sweep& sweep : sweeps)
            EXPECT_EQ(CheckSameBytesAs(kCases, c, reduction.scalar, sweep), "") << c.name;
    }
}

// Every sample at 255 gives the largest block sums; a ramp of every byte value checks
// the word sums do not wrap or saturate before the shift.
TEST(Yv12ToYuy2Kernels, SimdReductionsWriteTheScalarBytesForFullScaleAndRampSamples)
{
    const int width = 48, rows = 4;
    for (const SimdReduction& reduction : kReductions) {
        const KernelCase& c = kCases.Find(reduction.simd);
        for (int fill = 0; fill < 2; ++fill) {
            Yv12Source src(c.hf * width, c.vf * rows, c.hf * width);
            src.Fill(255, 255, 255);
            if (fill == 1) {
                for (int r = 0; r < c.vf * rows; ++r)
                    for (int x = 0; x < c.hf * width; ++x)
                        src.Luma(r)[x] = static_cast<BYTE>(255 - (x + 7 * r) % 256);
            }
            GuardedFrame simd(2 * width, rows), scalar(2 * width, rows);
            reduction.simd(kEngine, src.Data(), 0, simd.Data(), width, rows, 0);
            reduction.scalar(kEngine, src.Data(), 0, scalar.Data(), width, rows, 0);
            EXPECT_EQ(FirstDifference(scalar.Pixels(), simd.Pixels()), "") << c.name << " fill " << fill;
            if (fill == 0) {
                EXPECT_EQ(simd.Row(0)[0], 255) << c.name;
            }
        }
    }
}

} // namespace
