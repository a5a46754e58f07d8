// RGB24-to-RGB565 kernels: every tier against the RGB24-source model with truncating 5-6-5
// packing, over widths past two groups, flips, placements and field heights.
#include <gtest/gtest.h>

#include <vector>

#include "engine/CQZ_Scale.h"
#include "kernels/rgb/Rgb24ToRgb565.h"
#include "support/KernelHarness.h"
#include "support/Rgb24Model.h"
#include "support/Rgb24Sweeps.h"

namespace {

// One 128-bit tier; the columns after the last group are computed inline by the scalar
// formula under the same field decision.
#define SIMD_TIER_CASES(suffix)                                                           \
    KERNEL_CASE(Rgb24ToRgb565_Half##suffix, 2, 2, SUM_AND_SHIFT, 2, 4, nullptr),          \
    KERNEL_CASE(Rgb24ToRgb565_Quarter##suffix, 4, 4, SUM_AND_SHIFT, 4, 2, nullptr),       \
    KERNEL_CASE(Rgb24ToRgb565_HalfH##suffix, 2, 1, SUM_AND_SHIFT, 0, 4, nullptr),         \
    KERNEL_CASE(Rgb24ToRgb565_QuarterHHalfV##suffix, 4, 2, SUM_AND_SHIFT, 2, 2, nullptr), \
    KERNEL_CASE(Rgb24ToRgb565_Eighth##suffix, 8, 8, SUM_AND_SHIFT, 8, 1, nullptr),        \
    KERNEL_CASE(Rgb24ToRgb565_EighthHQuarterV##suffix, 8, 4, SUM_AND_SHIFT, 8, 1, nullptr)

const KernelCaseTable kCases("Rgb24ToRgb565", kRgb24Source, &kPackRgb565, {
    POINT_SAMPLE_CASES(Rgb24ToRgb565),
    KERNEL_CASE(Rgb24ToRgb565_Half, 2, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb565_Quarter, 4, 4, SUM_AND_SHIFT, 4, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb565_HalfH, 2, 1, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb565_QuarterHHalfV, 4, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb565_HalfV, 1, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb565_Eighth, 8, 8, SUM_AND_SHIFT, 8, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb565_EighthHQuarterV, 8, 4, SUM_AND_SHIFT, 8, 0, nullptr),
    // floor((width - 1) / 4) groups, then pixel by pixel: width 1 has no group.
    KERNEL_CASE(Rgb24ToRgb565_1x1_MMX, 1, 1, POINT_SAMPLE, 0, 4, nullptr),
    // Steps of 8, a row's last one ending at its last pixel; rows below 8 pixel by pixel.
    KERNEL_CASE(Rgb24ToRgb565_1x1_SSSE3, 1, 1, POINT_SAMPLE, 0, 8, nullptr),
    // Steps of 8, a row's last one ending at its last pixel; rows below 8 pixel by pixel.
    KERNEL_CASE(Rgb24ToRgb565_Half_Drop_SSSE3, 2, 2, POINT_SAMPLE, 0, 8, nullptr),
    SIMD_TIER_CASES(_SSE2),
    SIMD_TIER_CASES(_SSE3),
    SIMD_TIER_CASES(_SSSE3),
});

// The packed placement at every height shows the G 1 kernels write exactly 2 x width x
// |height| bytes: the guards after them stay.
TEST(Rgb24ToRgb565, EveryKernelOverWidthsPastTwoGroupsAndAllPlacements)
{
    EXPECT_EQ(CheckWidthsPastTwoGroups(kCases), "");
}

TEST(Rgb24ToRgb565, FieldHeightsAndTheirNeighbours)
{
    EXPECT_EQ(CheckFieldHeights(kCases), "");
}

// The SSSE3 1:1 kernel takes the MMX kernel's cell on SSSE3 processors: it writes the same
// bytes for every colour, width, height, flip and placement.
TEST(Rgb24ToRgb565, Ssse3OneToOneWritesWhatTheMmxKernelWrites)
{
    const KernelCase& ssse3 = kCases.Find("Rgb24ToRgb565_1x1_SSSE3");
    EXPECT_EQ(CheckSameBytesOverBothSweeps(kCases, ssse3, Rgb24ToRgb565_1x1_MMX), "");
    EXPECT_EQ(CheckEveryColourAs(Rgb24ToRgb565_1x1_SSSE3, Rgb24ToRgb565_1x1_MMX, 2), "");
}

// The SSSE3 point sampling takes the scalar kernel's SCALE_HALF cell on SSSE3 processors.
TEST(Rgb24ToRgb565, Ssse3HalfDropWritesWhatTheScalarKernelWrites)
{
    const KernelCase& ssse3 = kCases.Find("Rgb24ToRgb565_Half_Drop_SSSE3");
    EXPECT_EQ(CheckSameBytesOverBothSweeps(kCases, ssse3, Rgb24ToRgb565_Half_Drop), "");
}

int WordAt(const std::vector<BYTE>& dst, int x)
{
    return dst[2 * x] | (dst[2 * x + 1] << 8);
}

// The low bits of each channel are dropped, by the group pass and the per-pixel pass alike.
TEST(Rgb24ToRgb565, PackingTruncatesEachChannel)
{
    const CQZ_Scale engine;
    const struct {
        BYTE b, g, r;
        int word;
    } colours[] = {{255, 255, 255, 0xffff}, {7, 3, 7, 0x0000}, {8, 4, 8, 0x0821}};
    for (ScaleKernelFn kernel : {Rgb24ToRgb565_1x1, Rgb24ToRgb565_1x1_MMX, Rgb24ToRgb565_1x1_SSSE3}) {
        for (const auto& c : colours) {
            std::vector<BYTE> src;
            for (int x = 0; x < 9; ++x)
                src.insert(src.end(), {c.b, c.g, c.r});
            std::vector<BYTE> dst(2 * 9);
            kernel(engine, src.data(), 0, dst.data(), 9, 1, 0);
            for (int x = 0; x < 9; ++x)
                EXPECT_EQ(WordAt(dst, x), c.word) << x;
        }
    }
}

// Red 7, 9, 7, 9 averages to 8 before packing: a red field of 1 in every tier.
TEST(Rgb24ToRgb565, AveragesBeforePacking)
{
    const CQZ_Scale engine;
    std::vector<BYTE> src;
    for (int x = 0; x < 16; ++x)
        src.insert(src.end(), {0, 0, static_cast<BYTE>(x % 2 ? 9 : 7)});
    for (ScaleKernelFn kernel : {Rgb24ToRgb565_Half, Rgb24ToRgb565_Half_SSE2, Rgb24ToRgb565_Half_SSE3,
                                 Rgb24ToRgb565_Half_SSSE3}) {
        std::vector<BYTE> dst(2 * 4);
        kernel(engine, src.data(), 24, dst.data(), 4, 1, 0);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(WordAt(dst, x) >> 11, 1) << x;
    }
}

const AnyRatioCaseTable kNearestCases("Rgb24ToRgb565 nearest", {
    {"Rgb24ToRgb565_Any_Drop", &Rgb24ToRgb565_Any_Drop, 3, &kPackRgb565, false, &ModelNearestRgb24Source},
    {"Rgb24ToRgb565_Any_Drop_SSSE3", &Rgb24ToRgb565_Any_Drop_SSSE3, 3, &kPackRgb565, false, &ModelNearestRgb24Source},
});

TEST(Rgb24ToRgb565AnyDrop, CopiesTheIndexedPixelsWithRowsTwoBytesPerPixelApart)
{
    for (const AnyRatioCase& kernelCase : kNearestCases.Cases())
        EXPECT_EQ(CheckNearestNeighbour(kernelCase), "") << kernelCase.name;
}

} // namespace
