// RGB24-to-RGB24 kernels: every tier against the block arithmetic of its cell, over widths
// past two groups, flips, packed and padded pitches and the field heights of each mode.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/CQZ_Scale.h"
#include "kernels/rgb/Rgb24ToRgb24.h"
#include "support/Frames.h"

namespace {

enum Rule { POINT, SUM, ROUNDED_PAIR };

struct KernelCase {
    const char* name;
    ScaleKernelFn kernel;
    int h, v;
    Rule rule;
    int fieldA, fieldB;  // 0: no field rule
    int group;           // destination pixels per SIMD step; 1 for scalar kernels
    ScaleKernelFn scalar;  // the scalar kernel of a SIMD kernel's cell
};

#define SCALAR(fn, h, v, rule, fa, fb) {#fn, fn, h, v, rule, fa, fb, 1, nullptr}
#define SIMD(mode, suffix, h, v, rule, fa, fb, group) \
    {"Rgb24ToRgb24_" #mode #suffix, Rgb24ToRgb24_##mode##suffix, h, v, rule, fa, fb, group, Rgb24ToRgb24_##mode}
#define SIMD_TIER(suffix)                                 \
    SIMD(Half, suffix, 2, 2, SUM, 240, 288, 4),           \
    SIMD(Quarter, suffix, 4, 4, SUM, 120, 144, 2),        \
    SIMD(HalfH, suffix, 2, 1, SUM, 0, 0, 4),              \
    SIMD(QuarterHHalfV, suffix, 4, 2, SUM, 120, 144, 2),  \
    SIMD(Eighth, suffix, 8, 8, SUM, 60, 72, 1),           \
    SIMD(EighthHQuarterV, suffix, 8, 4, SUM, 60, 72, 1)

const KernelCase kKernels[] = {
    SCALAR(Rgb24ToRgb24_1x1, 1, 1, POINT, 0, 0),
    SCALAR(Rgb24ToRgb24_Half_Drop, 2, 2, POINT, 0, 0),
    SCALAR(Rgb24ToRgb24_Quarter_Drop, 4, 4, POINT, 0, 0),
    SCALAR(Rgb24ToRgb24_HalfH_Drop, 2, 1, POINT, 0, 0),
    SCALAR(Rgb24ToRgb24_QuarterHHalfV_Drop, 4, 2, POINT, 0, 0),
    SCALAR(Rgb24ToRgb24_HalfV_Drop, 1, 2, POINT, 0, 0),
    SCALAR(Rgb24ToRgb24_Eighth_Drop, 8, 8, POINT, 0, 0),
    SCALAR(Rgb24ToRgb24_EighthHQuarterV_Drop, 8, 4, POINT, 0, 0),
    SCALAR(Rgb24ToRgb24_Half, 2, 2, SUM, 240, 288),
    SCALAR(Rgb24ToRgb24_Quarter, 4, 4, SUM, 120, 144),
    SCALAR(Rgb24ToRgb24_HalfH, 2, 1, SUM, 0, 0),
    SCALAR(Rgb24ToRgb24_QuarterHHalfV, 4, 2, SUM, 240, 288),
    SCALAR(Rgb24ToRgb24_HalfV, 1, 2, SUM, 240, 288),
    SCALAR(Rgb24ToRgb24_Eighth, 8, 8, SUM, 60, 72),
    SCALAR(Rgb24ToRgb24_EighthHQuarterV, 8, 4, SUM, 60, 72),
    SIMD_TIER(_SSE2),
    SIMD_TIER(_SSE3),
    SIMD_TIER(_SSSE3),
    SIMD(HalfV, _SSE2, 1, 2, ROUNDED_PAIR, 240, 288, 16),
    SIMD(HalfV, _SSE3, 1, 2, ROUNDED_PAIR, 240, 288, 16),
};

const KernelCase& CaseOf(ScaleKernelFn kernel)
{
    for (const KernelCase& k : kKernels) {
        if (k.kernel == kernel)
            return k;
    }
    throw std::logic_error("kernel without a case");
}

bool UsesFieldRows(const KernelCase& k, int rows)
{
    return k.fieldA && (rows == k.fieldA || rows == k.fieldB);
}

// Where the tiers of a cell give the same bytes: same rounding and the same field decision.
bool AgreesWithScalar(const KernelCase& k, int rows)
{
    if (!k.scalar)
        return false;
    const KernelCase& scalar = CaseOf(k.scalar);
    return scalar.rule == k.rule && UsesFieldRows(scalar, rows) == UsesFieldRows(k, rows);
}

int Log2(int n)
{
    int log = 0;
    while (n > 1) {
        n /= 2;
        ++log;
    }
    return log;
}

// What a kernel of this case writes, computed pixel by pixel from the walked source lines.
std::vector<BYTE> Expected(const KernelCase& k, const SourceFrame& src, int width, int height)
{
    const int rows = height < 0 ? -height : height;
    const bool field = UsesFieldRows(k, rows);
    auto line = [&](int y, int l) {
        const int walked = k.v * y + l;
        return src.Data() + static_cast<ptrdiff_t>(src.Pitch()) * (height < 0 ? k.v * rows - 1 - walked : walked);
    };
    std::vector<BYTE> out;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int first = 3 * k.h * x + c;
                if (k.rule == POINT || (field && k.v == 2 && k.h == 1)) {
                    out.push_back(line(y, 0)[first]);
                } else if (k.rule == ROUNDED_PAIR) {
                    out.push_back(static_cast<BYTE>((line(y, 0)[first] + line(y, 1)[first] + 1) >> 1));
                } else {
                    int sum = 0;
                    for (int l = 0; l < k.v; l += field ? 2 : 1)
                        for (int i = 0; i < k.h; ++i)
                            sum += line(y, l)[first + 3 * i];
                    out.push_back(static_cast<BYTE>(sum >> (Log2(k.h * k.v) - (field ? 1 : 0))));
                }
            }
        }
    }
    return out;
}

