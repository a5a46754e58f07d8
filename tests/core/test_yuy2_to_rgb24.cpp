// The YUY2-to-RGB24 kernels of every tier against the reference model: the scalar box
// averages of every mode, and the 1x1 kernels' groups, leftover chain and loops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/CQZ_Scale.h"
#include "kernels/yuv/Yuy2ToRgb24.h"
#include "support/KernelHarness.h"
#include "support/YuvModel.h"

namespace {

const KernelCaseTable kCases("Yuy2ToRgb24", kYuy2Source, &kPackRgb24, {
    KERNEL_CASE(Yuy2ToRgb24_1x1, 1, 1, POINT_SAMPLE, 0, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb24_Half, 2, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb24_Quarter, 4, 4, SUM_AND_SHIFT, 4, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb24_HalfH, 2, 1, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb24_QuarterHHalfV, 4, 2, SUM_AND_SHIFT, 4, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb24_HalfV, 1, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb24_Eighth, 8, 8, SUM_AND_SHIFT, 8, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb24_EighthHQuarterV, 8, 4, SUM_AND_SHIFT, 4, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb24_1x1_MMX, 1, 1, ROUNDING_CASCADE, 0, 4, "Yuy2ToRgb24_1x1"),
    KERNEL_CASE(Yuy2ToRgb24_1x1_SSE2, 1, 1, ROUNDING_CASCADE, 0, 16, "Yuy2ToRgb24_1x1_MMX"),
    KERNEL_CASE(Yuy2ToRgb24_1x1_SSE3, 1, 1, ROUNDING_CASCADE, 0, 16, "Yuy2ToRgb24_1x1_MMX"),
    KERNEL_CASE(Yuy2ToRgb24_1x1_SSSE3, 1, 1, ROUNDING_CASCADE, 0, 16, "Yuy2ToRgb24_1x1_MMX"),
});

const PixelPacker& kPack = kPackRgb24;

TEST(Yuy2ToRgb24Kernels, EveryKernelMatchesTheModelAtEveryWidthAndPlacement)
{
    EXPECT_EQ(CheckEveryWidthAndPlacement(kCases), "");
}

TEST(Yuy2ToRgb24Kernels, EveryKernelMatchesTheModelAtAndBesideTheFieldHeights)
{
    EXPECT_EQ(CheckAroundFieldHeights(kCases), "");
}

TEST(Yuy2ToRgb24Kernels, UniformFrameGivesTheFormulasPixelInGroupsAndTheTablesInScalarColumns)
{
    // The table conversion and the formula differ: by one level, by the blue wrap, and in
    // red only.
    EXPECT_EQ(CheckUniformFrames(kCases, {{235, 128, 128}, {255, 255, 128}, {81, 90, 240}}), "");
}

// Width 23: columns 0 to 15 from the 16-pixel group, 16 to 19 from the MMX kernel's
// group, 20 and 21 from the scalar kernel, 22 untouched.
TEST(Yuy2ToRgb24Kernels, LeftoverColumnsGoDownTheChain)
{
    const int simd = SimdGreyCode(kPack, 235), table = TableGreyCode(kPack, 235);
    ASSERT_NE(simd, table);
    const int width = 23;
    const std::vector<BYTE> grey = GreyYuy2Rows(width, {235});
    SourceFrame noise(width * 2, 1);
    noise.FillNoise(23);
    CQZ_Scale engine;
    for (ScaleKernelFn kernel : {&Yuy2ToRgb24_1x1_SSE2, &Yuy2ToRgb24_1x1_SSE3, &Yuy2ToRgb24_1x1_SSSE3}) {
        SCOPED_TRACE(KernelName(kernel));
        GuardedFrame dst(width * 3, 1);
        kernel(engine, grey.data(), 0, dst.Data(), width, 1, 0);
        EXPECT_EQ(RowPixelCodes(dst, 0, width, kPack), Columns({{20, simd}, {2, table}, {1, -1}}));

        // Columns 16 on are what the MMX kernel writes from the same source columns.
        GuardedFrame all(width * 3, 1), rest(7 * 3, 1);
        kernel(engine, noise.Data(), 0, all.Data(), width, 1, 0);
        Yuy2ToRgb24_1x1_MMX(engine, noise.Data() + 16 * 2, 0, rest.Data(), 7, 1, 0);
        const std::vector<BYTE> allPixels = all.Pixels(), restPixels = rest.Pixels();
        EXPECT_EQ(std::vector<BYTE>(allPixels.begin() + 16 * 3, allPixels.end()), restPixels);
        EXPECT_TRUE(all.GuardsIntact());
    }
}

// The aligned loop, with its non-temporal stores, runs only when the first source row read,
// the source step, the destination and its pitch are all on 16 bytes; each moved off alone
// takes the unaligned loop. Both give the model's bytes.
TEST(Yuy2ToRgb24Kernels, NonTemporalLoopTakenOnlyWhenAllFourAreAligned)
{
    for (const char* name : {"Yuy2ToRgb24_1x1_SSE2", "Yuy2ToRgb24_1x1_SSE3", "Yuy2ToRgb24_1x1_SSSE3"}) {
        const KernelCase& kernelCase = kCases.Find(name);
        for (size_t p = 0; p < kPlacements.size(); ++p)
            for (int height : {5, -5}) {
                const KernelRun run(kCases, kernelCase, 40, height, kPlacements[p]);
                EXPECT_EQ(run.AllFourAligned(), p == 0) << run.Describe();
                EXPECT_EQ(run.Check(), "");
            }
    }
}

// The SSSE3 kernel interleaves by PSHUFB; it writes the SSE3 kernel's bytes, the leftover
// columns and the bytes left alone included, over the sweeps of the tests above and wider rows.
TEST(Yuy2ToRgb24Kernels, Ssse3KernelWritesTheSse3BytesAtEveryWidthHeightAndPlacement)
{
    const KernelCase& ssse3 = kCases.Find("Yuy2ToRgb24_1x1_SSSE3");
    const Sweep sweeps[] = {
        EveryWidthAndPlacementSweep(ssse3),
        AroundFieldHeightsSweep(ssse3),
        {{23, 40, 47, 720, 1921}, {5, -5, 1}, kPlacements},
    };
    for (const Sweep& sweep : sweeps)
        EXPECT_EQ(CheckSameBytesAs(kCases, ssse3, &Yuy2ToRgb24_1x1_SSE3, sweep), "");
}

// Every Y, U and V in every lane of a group.
TEST(Yuy2ToRgb24Kernels, Ssse3KernelWritesTheSse3BytesForEveryYUAndV)
{
    EXPECT_EQ(CheckSameBytesForEveryYUAndV(&Yuy2ToRgb24_1x1_SSE3, &Yuy2ToRgb24_1x1_SSSE3, 3), "");
}

} // namespace
