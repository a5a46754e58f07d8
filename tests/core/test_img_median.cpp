// The median entry: refusals in check order, every mask shape and anchor against a
// brute-force median, and the SIMD kernels byte-identical to the generic ones without a
// read past the last window.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "primitives/ImgMedian.h"
#include "support/Frames.h"
#include "support/ImgSupport.h"

namespace {

// An alias rather than a new class: TEST_P names its suite by this token, so each alias of the
// shared fixture forms a suite that needs its own instantiation.
typedef ImgVariantTest ImgMedian;

struct MedianCall {
    const char* name;
    bool nullSrc;
    // All ints, filled by position from the table below, so a swapped pair compiles without
    // complaint.
    int srcStep, dstStep, width, height, maskWidth, maskHeight, anchorX, anchorY;
    ImgStatus status;
};

// Rows with two faults fix the order of the checks: pointers, size, step, mask, anchor.
// SizeBeforeStep has width 0 and source step 0 and expects the size error; ZeroMaskIsAMaskError
// has an anchor of 0 outside a mask of 0 and expects the mask error.
const MedianCall kRefusals[] = {
    {"NullSourceBeforeSize", true, 16, 16, 0, 4, 3, 3, 1, 1, IMG_ERR_NULL_POINTER},
    {"SizeBeforeStep", false, 0, 16, 0, 4, 3, 3, 1, 1, IMG_ERR_SIZE},
    {"NegativeHeight", false, 16, 16, 4, -1, 3, 3, 1, 1, IMG_ERR_SIZE},
    {"StepBeforeMask", false, 0, 16, 4, 4, 4, 4, 1, 1, IMG_ERR_STEP},
    {"DestinationStep", false, 16, -16, 4, 4, 3, 3, 1, 1, IMG_ERR_STEP},
    {"ZeroMaskIsAMaskError", false, 16, 16, 4, 4, 0, 0, 0, 0, IMG_ERR_MASK_SIZE},
    {"EvenWidth", false, 16, 16, 4, 4, 4, 3, 1, 1, IMG_ERR_MASK_SIZE},
    {"EvenHeight", false, 16, 16, 4, 4, 3, 4, 1, 1, IMG_ERR_MASK_SIZE},
    {"AnchorOutside", false, 16, 16, 4, 4, 3, 3, 3, 1, IMG_ERR_ANCHOR},
    {"NegativeAnchor", false, 16, 16, 4, 4, 3, 3, 1, -1, IMG_ERR_ANCHOR},
};

TEST_P(ImgMedian, RefusalsInCheckOrderWriteNothing)
{
    SourceFrame src(16, 12, 16);
    src.FillNoise(3);
    for (const MedianCall& c : kRefusals) {
        SCOPED_TRACE(c.name);
        GuardedFrame dst(16, 4, 16);
        // The source pointer is at row 4, column 4 of a 16x12 frame, so a 4x4 region and its
        // windows lie inside the buffer even if a refusal fails to come.
        EXPECT_EQ(ImgMedianFilter8u(c.nullSrc ? nullptr : src.Data() + 4 * 16 + 4, c.srcStep, dst.Data(), c.dstStep,
                                    c.width, c.height, c.maskWidth, c.maskHeight, c.anchorX, c.anchorY),
                  c.status);
        EXPECT_TRUE(dst.Untouched());
    }
    GuardedFrame dst(16, 4, 16);
    // The table can null only the source, so a null destination gets its own call.
    EXPECT_EQ(ImgMedianFilter8u(src.Data(), 16, nullptr, 16, 4, 4, 3, 3, 1, 1), IMG_ERR_NULL_POINTER);
}

// A 1x7 mask is none of the special shapes, and its path needs scratch memory. Failing the first
// allocation must give the memory error, and the untouched destination shows that the request
// precedes any output. The windows span source rows 5 to 14 of 20.
TEST_P(ImgMedian, OneColumnGeneralMedianWithoutMemoryFailsBeforeWriting)
{
    SourceFrame src(8, 20, 8);
    src.FillNoise(4);
    GuardedFrame dst(8, 4, 8);
    ScopedImgAllocFailure failure(1);
    EXPECT_EQ(ImgMedianFilter8u(src.Data() + 8 * 8, 8, dst.Data(), 8, 8, 4, 1, 7, 0, 3), IMG_ERR_MEMORY);
    EXPECT_TRUE(dst.Untouched());
}

// Contiguous rows are copied as one run, and regions above 128 KiB with streaming stores.
TEST_P(ImgMedian, OneByOneMaskCopiesTheRegion)
{
    // 600x300 is 180000 bytes, above the 131072 of the streaming threshold; it is run once as a
    // single block and once with padding that keeps the rows apart.
    const struct {
        int width, height, srcPadding, dstPadding, dstOffset;
    } cases[] = {
        {9, 3, 0, 0, 0}, {37, 5, 0, 0, 3}, {200, 2, 3, 0, 5}, {600, 300, 0, 0, 1}, {600, 300, 11, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " padding " << c.srcPadding << "/"
                                          << c.dstPadding << " dst +" << c.dstOffset);
        const TightPlane src(c.width, c.height, c.width + c.srcPadding, c.width + c.height);
        const int dstStep = c.width + c.dstPadding;
        // The destination is one long guarded row that ends at the last pixel, so a write beyond
        // it is seen. With offset 5, step 200 and a 200x2 region that is 5 + 200 + 200 = 405
        // bytes.
        GuardedFrame dst(c.dstOffset + dstStep * (c.height - 1) + c.width, 1);
        ASSERT_EQ(ImgMedianFilter8u(src.bytes.data(), src.step, dst.Data() + c.dstOffset, dstStep, c.width,
                                    c.height, 1, 1, 0, 0),
                  IMG_OK);
        EXPECT_TRUE(dst.GuardsIntact());
        const BYTE* out = dst.Row(0) + c.dstOffset;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(out[dstStep * y + x], src.Sample(x, y)) << x << "," << y;
            // Padding exists between rows only; after the last row the buffer ends, hence the y +
            // 1 test.
            for (int x = c.width; x < dstStep && y + 1 < c.height; ++x)
                ASSERT_EQ(out[dstStep * y + x], GuardedFrame::kGuard) << "padding " << x << "," << y;
        }
    }
}