struct Layout {
    bool flip;
    int srcPadding;  // -1: pitch rounded up to 16 bytes
    int dstPadding;
};

const Layout kLayouts[] = {{false, 0, 0}, {true, 0, 0}, {false, 7, 5}, {true, 13, 1}, {false, -1, 0}, {true, -1, 2}};

int SourcePitch(int rowBytes, int padding)
{
    if (padding < 0)
        return (rowBytes + 15) / 16 * 16;
    return padding ? rowBytes + padding : 0;
}

// Runs a kernel on noise and checks guards and bytes; returns false after the first mismatch.
bool RunAndCompare(const KernelCase& k, int width, int rows, const Layout& layout)
{
    const CQZ_Scale engine;
    const int srcRowBytes = 3 * k.h * width;
    const int srcPitch = SourcePitch(srcRowBytes, layout.srcPadding);
    SourceFrame src(srcRowBytes, k.v * rows, srcPitch);
    src.FillNoise(width * 131 + rows);
    const int dstPitch = layout.dstPadding ? 3 * width + layout.dstPadding : 0;
    GuardedFrame dst(3 * width, rows, dstPitch);
    const int height = layout.flip ? -rows : rows;
    k.kernel(engine, src.Data(), srcPitch, dst.Data(), width, height, dstPitch);
    std::string diff = FirstDifference(Expected(k, src, width, height), dst.Pixels());
    if (diff.empty() && AgreesWithScalar(k, rows)) {
        GuardedFrame scalar(3 * width, rows, dstPitch);
        k.scalar(engine, src.Data(), srcPitch, scalar.Data(), width, height, dstPitch);
        diff = FirstDifference(scalar.Pixels(), dst.Pixels());
    }
    EXPECT_TRUE(dst.GuardsIntact()) << k.name << " width " << width << " height " << rows;
    EXPECT_EQ(diff, "") << k.name << " width " << width << " height " << rows << " flip " << layout.flip
                        << " padding " << layout.srcPadding;
    return diff.empty() && dst.GuardsIntact();
}

