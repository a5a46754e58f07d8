// The adaptive noise filter: buffer size, refusals in check order, the noise estimate
// and the output formula in every variant.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/Frames.h"
#include "primitives/ImgWiener.h"
#include "support/ImgSupport.h"

namespace {

// Runs the noise filter in each variant and compares its bytes with the same formula in double
// precision. WienerRegion owns the source, the guarded destination and the work buffer and hands
// them over in Run; Stats and EstimatedNoise recompute the expected values from the same samples.
// The noise argument goes in and comes out: a level under the threshold is overwritten by an
// estimate, so tests set it before each Run and use what it holds afterwards. The mean routines at
// the end are called directly, without the variant parameter.
class ImgWiener : public ImgVariantTest {
protected:
    // Picks the expected rounding: the generic variant truncates its result, the SIMD variants
    // round it.
    bool Generic() const { return GetParam() == IMG_VARIANT_GENERIC; }
};

// A work buffer of exactly the size asked for, starting off any alignment.
struct WorkBuffer {
    WorkBuffer(int width, int height, int maskWidth, int maskHeight)
    {
        int size = 0;
        EXPECT_EQ(ImgWienerBufferSize(width, height, maskWidth, maskHeight, 1, &size), IMG_OK);
        // The fill is not zero, so a filter that counted on a cleared buffer would give wrong
        // output. The 3 extra bytes are the ones Data() skips, which leaves exactly size bytes up
        // to the end of the vector.
        bytes.assign(static_cast<size_t>(size) + 3, 0x5A);
    }
    BYTE* Data() { return bytes.data() + 3; }
    std::vector<BYTE> bytes;
};

// The filter over a region whose source holds exactly the union of its windows.
struct WienerRegion {
    // A mask of mw by mh reaches mw - 1 columns and mh - 1 rows beyond the region, so a 17x1
    // region with a 2x2 mask has an 18x2 source. The two steps leave 2 and 4 bytes of padding per
    // row.
    WienerRegion(int w, int h, int mw, int mh, int ax, int ay, uint32_t seed)
        : width(w), height(h), maskWidth(mw), maskHeight(mh), anchorX(ax), anchorY(ay),
          src(w + mw - 1, h + mh - 1, w + mw - 1 + 2, seed), dst(w, h, w + 4), buffer(w, h, mw, mh)
    {
    }
    // The source pixel that belongs to output (0, 0). The window of output (x, y) starts at source
    // (x, y), and its pixel lies mask - 1 - anchor further in: a 3x2 mask with anchor (1, 0) puts
    // it at (1, 1).
    const BYTE* Roi() { return src.At(maskWidth - 1 - anchorX, maskHeight - 1 - anchorY); }
    ImgStatus Run(float* noise)
    {
        return ImgWienerFilter8u(Roi(), src.step, dst.Data(), dst.Pitch(), width, height, maskWidth, maskHeight,
                                 anchorX, anchorY, noise, buffer.Data());
    }
    void Fill(BYTE value) { src.bytes.assign(src.bytes.size(), value); }

