// RGB24-to-RGB32 kernels: every tier against the RGB24-source model with 4-byte pixels whose
// fourth byte is 0, over widths past two groups, flips, placements and field heights.
#include <gtest/gtest.h>

#include <vector>

#include "engine/CQZ_Scale.h"
#include "kernels/rgb/Rgb24ToRgb32.h"
#include "support/KernelHarness.h"
#include "support/Rgb24Model.h"
#include "support/Rgb24Sweeps.h"

namespace {

// One 128-bit tier: the field heights of the scalar kernel of each mode, the 4 x 2 one
// included; the columns after the last group go to that scalar kernel.
#define SIMD_TIER_CASES(suffix)                                                                               \
    KERNEL_CASE(Rgb24ToRgb32_Half##suffix, 2, 2, SUM_AND_SHIFT, 2, 4, "Rgb24ToRgb32_Half"),                   \
    KERNEL_CASE(Rgb24ToRgb32_Quarter##suffix, 4, 4, SUM_AND_SHIFT, 4, 2, "Rgb24ToRgb32_Quarter"),             \
    KERNEL_CASE(Rgb24ToRgb32_HalfH##suffix, 2, 1, SUM_AND_SHIFT, 0, 4, "Rgb24ToRgb32_HalfH"),                 \
    KERNEL_CASE(Rgb24ToRgb32_QuarterHHalfV##suffix, 4, 2, SUM_AND_SHIFT, 2, 2, "Rgb24ToRgb32_QuarterHHalfV"), \
    KERNEL_CASE(Rgb24ToRgb32_Eighth##suffix, 8, 8, SUM_AND_SHIFT, 8, 1, nullptr),                             \
    KERNEL_CASE(Rgb24ToRgb32_EighthHQuarterV##suffix, 8, 4, SUM_AND_SHIFT, 8, 1, nullptr)

const KernelCaseTable kCases("Rgb24ToRgb32", kRgb24Source, &kPackRgb32, {
    POINT_SAMPLE_CASES(Rgb24ToRgb32),
    KERNEL_CASE(Rgb24ToRgb32_Half, 2, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb32_Quarter, 4, 4, SUM_AND_SHIFT, 4, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb32_HalfH, 2, 1, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb32_QuarterHHalfV, 4, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb32_HalfV, 1, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb32_Eighth, 8, 8, SUM_AND_SHIFT, 8, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb32_EighthHQuarterV, 8, 4, SUM_AND_SHIFT, 8, 0, nullptr),
    // floor((width - 1) / 8) groups, then pixel by pixel: width 8 has no group, 9 has one.
    KERNEL_CASE(Rgb24ToRgb32_1x1_MMX, 1, 1, POINT_SAMPLE, 0, 8, nullptr),
    // Steps of 8, a row's last one ending at its last pixel; rows below 8 pixel by pixel.
    KERNEL_CASE(Rgb24ToRgb32_1x1_SSSE3, 1, 1, POINT_SAMPLE, 0, 8, nullptr),
    // Rounded groups, the columns after them truncated by the scalar kernel.
    KERNEL_CASE(Rgb24ToRgb32_HalfV_MMX, 1, 2, ROUNDED_PAIR, 2, 8, "Rgb24ToRgb32_HalfV"),
    // Steps of 8, a row's last one ending at its last pixel; rows below 8 pixel by pixel.
    KERNEL_CASE(Rgb24ToRgb32_Half_Drop_SSSE3, 2, 2, POINT_SAMPLE, 0, 8, nullptr),
    SIMD_TIER_CASES(_SSE2),
    SIMD_TIER_CASES(_SSE3),
    SIMD_TIER_CASES(_SSSE3),
});

// Height -4 at width 6 and pitch 0: the SCALE_HALF leftover needs the source pitch of the
// whole width (36), not the one its own width would give.
TEST(Rgb24ToRgb32, EveryKernelOverWidthsPastTwoGroupsAndAllPlacements)
{
    EXPECT_EQ(CheckWidthsPastTwoGroups(kCases), "");
}

TEST(Rgb24ToRgb32, FieldHeightsAndTheirNeighbours)
{
    EXPECT_EQ(CheckFieldHeights(kCases), "");
}

// The SSSE3 1:1 kernel takes the MMX kernel's cell on SSSE3 processors: it writes the same
// bytes for every colour, width, height, flip and placement.
TEST(Rgb24ToRgb32, Ssse3OneToOneWritesWhatTheMmxKernelWrites)
{
    const KernelCase& ssse3 = kCases.Find("Rgb24ToRgb32_1x1_SSSE3");
    EXPECT_EQ(CheckSameBytesOverBothSweeps(kCases, ssse3, Rgb24ToRgb32_1x1_MMX), "");
    EXPECT_EQ(CheckEveryColourAs(Rgb24ToRgb32_1x1_SSSE3, Rgb24ToRgb32_1x1_MMX, 4), "");
}

// The SSSE3 point sampling takes the scalar kernel's SCALE_HALF cell on SSSE3 processors.
TEST(Rgb24ToRgb32, Ssse3HalfDropWritesWhatTheScalarKernelWrites)
{
    const KernelCase& ssse3 = kCases.Find("Rgb24ToRgb32_Half_Drop_SSSE3");
    EXPECT_EQ(CheckSameBytesOverBothSweeps(kCases, ssse3, Rgb24ToRgb32_Half_Drop), "");
}

// B 1, G 2, R 3 everywhere comes out as 1, 2, 3, 0 from every kernel, 17 columns wide.
TEST(Rgb24ToRgb32, EveryKernelWritesTheFourthByteAsZero)
{
    const CQZ_Scale engine;
    for (const KernelCase& k : kCases.Cases()) {
        const int srcBytes = 3 * k.hf * 17 * 2 * k.vf;
        std::vector<BYTE> src(srcBytes);
        for (int i = 0; i < srcBytes; ++i)
            src[i] = static_cast<BYTE>(i % 3 + 1);
        std::vector<BYTE> dst(4 * 17 * 2);
        k.kernel(engine, src.data(), 0, dst.data(), 17, 2, 0);
        for (size_t i = 0; i < dst.size(); ++i)
            ASSERT_EQ(dst[i], (i + 1) % 4) << k.name << " byte " << i;
    }
}

// Lines of 1 and of 2 at width 9: the MMX groups round to 2, the scalar leftover truncates to 1.
TEST(Rgb24ToRgb32, HalfVMmxRoundsItsGroupsAndTruncatesTheLeftover)
{
    const CQZ_Scale engine;
    std::vector<BYTE> src(3 * 9, 1);
    src.insert(src.end(), 3 * 9, 2);
    std::vector<BYTE> dst(4 * 9);
    Rgb24ToRgb32_HalfV_MMX(engine, src.data(), 0, dst.data(), 9, 1, 0);
    for (int x = 0; x < 9; ++x) {
        const BYTE mean = x < 8 ? 2 : 1;
        EXPECT_EQ(std::vector<BYTE>(dst.begin() + 4 * x, dst.begin() + 4 * x + 4),
                  (std::vector<BYTE>{mean, mean, mean, 0}))
            << x;
    }
}

const AnyRatioCaseTable kNearestCases("Rgb24ToRgb32 nearest", {
    {"Rgb24ToRgb32_Any_Drop", &Rgb24ToRgb32_Any_Drop, 3, &kPackRgb32, false, &ModelNearestRgb24Source},
    {"Rgb24ToRgb32_Any_Drop_SSSE3", &Rgb24ToRgb32_Any_Drop_SSSE3, 3, &kPackRgb32, false, &ModelNearestRgb24Source},
});

TEST(Rgb24ToRgb32AnyDrop, CopiesTheIndexedPixelsWithRowsFourBytesPerPixelApart)
{
    for (const AnyRatioCase& kernelCase : kNearestCases.Cases())
        EXPECT_EQ(CheckNearestNeighbour(kernelCase), "") << kernelCase.name;
}

} // namespace
