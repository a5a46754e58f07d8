// RGB24-to-YUY2 kernels against the formulas of each: double precision with chroma averaged
// over a pair, and 1/4096 fixed point with chroma from one pixel, leftover columns scalar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/CQZ_Scale.h"
#include "kernels/rgb/Rgb24ToYuy2.h"
#include "support/KernelHarness.h"
#include "support/Rgb24Sweeps.h"
#include "support/X87Precision.h"

namespace {

// Pixels are B, G, R.
double Luma(const BYTE* p)
{
    return ((0.257 * p[2] + 0.504 * p[1]) + 0.098 * p[0]) + 16.0;
}

double BlueDifference(const BYTE* p)
{
    return 0.439 * p[0] - (0.291 * p[1] + 0.148 * p[2]) + 128.0;
}

double RedDifference(const BYTE* p)
{
    return 0.439 * p[2] - 0.368 * p[1] - 0.071 * p[0] + 128.0;
}

BYTE Truncated(double value)
{
    return static_cast<BYTE>(static_cast<int>(value));
}

void ScalarPixels(const BYTE* in, int count, std::vector<BYTE>& out)
{
    const ScopedX87Precision precision(X87_DOUBLE);
    for (int x = 0; x + 1 < count; x += 2, in += 6) {
        out.push_back(Truncated(Luma(in)));
        out.push_back(Truncated((BlueDifference(in) + BlueDifference(in + 3)) * 0.5));
        out.push_back(Truncated(Luma(in + 3)));
        out.push_back(Truncated((RedDifference(in) + RedDifference(in + 3)) * 0.5));
    }
    if (count % 2) {
        out.push_back(Truncated(Luma(in)));
        out.push_back(Truncated(BlueDifference(in)));
    }
}

int FloorDiv512(int value)
{
    return value >= 0 ? value / 512 : -((-value + 511) / 512);
}

int Fixed(const BYTE* p, int r, int g, int b, int offset)
{
    return (FloorDiv512(p[2] * r) + FloorDiv512(p[1] * g) + FloorDiv512(p[0] * b) + offset) >> 3;
}

void FixedPointPixels(const BYTE* in, int count, std::vector<BYTE>& out)
{
    for (int x = 0; x < count; ++x, in += 3) {
        out.push_back(static_cast<BYTE>(Fixed(in, 1052, 2064, 401, 132)));
        if (x % 2 == 0)
            out.push_back(static_cast<BYTE>(Fixed(in, -607, -1192, 1798, 1028)));
        else
            out.push_back(static_cast<BYTE>(Fixed(in, 1798, -1508, -291, 1028)));
    }
}

// The scalar kernel: double precision over pairs. The SSE2 kernel: fixed point over its
// groups, the columns after them by the scalar kernel.
void ModelRgb24ToYuy2(const KernelCaseTable& table, const KernelCase& kernelCase, const ModelArgs& args)
{
    const int grouped = kernelCase.group ? args.width / kernelCase.group * kernelCase.group : args.width;
    for (int r = 0; r < std::abs(args.height); ++r) {
        const BYTE* line = BlockRowsRead(kernelCase, args, r)[0];
        std::vector<BYTE> out;
        if (kernelCase.group)
            FixedPointPixels(line, grouped, out);
        else
            ScalarPixels(line, grouped, out);
        std::copy(out.begin(), out.end(), args.dst + static_cast<ptrdiff_t>(args.dstPitch) * r);
    }
    if (grouped < args.width) {
        const ModelArgs rest = {args.src + 3 * grouped, args.srcPitch, args.dst + 2 * grouped, args.width - grouped,
                                args.height, args.dstPitch};
        table.Model(table.Find(kernelCase.leftover), rest);
    }
}

const SourceScheme kRgb24ToYuy2Source = {3, &PackedFrameBytes, &ModelRgb24ToYuy2};

const KernelCaseTable kCases("Rgb24ToYuy2", kRgb24ToYuy2Source, 2, {
    KERNEL_CASE(Rgb24ToYuy2_1x1, 1, 1, POINT_SAMPLE, 0, 0, nullptr),
    KERNEL_CASE(Rgb24ToYuy2_1x1_SSE2, 1, 1, POINT_SAMPLE, 0, 8, "Rgb24ToYuy2_1x1"),
    KERNEL_CASE(Rgb24ToYuy2_1x1_SSSE3, 1, 1, POINT_SAMPLE, 0, 8, "Rgb24ToYuy2_1x1"),
});

Sweep FamilySweep()
{
    return Sweep{WidthRange(1, 21), {1, 2, 3, -3}, kPlacements};
}

// Widths 20 and 21 with pitches of 0 (packed): the leftover columns of every row need the
// pitches of the whole width, or rows from the second on are read and written in the wrong
// place. Odd widths end with a lone pixel's Y and U and nothing after them.
TEST(Rgb24ToYuy2, EveryKernelOverWidthsPlacementsAndFlips)
{
    for (const KernelCase& k : kCases.Cases())
        ASSERT_EQ(CheckSweep(kCases, k, FamilySweep()), "");
}

// The SSSE3 kernel takes the SSE2 kernel's cell on SSSE3 processors: it writes the same bytes
// for every colour at either column parity, width, height, flip and placement.
TEST(Rgb24ToYuy2, Ssse3KernelWritesWhatTheSse2KernelWrites)
{
    const KernelCase& ssse3 = kCases.Find("Rgb24ToYuy2_1x1_SSSE3");
    EXPECT_EQ(CheckSameBytesAs(kCases, ssse3, Rgb24ToYuy2_1x1_SSE2, FamilySweep()), "");
    EXPECT_EQ(CheckEveryColourAs(Rgb24ToYuy2_1x1_SSSE3, Rgb24ToYuy2_1x1_SSE2, 2), "");
}

std::vector<BYTE> ConvertRow(ScaleKernelFn kernel, const std::vector<BYTE>& rgb)
{
    const CQZ_Scale engine;
    const int width = static_cast<int>(rgb.size() / 3);
    std::vector<BYTE> yuy2(2 * width);
    kernel(engine, rgb.data(), 0, yuy2.data(), width, 1, 0);
    return yuy2;
}

// 16 pixels of one grey: the group pass in the fixed-point kernels, pairs in the scalar one.
TEST(Rgb24ToYuy2, BlackAndWhiteInEveryKernel)
{
    for (const KernelCase& k : kCases.Cases()) {
        for (BYTE grey : {0, 255}) {
            const std::vector<BYTE> yuy2 = ConvertRow(k.kernel, std::vector<BYTE>(3 * 16, grey));
            for (size_t i = 0; i < yuy2.size(); i += 2) {
                EXPECT_EQ(yuy2[i], grey ? 235 : 16) << k.name;
                EXPECT_EQ(yuy2[i + 1], 128) << k.name;
            }
        }
    }
}

// Red and blue pixels alternating over width 20: the scalar kernel averages each pair's U
// to 165; the fixed-point groups take it from the red pixel (90) for columns 0-15, and the
// leftover columns 16-19 carry the scalar value.
TEST(Rgb24ToYuy2, ChromaOfARedAndABluePixel)
{
    std::vector<BYTE> rgb;
    for (int x = 0; x < 20; ++x)
        rgb.insert(rgb.end(), {static_cast<BYTE>(x % 2 ? 255 : 0), 0, static_cast<BYTE>(x % 2 ? 0 : 255)});
    const std::vector<BYTE> scalar = ConvertRow(Rgb24ToYuy2_1x1, rgb);
    for (int pair = 0; pair < 10; ++pair)
        EXPECT_EQ(scalar[4 * pair + 1], 165) << pair;
    for (ScaleKernelFn kernel : {Rgb24ToYuy2_1x1_SSE2, Rgb24ToYuy2_1x1_SSSE3}) {
        const std::vector<BYTE> fixed = ConvertRow(kernel, rgb);
        for (int pair = 0; pair < 10; ++pair)
            EXPECT_EQ(fixed[4 * pair + 1], pair < 8 ? 90 : 165) << pair;
    }
}

// B 19, G 156, R 2 sums to just below 81 in double precision, to 81 in extended precision:
// Y is 96 whatever precision control the caller left in force, and the caller's is kept.
TEST(Rgb24ToYuy2, ScalarResultsAreDoublePrecisionUnderAnExtendedCaller)
{
    const ScopedX87Precision extended(X87_EXTENDED);
    const int before = ScopedX87Precision::Current();
    const std::vector<BYTE> yuy2 = ConvertRow(Rgb24ToYuy2_1x1, {19, 156, 2, 19, 156, 2});
    EXPECT_EQ(yuy2[0], 96);
    EXPECT_EQ(yuy2[2], 96);
    EXPECT_EQ(ScopedX87Precision::Current(), before);
}

// An odd last pixel gets its own Y and U, and nothing is written past the row.
TEST(Rgb24ToYuy2, OddWidthEndsWithTheLonePixelsLumaAndBlueDifference)
{
    for (const KernelCase& k : kCases.Cases()) {
        for (int width : {1, 9}) {
            const CQZ_Scale engine;
            SourceFrame src(3 * width, 2);
            for (int i = 0; i < 3 * width * 2; ++i)
                src.MutableData()[i] = 255;
            src.MutableData()[3 * width - 1] = 0;  // last pixel of row 0: R 0
            GuardedFrame dst(2 * width, 2);
            k.kernel(engine, src.Data(), 0, dst.Data(), width, 2, 0);
            EXPECT_TRUE(dst.GuardsIntact()) << k.name << " width " << width;
            const BYTE* last = dst.Row(0) + 2 * (width - 1);
            EXPECT_EQ(last[0], Truncated(0.504 * 255 + 0.098 * 255 + 16.0)) << k.name;
            EXPECT_EQ(last[1], Truncated(0.439 * 255 - 0.291 * 255 + 128.0)) << k.name;
        }
    }
}

} // namespace