// The column and row routines repeat the entry's checks and accept their own shapes only.
TEST(ImgMedianShapeRoutines, OwnChecksAndShapes)
{
    SourceFrame src(16, 8, 16);
    GuardedFrame dst(4, 2, 4);
    const BYTE* centre = src.Data() + 3 * 16 + 4;
    // Both routines get the same calls. To the row routine MASK_1X3 is a foreign shape, so its
    // pointer, size and step errors also show that the shape is checked last.
    for (auto routine : {ImgMedianColumn_Generic, ImgMedianRow_Generic}) {
        EXPECT_EQ(routine(nullptr, 16, dst.Data(), 4, 4, 2, MASK_1X3), IMG_ERR_NULL_POINTER);
        EXPECT_EQ(routine(centre, 16, dst.Data(), 4, 0, 2, MASK_1X3), IMG_ERR_SIZE);
        EXPECT_EQ(routine(centre, 0, dst.Data(), 4, 4, 2, MASK_1X3), IMG_ERR_STEP);
        EXPECT_EQ(routine(centre, 16, dst.Data(), 4, 4, 2, MASK_3X3), IMG_ERR_MASK_SIZE);
    }
    EXPECT_EQ(ImgMedianColumn_Generic(centre, 16, dst.Data(), 4, 4, 2, MASK_3X1), IMG_ERR_MASK_SIZE);
    EXPECT_EQ(ImgMedianRow_Generic(centre, 16, dst.Data(), 4, 4, 2, MASK_1X5), IMG_ERR_MASK_SIZE);
    EXPECT_EQ(ImgMedianCopy_Generic(centre, 0, nullptr, 4, 4, 2), IMG_ERR_NULL_POINTER);
    EXPECT_EQ(ImgMedianCopy_Generic(centre, 0, dst.Data(), 4, 4, 0), IMG_ERR_SIZE);
    EXPECT_TRUE(dst.Untouched());
}

struct Mask {
    int width, height;
};

// The special shapes, the bubble-sort columns and the histogram shapes, with the masks
// whose 10 x width + height equals the code of a special shape.
const Mask kMasks[] = {{1, 1},  {1, 3},  {1, 5},  {3, 1},  {5, 1},  {3, 3},  {5, 5},  {1, 7},
                       {1, 9},  {7, 1},  {3, 5},  {5, 3},  {7, 7},  {1, 21}, {1, 23}, {3, 21},
                       {1, 41}, {3, 25}, {1, 45}};