    int width, height, maskWidth, maskHeight, anchorX, anchorY;
    TightPlane src;
    GuardedFrame dst;
    WorkBuffer buffer;
};

TEST_P(ImgWiener, BufferSizeForOneAndSeveralChannels)
{
    int size = -1;
    EXPECT_EQ(ImgWienerBufferSize(640, 480, 2, 2, 1, &size), IMG_OK);
    // 16 * 648 + 15 = 10383; the three-channel size below has the same shape, 16 * 36 + 15 = 591.
    EXPECT_EQ(size, 16 * 648 + 15);
    EXPECT_EQ(size, 10383);
    EXPECT_EQ(ImgWienerBufferSize(10, 7, 5, 3, 3, &size), IMG_OK);
    EXPECT_EQ(size, 591);

    // Rows with several bad arguments fix the order of the checks: null pointer, size, channels,
    // mask. The last two rows are sizes too big for an int result: 0x20000000 columns of 4
    // channels are already 2^31 values.
    const struct {
        int width, height, maskWidth, maskHeight, channels;
        bool nullSize;
        ImgStatus status;
    } refusals[] = {
        {0, 4, 1, 2, 2, true, IMG_ERR_NULL_POINTER}, {0, 4, 1, 2, 2, false, IMG_ERR_SIZE},
        {4, -1, 2, 2, 1, false, IMG_ERR_SIZE},       {4, 4, 1, 2, 2, false, IMG_ERR_CHANNELS},
        {4, 4, 1, 2, 1, false, IMG_ERR_MASK_SIZE},   {4, 4, 2, 1, 4, false, IMG_ERR_MASK_SIZE},
        {0x7FFFFFF0, 1, 2, 2, 1, false, IMG_ERR_SIZE}, {0x20000000, 1, 2, 2, 4, false, IMG_ERR_SIZE},
    };
    for (const auto& r : refusals) {
        size = -1;
        EXPECT_EQ(ImgWienerBufferSize(r.width, r.height, r.maskWidth, r.maskHeight, r.channels,
                                      r.nullSize ? nullptr : &size),
                  r.status);
        EXPECT_EQ(size, -1);
    }
}

TEST_P(ImgWiener, RefusalsInCheckOrderWriteNothing)
{
    // Comparisons with NaN are false, so a range check that only looks for values below 0 or from
    // 1 up would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Most rows break later rules as well, so the status shows which check comes first.
    // NullSource, for one, also has step 0, width 0, a 1x1 mask, an anchor outside it and noise 2.
    const struct {
        const char* name;
        int nullArgument; // 1 src, 2 dst, 3 noise, 4 buffer
        int srcStep, width, maskWidth, maskHeight, anchorX, anchorY;
        float noise;
        ImgStatus status;
    } refusals[] = {
        {"NullSource", 1, 0, 0, 1, 1, 5, 5, 2.0f, IMG_ERR_NULL_POINTER},
        {"NullDestination", 2, 16, 4, 2, 2, 1, 1, 0.01f, IMG_ERR_NULL_POINTER},
        {"NullNoise", 3, 16, 4, 2, 2, 1, 1, 0.01f, IMG_ERR_NULL_POINTER},
        {"NullBuffer", 4, 16, 4, 2, 2, 1, 1, 0.01f, IMG_ERR_NULL_POINTER},
        {"SizeBeforeMask", 0, 0, 0, 1, 3, 5, 5, 2.0f, IMG_ERR_SIZE},
        {"OneColumnMask", 0, 0, 4, 1, 3, 5, 5, 2.0f, IMG_ERR_MASK_SIZE},
        {"OneRowMask", 0, 16, 4, 3, 1, 0, 0, 0.01f, IMG_ERR_MASK_SIZE},
        {"AnchorBeforeStep", 0, 0, 4, 2, 2, 2, 0, 2.0f, IMG_ERR_ANCHOR},
        {"StepBeforeNoise", 0, 0, 4, 2, 2, 1, 1, 2.0f, IMG_ERR_STEP},
        {"NegativeNoise", 0, 16, 4, 2, 2, 1, 1, -0.1f, IMG_ERR_NOISE_RANGE},
        {"NoiseOfOne", 0, 16, 4, 2, 2, 1, 1, 1.0f, IMG_ERR_NOISE_RANGE},
        {"NanNoise", 0, 16, 4, 2, 2, 1, 1, nan, IMG_ERR_NOISE_RANGE},
    };
    SourceFrame src(16, 8, 16);
    src.FillNoise(5);
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        GuardedFrame dst(4, 4, 8);
        std::vector<BYTE> buffer(512, 0x5A);
        float noise = r.noise;
        // The source pointer starts two rows and two columns into the frame, which leaves room for
        // windows reaching up and to the left.
        EXPECT_EQ(ImgWienerFilter8u(r.nullArgument == 1 ? nullptr : src.Data() + 2 * 16 + 2, r.srcStep,
                                    r.nullArgument == 2 ? nullptr : dst.Data(), 8, r.width, 4, r.maskWidth,
                                    r.maskHeight, r.anchorX, r.anchorY, r.nullArgument == 3 ? nullptr : &noise,
                                    r.nullArgument == 4 ? nullptr : buffer.data()),
                  r.status);
        EXPECT_TRUE(dst.Untouched());
        EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0x5A), 512);
        // NaN does not compare equal to itself, so that row cannot be checked this way.
        if (!std::isnan(r.noise)) {
            EXPECT_EQ(noise, r.noise);
        }
    }
}