TEST(Rgb24ToRgb24, EveryKernelOverWidthsPastTwoGroupsAndAllLayouts)
{
    for (const KernelCase& k : kKernels) {
        const int widest = 2 * k.group + 1 > 9 ? 2 * k.group + 1 : 9;
        for (const Layout& layout : kLayouts)
            for (int width = 1; width <= widest; ++width)
                for (int rows : {1, 2, 3})
                    if (!RunAndCompare(k, width, rows, layout))
                        return;
    }
}

TEST(Rgb24ToRgb24, FieldHeightsAndTheirNeighbours)
{
    for (const KernelCase& k : kKernels) {
        const int heights[] = {k.fieldA ? k.fieldA : 240, k.fieldB ? k.fieldB : 288, 239, 241, 120, 144, 60, 72};
        for (int rows : heights)
            for (bool flip : {false, true})
                for (int width : {1, k.group + 1, 2 * k.group + 1})
                    if (!RunAndCompare(k, width, rows, Layout{flip, 3, 0}))
                        return;
    }
}

TEST(Rgb24ToRgb24, ZeroWidthOrHeightWritesNothing)
{
    const CQZ_Scale engine;
    SourceFrame src(3 * 64, 64);
    for (const KernelCase& k : kKernels) {
        GuardedFrame dst(3 * 8, 2);
        k.kernel(engine, src.Data(), 0, dst.Data(), 0, 2, 0);
        k.kernel(engine, src.Data(), 0, dst.Data(), 8, 0, 0);
        EXPECT_TRUE(dst.Untouched()) << k.name;
        EXPECT_TRUE(dst.GuardsIntact()) << k.name;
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

TEST(Rgb24ToRgb24AnyDrop, CopiesTheIndexedPixelsAndMirrorsTheRowIndexWhenFlipped)
{
    const struct {
        int srcWidth, srcHeight, dstWidth, dstHeight;
    } geometries[] = {{4, 3, 8, 7}, {8, 8, 3, 3}, {1, 1, 5, 2}, {13, 7, 6, 9}};
    for (const auto& g : geometries) {
        for (bool flip : {false, true}) {
            for (int padding : {0, 5}) {
                CQZ_Scale engine;
                ASSERT_TRUE(engine.PrepareResampleTables(g.srcWidth, g.srcHeight, g.dstWidth, g.dstHeight));
                const int srcPitch = padding ? 3 * g.srcWidth + padding : 0;
                SourceFrame src(3 * g.srcWidth, g.srcHeight, srcPitch);
                src.FillNoise(g.dstWidth);
                const int dstPitch = padding ? 3 * g.dstWidth + padding : 0;
                GuardedFrame dst(3 * g.dstWidth, g.dstHeight, dstPitch);
                Rgb24ToRgb24_Any_Drop(engine, src.Data(), srcPitch, dst.Data(), 1, flip ? -1 : 1, dstPitch);
                std::vector<BYTE> expected;
                for (int y = 0; y < g.dstHeight; ++y) {
                    const int r = engine.m_rowIndex[y];
                    const int memoryLine = flip ? g.srcHeight - 1 - r : r;
                    const BYTE* line = src.Data() + static_cast<ptrdiff_t>(src.Pitch()) * memoryLine;
                    for (int x = 0; x < g.dstWidth; ++x) {
                        const BYTE* pixel = line + 3 * engine.m_colIndex[x];
                        expected.insert(expected.end(), pixel, pixel + 3);
                    }
                }
                EXPECT_TRUE(dst.GuardsIntact());
                EXPECT_EQ(FirstDifference(expected, dst.Pixels()), "") << g.srcWidth << " flip " << flip;
            }
        }
    }
}

TEST(Rgb24ToRgb24AnyDrop, WritesNothingWithoutTables)
{
    const CQZ_Scale engine;
    SourceFrame src(24, 4);
    GuardedFrame dst(24, 4);
    Rgb24ToRgb24_Any_Drop(engine, src.Data(), 0, dst.Data(), 8, 4, 0);
    EXPECT_TRUE(dst.Untouched());
}

} // namespace