// Builds windows straight from their definition: pixel x covers source columns from roiX + x -
// anchorX onward, and the caller keeps them inside the plane. The masks hold an odd number of
// samples, so the middle is unique: a 3x5 window has 15 and its median is at index 7.
std::vector<BYTE> BruteForceMedian(const TightPlane& src, int roiX, int roiY, int width, int height, Mask mask,
                                   int anchorX, int anchorY)
{
    std::vector<BYTE> out;
    std::vector<BYTE> window;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            window.clear();
            for (int j = 0; j < mask.height; ++j)
                for (int i = 0; i < mask.width; ++i)
                    window.push_back(src.Sample(roiX + x - anchorX + i, roiY + y - anchorY + j));
            std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
            out.push_back(window[window.size() / 2]);
        }
    }
    return out;
}

// Low-entropy data makes ties and majorities of one value common.
void Quantise(TightPlane& plane, int levels)
{
    // The values are multiples of 255 / (levels - 1): 3 levels give 0, 127 and 254, 2 levels give
    // 0 and 255. levels must be at least 2, as 1 would divide by zero.
    for (BYTE& b : plane.bytes)
        b = static_cast<BYTE>(b % levels * (255 / (levels - 1)));
}

TEST_P(ImgMedian, EveryShapeAndAnchorGivesTheExactMedian)
{
    const struct {
        int width, height, levels;
    } regions[] = {{1, 1, 256}, {1, 6, 2}, {7, 3, 256}, {37, 5, 3}, {40, 4, 256}};
    // With the code 10 x width + height, 1x23 gives 33 like 3x3, 1x21 gives 31 like 3x1, and 3x25
    // gives 55 like 5x5. Dispatch on that code alone would pick the wrong kernel for these, and
    // the brute-force comparison would show it.
    for (const Mask& mask : kMasks) {
        // The larger mask side on all four edges keeps each window inside the plane whatever the
        // anchor, even at the corner anchors, where a window reaches mask size - 1 samples to one
        // side.
        const int kMargin = std::max(mask.width, mask.height);
        const int anchors[][2] = {{0, 0}, {mask.width / 2, mask.height / 2}, {mask.width - 1, mask.height - 1},
                                  {mask.width - 1, 0}};
        for (const auto& anchor : anchors) {
            for (const auto& region : regions) {
                SCOPED_TRACE(::testing::Message() << "mask " << mask.width << "x" << mask.height << " anchor "
                                                  << anchor[0] << "," << anchor[1] << " roi " << region.width << "x"
                                                  << region.height);
                TightPlane src(region.width + 2 * kMargin, region.height + 2 * kMargin, region.width + 2 * kMargin + 5,
                               region.width * 31 + mask.width);
                if (region.levels < 256)
                    Quantise(src, region.levels);
                GuardedFrame dst(region.width, region.height, region.width + 3);
                ASSERT_EQ(ImgMedianFilter8u(src.At(kMargin, kMargin), src.step, dst.Data(), dst.Pitch(),
                                            region.width, region.height, mask.width, mask.height, anchor[0],
                                            anchor[1]),
                          IMG_OK);
                EXPECT_EQ(FirstDifference(BruteForceMedian(src, kMargin, kMargin, region.width, region.height, mask,
                                                           anchor[0], anchor[1]),
                                          dst.Pixels()),
                          "");
                EXPECT_TRUE(dst.GuardsIntact());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllVariants, ImgMedian, ::testing::Range(0, int(IMG_VARIANT_COUNT)), ImgVariantName);

// The source buffer starts at the first window's top-left sample and ends at the last
// window's bottom-right one, so the sanitizer catches any read outside the windows.
std::vector<BYTE> FilterTight(int variant, Mask mask, int width, int height, int extraStep, int dstOffset,
                              uint32_t seed)
{
    // Must outlive the filter call, which runs the primitives of the variant chosen here.
    ScopedImgVariant chosen(variant);
    // A centred mask adds mask.width - 1 columns and mask.height - 1 rows: 8 pixels under a 3x3
    // mask need 10 columns, and the region starts at (1, 1).
    TightPlane src(width + mask.width - 1, height + mask.height - 1, width + mask.width - 1 + extraStep, seed);
    GuardedFrame dst(width + dstOffset, height, width + dstOffset + 2);
    const ImgStatus status = ImgMedianFilter8u(src.At(mask.width / 2, mask.height / 2), src.step,
                                               dst.Data() + dstOffset, dst.Pitch(), width, height, mask.width,
                                               mask.height, mask.width / 2, mask.height / 2);
    EXPECT_EQ(status, IMG_OK);
    EXPECT_TRUE(dst.GuardsIntact());
    std::vector<BYTE> pixels;
    for (int y = 0; y < height; ++y)
        pixels.insert(pixels.end(), dst.Row(y) + dstOffset, dst.Row(y) + dstOffset + width);
    return pixels;
}

const Mask kKernelMasks[] = {{1, 3}, {1, 5}, {3, 1}, {5, 1}, {3, 3}, {5, 5}};

// A plain parameterised class: FilterTight sets the variant itself, twice per comparison, so the
// fixture does not.
class ImgMedianKernels : public ::testing::TestWithParam<int> {};

TEST_P(ImgMedianKernels, ByteIdenticalToGenericAtEveryWidthAndAlignment)
{
    const int variant = GetParam();
    for (const Mask& mask : kKernelMasks) {
        // Widths 1 to 40 give every remainder after blocks of 8 and of 16 pixels.
        for (int width = 1; width <= 40; ++width) {
            for (int height : {1, 2, 5}) {
                for (int dstOffset : {0, 1, 7}) {
                    for (int extraStep : {0, 13}) {
                        SCOPED_TRACE(::testing::Message() << "mask " << mask.width << "x" << mask.height << " roi "
                                                          << width << "x" << height << " dst +" << dstOffset
                                                          << " step +" << extraStep);
                        // One seed for both runs, so they filter the same source.
                        const uint32_t seed = width * 7 + height;
                        ASSERT_EQ(FirstDifference(FilterTight(IMG_VARIANT_GENERIC, mask, width, height, extraStep,
                                                              dstOffset, seed),
                                                  FilterTight(variant, mask, width, height, extraStep, dstOffset,
                                                              seed)),
                                  "");
                    }
                }
            }
        }
    }
}

// The SSE3 variant switches its column kernels above 256 rows.
TEST_P(ImgMedianKernels, TallRegionsMatchGeneric)
{
    const int variant = GetParam();
    for (const Mask& mask : kKernelMasks) {
        for (int width : {1, 9, 17, 40}) {
            // 256 is the last height below the switch and 257 the first above it.
            for (int height : {256, 257}) {
                SCOPED_TRACE(::testing::Message() << "mask " << mask.width << "x" << mask.height << " roi " << width
                                                  << "x" << height);
                ASSERT_EQ(FirstDifference(FilterTight(IMG_VARIANT_GENERIC, mask, width, height, 3, 1, height),
                                          FilterTight(variant, mask, width, height, 3, 1, height)),
                          "");
            }
        }
    }
}

// Starts at 1 because variant 0, the generic one, is what the others are compared with.
INSTANTIATE_TEST_SUITE_P(SimdVariants, ImgMedianKernels, ::testing::Range(1, int(IMG_VARIANT_COUNT)), ImgVariantName);

} // namespace

// The SSE3 variant runs the 16-lane 3x3 kernel, storing every block through the cache, where
// the SSE variant runs the 8-lane one: the same bytes at every width around both lane counts,
// at the plane widths of a 720-pixel frame, and across the tall-region switch.
TEST(ImgMedianSse3Square, SameBytesAsTheEightLaneKernel)
{
    const Mask square = {3, 3};
    // 360 is the chroma width of a 720-pixel frame, and 359 and 361 stand on either side of it.
    // The loop below ends at 70, past four 16-lane blocks.
    std::vector<int> widths = {359, 360, 361, 720};
    for (int width = 1; width <= 70; ++width)
        widths.push_back(width);
    for (int width : widths) {
        for (int height : {1, 3, 257}) {
            for (int dstOffset : {0, 5}) {
                SCOPED_TRACE(::testing::Message() << "roi " << width << "x" << height << " dst +" << dstOffset);
                const uint32_t seed = width * 13 + height;
                // The reference here is the SSE output, not the generic one; the kernel suite
                // above compares SSE with generic over widths 1 to 40.
                ASSERT_EQ(FirstDifference(FilterTight(IMG_VARIANT_SSE, square, width, height, 7, dstOffset, seed),
                                          FilterTight(IMG_VARIANT_SSE3, square, width, height, 7, dstOffset, seed)),
                          "");
            }
        }
    }
}