// Window samples 140 (the pixel), 100, 100, 100: M = 110, V = 1200. A row of 140, 100,
// 140, ... over a row of 100 gives that window at every even column, in the 8-column
// groups and in the leftover columns; the odd columns (p = 100) come out at 101.08.
TEST_P(ImgWiener, PixelPulledTowardTheMeanByTheNoiseLevel)
{
    // The noise term is noise * 65025 * 4. At 0.01 it is 2601, more than V, so the result is the
    // mean, 110. At 0.0005 it is 130.05, and 110 + (1200 - 130.05) / 1200 * 30 = 136.75, which
    // rounds to 137 and truncates to 136.
    const struct {
        float noise;
        int simd, generic;
    } cases[] = {{0.01f, 110, 110}, {0.0005f, 137, 136}};
    for (const auto& c : cases) {
        // Width 1 has leftover columns only; 17 is two groups of 8 and one leftover.
        for (int width : {1, 17}) {
            SCOPED_TRACE(::testing::Message() << "noise " << c.noise << " width " << width);
            WienerRegion region(width, 1, 2, 2, 1, 1, 0);
            region.Fill(100);
            for (int x = 0; x <= width; x += 2)
                *region.src.At(x, 0) = 140;
            float noise = c.noise;
            ASSERT_EQ(region.Run(&noise), IMG_OK);
            EXPECT_EQ(noise, c.noise);
            for (int x = 0; x < width; x += 2)
                EXPECT_EQ(region.dst.Row(0)[x], Generic() ? c.generic : c.simd) << "column " << x;
            // At the higher noise the odd columns also become the mean, 110. Here 101.08 gives 101
            // both rounded and truncated, so one value serves all variants.
            if (c.noise < 0.001f) {
                for (int x = 1; x < width; x += 2)
                    EXPECT_EQ(region.dst.Row(0)[x], 101) << "column " << x;
            }
        }
    }
}

// Widths below, at and above the 8-column groups.
const int kWidths[] = {1, 3, 8, 13, 40};

TEST_P(ImgWiener, FlatRegionsPassUnchangedAndEstimateNoNoise)
{
    for (int width : kWidths) {
        // Level 0 is the delicate one: the estimate of a flat region is 0 as well, so the formula
        // would divide 0 by 0 unless that case gives the mean.
        for (float level : {0.01f, 0.0f}) {
            SCOPED_TRACE(::testing::Message() << "width " << width << " noise " << level);
            WienerRegion region(width, 3, 2, 2, 1, 1, 0);
            region.Fill(77);
            float noise = level;
            ASSERT_EQ(region.Run(&noise), IMG_OK);
            EXPECT_EQ(noise, 0.0f == level ? 0.0f : level);
            for (BYTE b : region.dst.Pixels())
                ASSERT_EQ(b, 77);
            EXPECT_TRUE(region.dst.GuardsIntact());
        }
    }
}

// Local mean and variance of the window of output (x, y), straight from the definition.
struct WindowStats {
    double mean;
    // The sum of squared deviations, not divided by the number of samples. The formula's noise
    // term is multiplied by the mask area to match.
    double variance;
};

WindowStats Stats(const WienerRegion& r, int x, int y)
{
    double s1 = 0, s2 = 0;
    for (int j = 0; j < r.maskHeight; ++j) {
        for (int i = 0; i < r.maskWidth; ++i) {
            const double v = r.src.Sample(x + i, y + j);
            s1 += v;
            s2 += v * v;
        }
    }
    const double n = r.maskWidth * r.maskHeight;
    // For the samples 140, 100, 100, 100 this gives a mean of 440 / 4 = 110 and 49600 - 440 * 440
    // / 4 = 1200.
    return {s1 / n, s2 - s1 * s1 / n};
}

