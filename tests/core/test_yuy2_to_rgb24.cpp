// The YUY2-to-RGB24 kernels of every tier against the reference model: the scalar box
// averages of every mode, the 1x1 kernels' groups, leftover chain and loops, and the SSSE3
// box averages against the scalar kernels byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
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
    // The scalar kernels' sums and table conversion, sixteen pixels at a time.
    KERNEL_CASE(Yuy2ToRgb24_Half_SSSE3, 2, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb24_Quarter_SSSE3, 4, 4, SUM_AND_SHIFT, 4, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb24_HalfH_SSSE3, 2, 1, SUM_AND_SHIFT, 0, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb24_QuarterHHalfV_SSSE3, 4, 2, SUM_AND_SHIFT, 4, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb24_HalfV_SSSE3, 1, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb24_Eighth_SSSE3, 8, 8, SUM_AND_SHIFT, 8, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb24_EighthHQuarterV_SSSE3, 8, 4, SUM_AND_SHIFT, 4, 0, nullptr),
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

// ---- SSSE3 box averages: the scalar kernels' bytes ----

struct BoxKernel {
    const char* name;
    ScaleKernelFn scalar;
};

const BoxKernel kSsse3BoxKernels[] = {
    {"Yuy2ToRgb24_Half_SSSE3", &Yuy2ToRgb24_Half},
    {"Yuy2ToRgb24_Quarter_SSSE3", &Yuy2ToRgb24_Quarter},
    {"Yuy2ToRgb24_HalfH_SSSE3", &Yuy2ToRgb24_HalfH},
    {"Yuy2ToRgb24_QuarterHHalfV_SSSE3", &Yuy2ToRgb24_QuarterHHalfV},
    {"Yuy2ToRgb24_HalfV_SSSE3", &Yuy2ToRgb24_HalfV},
    {"Yuy2ToRgb24_Eighth_SSSE3", &Yuy2ToRgb24_Eighth},
    {"Yuy2ToRgb24_EighthHQuarterV_SSSE3", &Yuy2ToRgb24_EighthHQuarterV},
};

enum { BOX_GROUP_PIXELS = 16 };

// The heights 480 and 576 divided by the case's field divisor, both signs, and one row beside.
std::vector<int> FieldHeightsAndBeside(const KernelCase& kernelCase)
{
    std::vector<int> heights;
    for (int frameHeight : {480, 576}) {
        const int field = frameHeight / kernelCase.fieldDivisor;
        heights.insert(heights.end(), {field, -field, field - 1, -(field + 1)});
    }
    return heights;
}

// Every width up to two groups and one column past, the field heights, wide rows, every
// placement: the odd last column, the pairs after the last group and the bytes left alone
// included.
TEST(Yuy2ToRgb24Kernels, Ssse3BoxAveragesWriteTheScalarBytesAtEveryWidthHeightAndPlacement)
{
    for (const BoxKernel& box : kSsse3BoxKernels) {
        const KernelCase& ssse3 = kCases.Find(box.name);
        const std::vector<Placement> placements = EveryWidthAndPlacementSweep(ssse3).placements;
        std::vector<Sweep> sweeps = {
            {WidthRange(1, 2 * BOX_GROUP_PIXELS + 1), {3, -3}, placements},
            AroundFieldHeightsSweep(ssse3),
            {{40, 47, 720, 1921}, {6, -6, 1}, placements},
        };
        if (ssse3.fieldDivisor != 0)
            sweeps.push_back({{720, 723}, FieldHeightsAndBeside(ssse3), {kPacked, kUnalignedPitches}});
        for (const Sweep& sweep : sweeps)
            EXPECT_EQ(CheckSameBytesAs(kCases, ssse3, box.scalar, sweep), "");
    }
}

// Both kernels on one packed source of hf x vf blocks under a width x |height| destination;
// the first difference of the guarded destinations, described, or "".
std::string CompareOnSource(const BoxKernel& box, const std::vector<BYTE>& src, int width, int height)
{
    const KernelCase& ssse3 = kCases.Find(box.name);
    const int rows = std::abs(height);
    CQZ_Scale engine;
    GuardedFrame expected(width * 3, rows), actual(width * 3, rows);
    box.scalar(engine, src.data(), 0, expected.Data(), width, height, 0);
    ssse3.kernel(engine, src.data(), 0, actual.Data(), width, height, 0);
    const std::string difference = FirstDifference(expected.Bytes(), actual.Bytes());
    return difference.empty() ? difference : DescribeCall(box.name, width, height, kPacked) + ": " + difference;
}

