// RGB32-source kernels against the block arithmetic of their cell, over widths, flips,
// packed and padded pitches and the field heights of each mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/CQZ_Scale.h"
#include "kernels/rgb/Rgb32Source.h"
#include "support/KernelHarness.h"
#include "support/Rgb24Model.h"
#include "support/Rgb24Sweeps.h"

namespace {

// The averages of one destination; field heights by divisor, the 4 x 2 and 8 x 4 ones
// those of SCALE_QUARTER.
#define AVERAGE_CASES(family)                                                \
    KERNEL_CASE(family##_Half, 2, 2, SUM_AND_SHIFT, 2, 0, nullptr),          \
    KERNEL_CASE(family##_Quarter, 4, 4, SUM_AND_SHIFT, 4, 0, nullptr),       \
    KERNEL_CASE(family##_HalfH, 2, 1, SUM_AND_SHIFT, 0, 0, nullptr),         \
    KERNEL_CASE(family##_QuarterHHalfV, 4, 2, SUM_AND_SHIFT, 4, 0, nullptr), \
    KERNEL_CASE(family##_Eighth, 8, 8, SUM_AND_SHIFT, 8, 0, nullptr),        \
    KERNEL_CASE(family##_EighthHQuarterV, 8, 4, SUM_AND_SHIFT, 4, 0, nullptr)

// The same in a 128-bit tier: pairs of groups of 4 pixels, then a group, the columns after
// them inline; swept to widths past two steps of 16.
#define SIMD_AVERAGE_CASES(family, suffix)                                            \
    KERNEL_CASE(family##_Half##suffix, 2, 2, SUM_AND_SHIFT, 2, 16, nullptr),          \
    KERNEL_CASE(family##_Quarter##suffix, 4, 4, SUM_AND_SHIFT, 4, 16, nullptr),       \
    KERNEL_CASE(family##_HalfH##suffix, 2, 1, SUM_AND_SHIFT, 0, 16, nullptr),         \
    KERNEL_CASE(family##_QuarterHHalfV##suffix, 4, 2, SUM_AND_SHIFT, 4, 16, nullptr), \
    KERNEL_CASE(family##_Eighth##suffix, 8, 8, SUM_AND_SHIFT, 8, 16, nullptr),        \
    KERNEL_CASE(family##_EighthHQuarterV##suffix, 8, 4, SUM_AND_SHIFT, 4, 16, nullptr)

// Every mode of the RGB24 and RGB565 destinations, scalar (group 0) or in a 128-bit tier.
#define CONVERSION_CASES(family, suffix, group)                               \
    KERNEL_CASE(family##_1x1##suffix, 1, 1, POINT_SAMPLE, 0, group, nullptr), \
    KERNEL_CASE(family##_HalfV##suffix, 1, 2, SUM_AND_SHIFT, 2, group, nullptr)

const KernelCaseTable kToRgb24("Rgb32ToRgb24", kRgb32Source, &kPackRgb24, {
    CONVERSION_CASES(Rgb32ToRgb24, , 0),
    AVERAGE_CASES(Rgb32ToRgb24),
    CONVERSION_CASES(Rgb32ToRgb24, _SSE2, 16),
    SIMD_AVERAGE_CASES(Rgb32ToRgb24, _SSE2),
    CONVERSION_CASES(Rgb32ToRgb24, _SSSE3, 16),
    SIMD_AVERAGE_CASES(Rgb32ToRgb24, _SSSE3),
});

const KernelCaseTable kToRgb565("Rgb32ToRgb565", kRgb32Source, &kPackRgb565, {
    CONVERSION_CASES(Rgb32ToRgb565, , 0),
    AVERAGE_CASES(Rgb32ToRgb565),
    CONVERSION_CASES(Rgb32ToRgb565, _SSE2, 16),
    SIMD_AVERAGE_CASES(Rgb32ToRgb565, _SSE2),
    SIMD_AVERAGE_CASES(Rgb32ToRgb565, _SSSE3),
});

const KernelCaseTable kToRgb32("Rgb32ToRgb32", kRgb32Source, &kPackRgb32, {
    AVERAGE_CASES(Rgb32ToRgb32),
    SIMD_AVERAGE_CASES(Rgb32ToRgb32, _SSE2),
    SIMD_AVERAGE_CASES(Rgb32ToRgb32, _SSSE3),
});

// The row copies keep X: the 1x1 kernel always, the SCALE_HALF_V one in field mode (line 0
// of each pair); otherwise the pair's mean with X = 0.
void ModelRgb32Copies(const KernelCaseTable&, const KernelCase& kernelCase, const ModelArgs& args)
{
    const int rowBytes = 4 * args.width;
    for (int r = 0; r < std::abs(args.height); ++r) {
        const std::vector<const BYTE*> rows = BlockRowsRead(kernelCase, args, r);
        BYTE* out = args.dst + static_cast<ptrdiff_t>(args.dstPitch) * r;
        if (rows.size() == 1) {
            std::memcpy(out, rows[0], rowBytes);
            continue;
        }
        for (int i = 0; i < rowBytes; ++i)
            out[i] = i % 4 == 3 ? 0 : static_cast<BYTE>((rows[0][i] + rows[1][i]) >> 1);
    }
}

const SourceScheme kRgb32CopySource = {4, &PackedFrameBytes, &ModelRgb32Copies};

const KernelCaseTable kRgb32Copies("Rgb32ToRgb32 row copies", kRgb32CopySource, 4, {
    KERNEL_CASE(Rgb32ToRgb32_1x1, 1, 1, POINT_SAMPLE, 0, 0, nullptr),
    KERNEL_CASE(Rgb32ToRgb32_HalfV, 1, 2, SUM_AND_SHIFT, 2, 0, nullptr),
    KERNEL_CASE(Rgb32ToRgb32_HalfV_SSE2, 1, 2, SUM_AND_SHIFT, 2, 16, nullptr),
});

const KernelCaseTable* const kTables[] = {&kToRgb24, &kToRgb565, &kToRgb32, &kRgb32Copies};

TEST(Rgb32Source, EveryKernelOverWidthsAndPlacements)
{
    for (const KernelCaseTable* table : kTables)
        EXPECT_EQ(CheckWidthsPastTwoGroups(*table), "") << table->Name();
}

TEST(Rgb32Source, FieldHeightsAndTheirNeighbours)
{
    for (const KernelCaseTable* table : kTables)
        EXPECT_EQ(CheckFieldHeights(*table), "") << table->Name();
}

// The scalar case of a 128-bit one: same table, same factors.
const KernelCase& ScalarOf(const KernelCaseTable& table, const KernelCase& simd)
{
    for (const KernelCase& k : table.Cases()) {
        if (k.group == 0 && k.hf == simd.hf && k.vf == simd.vf)
            return k;
    }
    throw std::invalid_argument(simd.name);
}

// Every 128-bit kernel writes the bytes of the scalar kernel of its cell, guards included,
// over the widths, heights and placements of both sweeps above.
TEST(Rgb32Source, TierKernelsWriteTheScalarKernelsBytes)
{
    for (const KernelCaseTable* table : kTables)
        for (const KernelCase& k : table->Cases()) {
            if (k.group != 0) {
                EXPECT_EQ(CheckSameBytesOverBothSweeps(*table, k, ScalarOf(*table, k).kernel), "") << k.name;
            }
        }
}

// A colour as H neighbouring RGB32 pixels of differing X bytes.
template <int H>
void Rgb32Colour(BYTE* pixels, int colour)
{
    for (int k = 0; k < H; ++k) {
        BYTE* pixel = pixels + 4 * k;
        pixel[0] = static_cast<BYTE>(colour);
        pixel[1] = static_cast<BYTE>(colour >> 8);
        pixel[2] = static_cast<BYTE>(colour >> 16);
        pixel[3] = static_cast<BYTE>(colour * 7 + k * 101);
    }
}

// The 5-6-5 packing of each tier over every colour: the SSE2 one at 1:1, the SSSE3 one on
// the means of equal pixel pairs.
TEST(Rgb32Source, Rgb565PackingOfEveryColour)
{
    EXPECT_EQ(CheckEveryColourFilled(&Rgb32Colour<1>, 4, 4, Rgb32ToRgb565_1x1_SSE2, Rgb32ToRgb565_1x1, 2), "");
    EXPECT_EQ(CheckEveryColourFilled(&Rgb32Colour<2>, 8, 4, Rgb32ToRgb565_HalfH_SSSE3, Rgb32ToRgb565_HalfH, 2), "");
}

// One pixel pair per line: blue is line / 2, green marks odd lines with 200. Returns
// (blue, green) of each destination row.
std::vector<std::pair<int, int>> HalfOfMarkedLines(int height)
{
    const CQZ_Scale engine;
    SourceFrame src(8, 480);
    for (int line = 0; line < 480; ++line) {
        const BYTE blue = static_cast<BYTE>(line / 2);
        const BYTE green = line % 2 ? 200 : 0;
        const BYTE pixels[8] = {blue, green, 0, 0, blue, green, 0, 0};
        std::copy(pixels, pixels + 8, src.Row(line));
    }
    const int rows = height < 0 ? -height : height;
    std::vector<BYTE> dst(3 * rows);
    Rgb32ToRgb24_Half(engine, src.Data(), 0, dst.data(), 1, height, 0);
    std::vector<std::pair<int, int>> rowsRead;
    for (int y = 0; y < rows; ++y)
        rowsRead.emplace_back(dst[3 * y], dst[3 * y + 1]);
    return rowsRead;
}

// Height 240 reads lines 0, 2, 4, ...; height -240 reads 479, 477, ... (one field, upwards).
TEST(Rgb32Source, HalfAtFieldHeightReadsOneFieldInWalkingOrder)
{
    const std::vector<std::pair<int, int>> down = HalfOfMarkedLines(240);
    const std::vector<std::pair<int, int>> up = HalfOfMarkedLines(-240);
    for (int y = 0; y < 240; ++y) {
        EXPECT_EQ(down[y], std::make_pair(y, 0)) << y;
        EXPECT_EQ(up[y], std::make_pair((479 - 2 * y) / 2, 200)) << y;
    }
}

TEST(Rgb32Source, HalfHTruncatesEachChannel)
{
    const CQZ_Scale engine;
    const BYTE src[8] = {10, 20, 30, 0, 11, 21, 31, 0};
    BYTE dst[3] = {};
    Rgb32ToRgb24_HalfH(engine, src, 0, dst, 1, 1, 0);
    EXPECT_EQ(std::vector<BYTE>(dst, dst + 3), (std::vector<BYTE>{10, 20, 30}));
}

TEST(Rgb32Source, RowCopiesKeepXAndAveragesClearIt)
{
    const CQZ_Scale engine;
    const BYTE src[16] = {1, 2, 3, 77, 5, 6, 7, 88, 9, 10, 11, 99, 13, 14, 15, 111};
    BYTE copy[8] = {};
    Rgb32ToRgb32_1x1(engine, src, 0, copy, 2, 1, 0);
    EXPECT_EQ(std::vector<BYTE>(copy, copy + 8), std::vector<BYTE>(src, src + 8));
    BYTE half[4] = {0xff, 0xff, 0xff, 0xff};
    Rgb32ToRgb32_Half(engine, src, 8, half, 1, 1, 0);
    EXPECT_EQ(std::vector<BYTE>(half, half + 4), (std::vector<BYTE>{7, 8, 9, 0}));
}

} // namespace