double EstimatedNoise(const WienerRegion& r)
{
    double total = 0;
    for (int y = 0; y < r.height; ++y) {
        // Each row is averaged before the rows are. Variances are clamped at 0 because the
        // subtraction in Stats can round to slightly below it.
        double row = 0;
        for (int x = 0; x < r.width; ++x)
            row += std::max(0.0, Stats(r, x, y).variance);
        total += row / r.width;
    }
    // Dividing by 255 squared and by the mask area undoes the scaling of the filter's noise term,
    // noise * 65025 * area.
    return total / r.height / 65025.0 / (r.maskWidth * r.maskHeight);
}

TEST_P(ImgWiener, NoiseBelowTheThresholdIsEstimatedAndWrittenBack)
{
    WienerRegion region(13, 5, 3, 2, 1, 0, 9);
    const double expected = EstimatedNoise(region);
    // Both levels must be replaced by the estimate, while 1.2e-7 below must come back unchanged,
    // so the threshold lies between 5e-8 and 1.2e-7.
    for (float level : {0.0f, 5e-8f}) {
        float noise = level;
        ASSERT_EQ(region.Run(&noise), IMG_OK);
        EXPECT_NEAR(noise, expected, expected * 1e-5);
    }
    float noise = 1.2e-7f;
    ASSERT_EQ(region.Run(&noise), IMG_OK);
    EXPECT_EQ(noise, 1.2e-7f);
}

TEST_P(ImgWiener, HighNoiseGivesTheLocalMean)
{
    // Width, height and anchor of the mask. Samples from 0 to 255 give a variance sum of at most
    // 65025 / 4 per mask cell, far below the noise term of 0.9999 * 65025 per cell, so no pixel
    // keeps any of its own deviation.
    const int masks[][4] = {{2, 2, 1, 1}, {3, 3, 1, 1}, {5, 2, 4, 0}, {2, 4, 0, 3}};
    for (const auto& mask : masks) {
        SCOPED_TRACE(::testing::Message() << "mask " << mask[0] << "x" << mask[1]);
        WienerRegion region(21, 6, mask[0], mask[1], mask[2], mask[3], 11 + mask[0]);
        float noise = 0.9999f;
        ASSERT_EQ(region.Run(&noise), IMG_OK);
        for (int y = 0; y < region.height; ++y) {
            for (int x = 0; x < region.width; ++x) {
                const double mean = Stats(region, x, y).mean;
                // nearbyint sends halves to the even neighbour in the default rounding mode: a
                // mean of 100.5 is expected as 100, and 101.5 as 102.
                const int expected = static_cast<int>(Generic() ? std::trunc(mean) : std::nearbyint(mean));
                ASSERT_EQ(region.dst.Row(y)[x], expected) << x << "," << y;
            }
        }
    }
}

// Every mask shape and anchor, one-row and narrow regions included, against the formula
// in double precision: within one step of it, being rounded or truncated.
TEST_P(ImgWiener, OutputFollowsTheFormula)
{
    const struct {
        int width, height, maskWidth, maskHeight, anchorX, anchorY;
        float noise;
    } cases[] = {
        {1, 1, 2, 2, 0, 0, 0.002f}, {3, 1, 2, 2, 1, 1, 0.01f}, {40, 6, 2, 2, 1, 1, 0.01f},
        {17, 5, 3, 3, 1, 1, 0.004f}, {12, 4, 2, 3, 0, 2, 0.001f}, {9, 7, 5, 2, 4, 0, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " mask " << c.maskWidth << "x"
                                          << c.maskHeight << " anchor " << c.anchorX << "," << c.anchorY);
        WienerRegion region(c.width, c.height, c.maskWidth, c.maskHeight, c.anchorX, c.anchorY, c.width + c.height);
        float noise = c.noise;
        ASSERT_EQ(region.Run(&noise), IMG_OK);
        // Uses noise as it stands after Run: the last case passes 0 and gets an estimate back, and
        // that estimate is what shaped the output.
        const double n = static_cast<double>(noise) * 65025.0 * c.maskWidth * c.maskHeight;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const WindowStats s = Stats(region, x, y);
                // Raising the variance to at least n keeps the factor (v - n) / v between 0 and 1.
                // Where both are 0 the mean is taken, which avoids dividing by 0.
                const double v = std::max(s.variance, n);
                const double p = region.src.Sample(x + c.maskWidth - 1 - c.anchorX, y + c.maskHeight - 1 - c.anchorY);
                const double expected = v == 0 ? s.mean : s.mean + (v - n) / v * (p - s.mean);
                ASSERT_NEAR(region.dst.Row(y)[x], expected, 1.0) << x << "," << y;
            }
        }
        EXPECT_TRUE(region.dst.GuardsIntact());
    }
}