// A packed source whose byte i of row r is byteAt(i, r).
std::vector<BYTE> PatternSource(int rowBytes, int rows, const std::function<BYTE(int, int)>& byteAt)
{
    std::vector<BYTE> src(static_cast<size_t>(rowBytes) * rows);
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < rowBytes; ++i)
            src[static_cast<size_t>(r) * rowBytes + i] = byteAt(i, r);
    return src;
}

// Sums at both ends of their range and every remainder of the truncating shift: black and
// white frames, white beside black by pixel, by pair and by row, and ramps of every byte
// value across and down the frame.
TEST(Yuy2ToRgb24Kernels, Ssse3BoxAveragesWriteTheScalarBytesAtFullScaleAndOnRamps)
{
    const std::function<BYTE(int, int)> patterns[] = {
        [](int, int) { return BYTE(0); },
        [](int, int) { return BYTE(255); },
        [](int i, int r) { return BYTE((i / 2 + r) % 2 ? 255 : 0); },
        [](int i, int r) { return BYTE((i / 4 + r / 3) % 2 ? 0 : 255); },
        [](int i, int r) { return BYTE(i % 4 == 0 || r % 2 ? 255 : 1); },
        [](int i, int) { return BYTE(i); },
        [](int i, int r) { return BYTE(r + i / 64); },
        [](int i, int r) { return BYTE(i * 7 + r * 13); },
    };
    for (const BoxKernel& box : kSsse3BoxKernels) {
        const KernelCase& ssse3 = kCases.Find(box.name);
        for (int width : {725, 1920})
            for (int height : {24, -24}) {
                const int rowBytes = width * ssse3.hf * YUY2_PIXEL_BYTES;
                for (const auto& pattern : patterns)
                    EXPECT_EQ(CompareOnSource(box, PatternSource(rowBytes, std::abs(height) * ssse3.vf, pattern),
                                              width, height),
                              "");
            }
    }
}

// Every Y and V as block means, for each of the U values: one frame per U, V along the pairs
// of a 512-pixel row, the first pixel's luma down 256 rows and the second's 255 minus it,
// each block uniform.
std::string CheckBlocksOfEveryYAndV(const BoxKernel& box, const std::vector<int>& uValues)
{
    const KernelCase& ssse3 = kCases.Find(box.name);
    const int hf = ssse3.hf, vf = ssse3.vf, width = 512, rows = 256;
    const size_t rowBytes = static_cast<size_t>(width) * hf * YUY2_PIXEL_BYTES;
    std::vector<BYTE> src(rowBytes * vf * rows);
    for (int u : uValues) {
        for (int r = 0; r < rows * vf; ++r)
            for (int pair = 0; pair < width / 2; ++pair) {
                BYTE* block = &src[r * rowBytes + 4 * hf * pair];
                for (int i = 0; i < hf; ++i) {
                    block[2 * i] = static_cast<BYTE>(r / vf);
                    block[2 * (hf + i)] = static_cast<BYTE>(255 - r / vf);
                    block[4 * i + 1] = static_cast<BYTE>(u);
                    block[4 * i + 3] = static_cast<BYTE>(pair);
                }
            }
        const std::string difference = CompareOnSource(box, src, width, rows);
        if (!difference.empty())
            return "U " + std::to_string(u) + ": " + difference;
    }
    return std::string();
}

// All 2^24 triples through the kernels of up to four samples a mean, whose conversion is the
// code of every mode; U at the tables' edges and between them through the others.
TEST(Yuy2ToRgb24Kernels, Ssse3BoxAveragesWriteTheScalarBytesForEveryYUAndV)
{
    std::vector<int> everyU;
    for (int u = 0; u < 256; ++u)
        everyU.push_back(u);
    const std::vector<int> edgesOfU = {0, 15, 16, 17, 64, 127, 128, 129, 200, 239, 240, 241, 255};
    for (const BoxKernel& box : kSsse3BoxKernels) {
        const KernelCase& ssse3 = kCases.Find(box.name);
        EXPECT_EQ(CheckBlocksOfEveryYAndV(box, ssse3.hf * ssse3.vf <= 4 ? everyU : edgesOfU), "");
    }
}

} // namespace
