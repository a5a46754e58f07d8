// RGB24-to-RGB24 kernels: every tier against the block arithmetic of its cell, over widths
// past two groups, flips, packed and padded pitches and the field heights of each mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/CQZ_Scale.h"
#include "kernels/rgb/Rgb24ToRgb24.h"
#include "kernels/rgb/Rgb24ToRgb32.h"
#include "kernels/rgb/Rgb24ToRgb565.h"
#include "support/KernelHarness.h"
#include "support/Rgb24Model.h"
#include "support/Rgb24Sweeps.h"

namespace {

// One SIMD tier: the SSE2, SSE3 and SSSE3 kernels share groups and field heights.
#define SIMD_TIER_CASES(suffix)                                                          \
    KERNEL_CASE(Rgb24ToRgb24_Half##suffix, 2, 2, SUM_AND_SHIFT, 2, 4, nullptr),          \
    KERNEL_CASE(Rgb24ToRgb24_Quarter##suffix, 4, 4, SUM_AND_SHIFT, 4, 2, nullptr),       \
    KERNEL_CASE(Rgb24ToRgb24_HalfH##suffix, 2, 1, SUM_AND_SHIFT, 0, 4, nullptr),         \
    KERNEL_CASE(Rgb24ToRgb24_QuarterHHalfV##suffix, 4, 2, SUM_AND_SHIFT, 4, 2, nullptr), \
    KERNEL_CASE(Rgb24ToRgb24_Eighth##suffix, 8, 8, SUM_AND_SHIFT, 8, 1, nullptr),        \
    KERNEL_CASE(Rgb24ToRgb24_EighthHQuarterV##suffix, 8, 4, SUM_AND_SHIFT, 8, 1, nullptr)

// SIMD leftovers are computed inline with the scalar formula and the kernel's own field
// decision, so no case names a leftover kernel.
const KernelCaseTable kCases("Rgb24ToRgb24", kRgb24Source, &kPackRgb24, {
    POINT_SAMPLE_CASES(Rgb24ToRgb24),
    KERNEL_CASE(Rgb24ToRgb24_Half, 2, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb24_Quarter, 4, 4, SUM_AND_SHIFT, 4, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb24_HalfH, 2, 1, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb24_QuarterHHalfV, 4, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb24_HalfV, 1, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb24_Eighth, 8, 8, SUM_AND_SHIFT, 8, 0, nullptr),
    KERNEL_CASE(Rgb24ToRgb24_EighthHQuarterV, 8, 4, SUM_AND_SHIFT, 8, 0, nullptr),
    SIMD_TIER_CASES(_SSE2),
    SIMD_TIER_CASES(_SSE3),
    SIMD_TIER_CASES(_SSSE3),
    KERNEL_CASE(Rgb24ToRgb24_HalfV_SSE2, 1, 2, ROUNDED_PAIR, 2, 16, nullptr),
    KERNEL_CASE(Rgb24ToRgb24_HalfV_SSE3, 1, 2, ROUNDED_PAIR, 2, 16, nullptr),
});

// Destination pixels per step; 1 for the scalar kernels.
int StepPixels(const KernelCase& k)
{
    return std::max(k.group, 1);
}

// Where the tiers of a cell give the same bytes: same rounding and the same field decision.
bool AgreesWithScalar(const KernelCase& k, int rows)
{
    if (k.group == 0)
        return false;
    const KernelCase& scalar = kCases.ScalarAverageOf(k);
    return scalar.arithmetic == k.arithmetic && UsesFieldRows(scalar, rows) == UsesFieldRows(k, rows);
}

// The model's bytes, and where the tiers agree the scalar kernel's too.
std::string Check(const KernelCase& k, int width, int height, const Placement& placement)
{
    const KernelRun run(kCases, k, width, height, placement);
    std::string difference = run.Check();
    if (difference.empty() && AgreesWithScalar(k, std::abs(height))) {
        difference = FirstDifference(run.Run(kCases.ScalarAverageOf(k).kernel), run.Run());
        if (!difference.empty())
            difference = run.Describe() + " against the scalar kernel: " + difference;
    }
    return difference;
}

const std::vector<Placement> kLayouts = {
    kPacked,
    {"padded 7 and 5", 0, {PITCH_PADDED, 7}, 0, {PITCH_PADDED, 5}},
    {"both padded 5", 0, {PITCH_PADDED, 5}, 0, {PITCH_PADDED, 5}},
    {"padded 13 and 1", 0, {PITCH_PADDED, 13}, 0, {PITCH_PADDED, 1}},
    {"source pitch rounded up to 16", 0, {PITCH_ROUNDED_16, 0}, 0, {PITCH_PACKED, 0}},
    {"source pitch rounded up to 16, padded 2", 0, {PITCH_ROUNDED_16, 0}, 0, {PITCH_PADDED, 2}},
};

TEST(Rgb24ToRgb24, EveryKernelOverWidthsPastTwoGroupsAndAllLayouts)
{
    for (const KernelCase& k : kCases.Cases())
        for (const Placement& layout : kLayouts)
            for (int width = 1; width <= std::max(2 * StepPixels(k) + 1, 9); ++width)
                for (int height : {1, 2, 3, -1, -2, -3})
                    ASSERT_EQ(Check(k, width, height, layout), "");
}

TEST(Rgb24ToRgb24, FieldHeightsAndTheirNeighbours)
{
    const Placement padded = {"source padded 3", 0, {PITCH_PADDED, 3}, 0, {PITCH_PACKED, 0}};
    for (const KernelCase& k : kCases.Cases()) {
        const int divisor = k.fieldDivisor ? k.fieldDivisor : 2;
        const int heights[] = {480 / divisor, 576 / divisor, 239, 241, 120, 144, 60, 72};
        for (int rows : heights)
            for (int sign : {1, -1})
                for (int width : {1, StepPixels(k) + 1, 2 * StepPixels(k) + 1})
                    ASSERT_EQ(Check(k, width, sign * rows, padded), "");
    }
}

// A 2 x 2 block whose blue bytes are 10, 11, 12, 13 averages to 46 >> 2 in every tier.
TEST(Rgb24ToRgb24, HalfOfATwoByTwoBlockTruncates)
{
    const CQZ_Scale engine;
    const BYTE src[12] = {10, 0, 0, 11, 0, 0, 12, 0, 0, 13, 0, 0};
    for (ScaleKernelFn kernel : {Rgb24ToRgb24_Half, Rgb24ToRgb24_Half_SSE2, Rgb24ToRgb24_Half_SSE3,
                                 Rgb24ToRgb24_Half_SSSE3}) {
        BYTE dst[3] = {};
        kernel(engine, src, 6, dst, 1, 1, 0);
        EXPECT_EQ(dst[0], 11);
    }
}

// Lines 1 and 2: the scalar kernel truncates, the SIMD kernels round.
TEST(Rgb24ToRgb24, HalfVRoundsOnlyInSimd)
{
    const CQZ_Scale engine;
    std::vector<BYTE> src(3 * 20 * 2);
    std::fill(src.begin(), src.begin() + 60, 1);
    std::fill(src.begin() + 60, src.end(), 2);
    const struct {
        ScaleKernelFn kernel;
        int value;
    } cases[] = {{Rgb24ToRgb24_HalfV, 1}, {Rgb24ToRgb24_HalfV_SSE2, 2}, {Rgb24ToRgb24_HalfV_SSE3, 2}};
    for (const auto& c : cases) {
        std::vector<BYTE> dst(60, 0);
        c.kernel(engine, src.data(), 0, dst.data(), 20, 1, 0);
        EXPECT_EQ(dst, std::vector<BYTE>(60, static_cast<BYTE>(c.value)));
    }
}

// With height -2 on a 4-line source, row 0 samples line 3 and row 1 line 1.
TEST(Rgb24ToRgb24, FlippedPointSamplingTakesTheLastLineOfEachBlock)
{
    const CQZ_Scale engine;
    BYTE src[4 * 12];
    for (int line = 0; line < 4; ++line)
        for (int i = 0; i < 12; ++i)
            src[12 * line + i] = static_cast<BYTE>(10 * line + i);
    BYTE dst[2 * 6] = {};
    Rgb24ToRgb24_Half_Drop(engine, src, 0, dst, 2, -2, 0);
    const BYTE expected[12] = {30, 31, 32, 36, 37, 38, 10, 11, 12, 16, 17, 18};
    EXPECT_EQ(std::vector<BYTE>(dst, dst + 12), std::vector<BYTE>(expected, expected + 12));
}

const AnyRatioCaseTable kNearestCases("Rgb24ToRgb24 nearest", {
    {"Rgb24ToRgb24_Any_Drop", &Rgb24ToRgb24_Any_Drop, 3, &kPackRgb24, false, &ModelNearestRgb24Source},
});

TEST(Rgb24ToRgb24AnyDrop, CopiesTheIndexedPixelsAndMirrorsTheRowIndexWhenFlipped)
{
    EXPECT_EQ(CheckNearestNeighbour(kNearestCases.Cases()[0]), "");
}

// Enlarged heights repeat source rows in runs of uneven length between rows that change, in
// every destination format, flipped and on padded pitches.
TEST(Rgb24SourceAnyDrop, RowsRepeatingTheSourceRowAboveMatchTheTablesAndChangingRowsAreFresh)
{
    const AnyRatioCase cases[] = {
        kNearestCases.Cases()[0],
        {"Rgb24ToRgb32_Any_Drop", &Rgb24ToRgb32_Any_Drop, 3, &kPackRgb32, false, &ModelNearestRgb24Source},
        {"Rgb24ToRgb565_Any_Drop", &Rgb24ToRgb565_Any_Drop, 3, &kPackRgb565, false, &ModelNearestRgb24Source},
    };
    const Geometry geometries[] = {
        {6, 3, 6, 9}, {6, 3, 8, 4}, {5, 4, 7, 9}, {9, 5, 7, 13}, {4, 2, 3, 7}, {8, 9, 6, 4}, {1920, 3, 2560, 4},
    };
    const Placement padded = {"padded 9 and 6", 0, {PITCH_PADDED, 9}, 0, {PITCH_PADDED, 6}};
    for (const AnyRatioCase& kernelCase : cases)
        for (const Geometry& g : geometries)
            for (bool flip : {false, true})
                for (const Placement& placement : {kPacked, padded})
                    ASSERT_EQ(CheckAnyRatio(kernelCase, g, flip, placement), "") << kernelCase.name;
}

} // namespace