// A 200 x 200 window nine tenths at 255: its sum of squares passes 2^31, and the generic
// variant still keeps each pixel near itself (a sum read as negative would clamp the
// variance and give the mean, about 229).
TEST_P(ImgWiener, GenericSumsOfSquaresPastTwoToTheThirtyOne)
{
    if (!Generic())
        GTEST_SKIP() << "float sums of the SIMD variants";
    WienerRegion region(4, 1, 200, 200, 100, 100, 1);
    for (size_t i = 0; i < region.src.bytes.size(); ++i)
        region.src.bytes[i] = i % 10 == 3 ? 0 : 255;
    float noise = 0.001f;
    ASSERT_EQ(region.Run(&noise), IMG_OK);
    // With 36000 of 40000 samples at 255 the squares add up to about 2.34e9, above 2^31 but below
    // 2^32. n is about 2.6e6 against a variance sum of about 2.34e8, so a pixel of 255 should come
    // out near 254.7.
    const double n = static_cast<double>(noise) * 65025.0 * 200 * 200;
    for (int x = 0; x < region.width; ++x) {
        const WindowStats s = Stats(region, x, 0);
        const double p = region.src.Sample(x + 99, 99);
        const double v = std::max(s.variance, n);
        EXPECT_NEAR(region.dst.Row(0)[x], s.mean + (v - n) / v * (p - s.mean), 1.0) << x;
    }
}

// Range leaves out its end value, so the parameter runs from 0 to IMG_VARIANT_COUNT - 1.
INSTANTIATE_TEST_SUITE_P(AllVariants, ImgWiener, ::testing::Range(0, int(IMG_VARIANT_COUNT)), ImgVariantName);

} // namespace

namespace {

TEST(ImgMeanFloat, EveryVariantAveragesAndRefusesBadArguments)
{
    ImgStatus (*const means[])(const float*, int, float*, int) = {ImgMeanFloat_Generic, ImgMeanFloat_SSE,
                                                                   ImgMeanFloat_SSE2, ImgMeanFloat_SSE3};
    // Long enough for two blocks of the blocked sum, read from an unaligned start.
    std::vector<float> values(70001);
    double total = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        // Multiples of 0.25, exact in float. The sum reaches about 8.74 million, where
        // neighbouring floats are a whole 1 apart, so a single running float sum would lose the
        // quarters.
        values[i] = static_cast<float>((i * 37) % 1000) * 0.25f;
        if (i > 0)
            total += values[i];
    }
    // The first element is skipped here and in total, since the calls start at values.data() + 1.
    const int count = static_cast<int>(values.size()) - 1;
    for (auto mean : means) {
        for (int hint : {1, 0}) {
            float result = -1;
            ASSERT_EQ(mean(values.data() + 1, count, &result, hint), IMG_OK);
            EXPECT_NEAR(result, total / count, 1e-3);
            // Three values do not fill a register of four floats, so this checks the leftover path
            // alone.
            ASSERT_EQ(mean(values.data() + 1, 3, &result, hint), IMG_OK);
            EXPECT_FLOAT_EQ(result, (values[1] + values[2] + values[3]) / 3);
        }
        float untouched = -1;
        EXPECT_EQ(mean(nullptr, 4, &untouched, 1), IMG_ERR_NULL_POINTER);
        EXPECT_EQ(mean(values.data(), 4, nullptr, 1), IMG_ERR_NULL_POINTER);
        EXPECT_EQ(mean(values.data(), 0, &untouched, 1), IMG_ERR_SIZE);
        EXPECT_EQ(untouched, -1);
    }
}

} // namespace
