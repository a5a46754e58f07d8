// Scale and ScaleAligned with the real kernels of every tier: crops that keep the YUY2
// pairs whole, sources they must refuse, and sizes whose positions pass the int range.
#include <gtest/gtest.h>

#include <vector>

#include "engine/CQZ_Scale.h"
#include "support/CpuOverride.h"
#include "support/Frames.h"

namespace {

const BYTE kLuma = 100;
const BYTE kU = 50;
const BYTE kV = 200;

std::vector<BYTE> UniformYuy2(int width, int rows)
{
    std::vector<BYTE> frame(static_cast<size_t>(width) * 2 * rows);
    for (size_t i = 0; i < frame.size(); i += 4) {
        frame[i] = kLuma;
        frame[i + 1] = kU;
        frame[i + 2] = kLuma;
        frame[i + 3] = kV;
    }
    return frame;
}

// Index of the first pair that is not Y 100, U 50, Y 100, V 200; -1 when all are.
long FirstForeignPair(const BYTE* frame, int pairs)
{
    for (int p = 0; p < pairs; ++p) {
        const BYTE* pair = frame + 4 * p;
        if (pair[0] != kLuma || pair[1] != kU || pair[2] != kLuma || pair[3] != kV)
            return p;
    }
    return -1;
}

struct EngineCase {
    CpuTier tier;
    ScaleFilter filter;
};

// The YUY2 any-ratio kernels: nearest neighbour, bilinear, and the MMX bilinear one.
const EngineCase kYuy2AnyRatioKernels[] = {
    {CPU_TIER_SCALAR, FILTER_DROP},
    {CPU_TIER_SCALAR, FILTER_AVERAGE},
    {CPU_TIER_MMX, FILTER_AVERAGE},
};

// 720 x 576 into 100..400 x 290: the centred crop starts at an odd pixel for 139 of the
// widths. A uniform frame must keep its colours at every one.
TEST(ScaleAlignedFrames, Yuy2CropKeepsUAndVInPlaceForEveryWidth)
{
    const std::vector<BYTE> src = UniformYuy2(720, 576);
    std::vector<BYTE> dst(400 * 2 * 288);
    for (const EngineCase& c : kYuy2AnyRatioKernels) {
        SCOPED_TRACE(testing::Message() << kTierProcessors[c.tier].name << " filter " << c.filter);
        std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(c.tier);
        ScopedCpuidOverride cpu(kTierProcessors[c.tier].leaf);
        for (int width = 100; width <= 400; ++width) {
            int w = width, h = 290;
            ASSERT_EQ(engine->ScaleAligned(src.data(), 720, 576, 0, dst.data(), &w, &h, 0, PF_YUY2, c.filter), 1);
            ASSERT_EQ(FirstForeignPair(dst.data(), w / 2 * h), -1) << "width " << width;
        }
    }
}

struct SourceSize {
    int width, height;
};

TEST(ScaleFrames, EmptyAndNegativeSourcesReadAndWriteNothingInEveryTier)
{
    const SourceSize kSources[] = {{0, 2}, {4, 0}, {-4, 2}, {4, -64}, {-4, -2}};
    const PixelFormat kFormats[] = {PF_YUY2, PF_RGB24, PF_RGB32, PF_YV12, PF_RGB565};
    SourceFrame src(4 * 4, 2);
    src.FillNoise(5);
    for (int tier = 0; tier < CPU_TIER_COUNT; ++tier) {
        std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(static_cast<CpuTier>(tier));
        ScopedCpuidOverride cpu(kTierProcessors[tier].leaf);
        for (PixelFormat format : kFormats) {
            for (ScaleFilter filter : {FILTER_DROP, FILTER_AVERAGE}) {
                for (const SourceSize& size : kSources) {
                    SCOPED_TRACE(testing::Message() << kTierProcessors[tier].name << " format " << format
                                                    << " filter " << filter << " source " << size.width << "x"
                                                    << size.height);
                    GuardedFrame dst(16 * 4, 16);
                    // The size itself, half of it, and 16 x 16 (any ratio).
                    EXPECT_EQ(engine->Scale(src.Data(), size.width, size.height, 0, dst.Data(), size.width,
                                            size.height, 0, format, filter),
                              0);
                    EXPECT_EQ(engine->Scale(src.Data(), size.width, size.height, 0, dst.Data(), size.width / 2,
                                            size.height / 2, 0, format, filter),
                              0);
                    EXPECT_EQ(engine->Scale(src.Data(), size.width, size.height, 0, dst.Data(), 16, 16, 0, format,
                                            filter),
                              0);
                    int w = 16, h = -16;
                    EXPECT_EQ(engine->ScaleAligned(src.Data(), size.width, size.height, 0, dst.Data(), &w, &h, 0,
                                                   format, filter),
                              0);
                    EXPECT_TRUE(dst.Untouched());
                    EXPECT_TRUE(dst.GuardsIntact());
                }
            }
        }
    }
}

// (2^24 + 8) x 1 into 2 x 1: the second pixel comes from source pixel 2^23 + 4, whose
// 8.8 position is past 2^31.
TEST(ScaleFrames, WideRgb24SourceDropsToTheRightPixels)
{
    const int kWidth = (1 << 24) + 8;
    std::vector<BYTE> src(static_cast<size_t>(kWidth) * 3);
    const BYTE first[] = {1, 2, 3};
    const BYTE middle[] = {4, 5, 6};
    std::copy(first, first + 3, src.begin());
    std::copy(middle, middle + 3, src.begin() + 3 * ((1 << 23) + 4));
    GuardedFrame dst(2 * 3, 1);
    CQZ_Scale engine;
    ASSERT_EQ(engine.Scale(src.data(), kWidth, 1, 0, dst.Data(), 2, 1, 0, PF_RGB24, FILTER_DROP), 1);
    EXPECT_EQ(dst.Pixels(), std::vector<BYTE>({1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(dst.GuardsIntact());
}

// (2^23 + 1000) x 2 into 6 x 2: the corner-aligned positions pass 2^31 from the third
// destination pixel on; a uniform frame must stay uniform.
TEST(ScaleFrames, WideYuy2SourceBlendsInsideTheRow)
{
    const int kWidth = (1 << 23) + 1000;
    const std::vector<BYTE> src = UniformYuy2(kWidth, 2);
    for (const EngineCase& c : kYuy2AnyRatioKernels) {
        SCOPED_TRACE(testing::Message() << kTierProcessors[c.tier].name << " filter " << c.filter);
        std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(c.tier);
        ScopedCpuidOverride cpu(kTierProcessors[c.tier].leaf);
        GuardedFrame dst(6 * 2, 2);
        ASSERT_EQ(engine->Scale(src.data(), kWidth, 2, 0, dst.Data(), 6, 2, 0, PF_YUY2, c.filter), 1);
        EXPECT_EQ(FirstForeignPair(dst.Pixels().data(), 3 * 2), -1);
        EXPECT_TRUE(dst.GuardsIntact());
    }
}

} // namespace
