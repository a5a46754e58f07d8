// The denoise filter through its exports and interface, as a host uses it.
#include <gtest/gtest.h>

#include <vector>

#include "win/HostLibrary.h"

namespace {

// Checks the filter on 16x8 YUY2 frames held in byte vectors. The fixture loads the library,
// resolves the create and release exports and makes one filter for each test, which TearDown
// releases. Filtered runs a frame through that filter into a fresh buffer; tests that need their
// own pointers or a negative step call Filter directly. Expected results come from flat frames or
// from another run of the same filter, so no reference images are stored.
const int kWidth = 16;
const int kHeight = 8;
// YUY2 takes two bytes a pixel, so a row is 16 * 2 = 32 bytes and a frame 32 * 8 = 256.
const int kPitch = kWidth * 2;

// A flat grey YUY2 frame.
std::vector<BYTE> FlatFrame(BYTE luma)
{
    std::vector<BYTE> frame;
    // Each pass appends two pixels as four bytes, so 16 * 8 / 2 = 64 passes fill the 256 bytes.
    for (int i = 0; i < kWidth * kHeight / 2; ++i)
        frame.insert(frame.end(), {luma, 128, luma, 128});
    return frame;
}

// Deterministic noise over the whole frame.
std::vector<BYTE> NoisyFrame()
{
    std::vector<BYTE> frame(kPitch * kHeight);
    unsigned state = 12345;
    for (BYTE& b : frame) {
        // The state wraps as an unsigned value and starts from a fixed seed, so every call gives
        // the same frame. The byte is taken from bits 16 to 23 because the lowest bits of such a
        // generator repeat after very few steps.
        state = state * 1103515245u + 12345u;
        b = static_cast<BYTE>(state >> 16);
    }
    return frame;
}

std::vector<BYTE> RowsReversed(const std::vector<BYTE>& frame)
{
    std::vector<BYTE> reversed;
    for (int row = kHeight - 1; row >= 0; --row)
        reversed.insert(reversed.end(), frame.begin() + row * kPitch, frame.begin() + (row + 1) * kPitch);
    return reversed;
}

class FilterObject : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(library.Module(), nullptr);
        create = library.Function<PFN_QZFILTER_CREATE>(QZFILTER_CREATE_NAME);
        release = library.Function<PFN_QZ_RELEASE>(QZFILTER_RELEASE_NAME);
        filter = static_cast<IQZ_Filter*>(create(QZFILTER_VERSION, kWidth, kHeight));
        ASSERT_NE(filter, nullptr);
    }
    void TearDown() override { EXPECT_EQ(release(filter, QZFILTER_VERSION), 1); }

    std::vector<BYTE> Filtered(DenoiseMode mode, std::vector<BYTE> src)
    {
        std::vector<BYTE> dst(src.size(), 0);
        EXPECT_TRUE(filter->Filter(mode, src.data(), kPitch, dst.data(), kPitch));
        return dst;
    }

    HostLibrary library;
    PFN_QZFILTER_CREATE create = nullptr;
    PFN_QZ_RELEASE release = nullptr;
    IQZ_Filter* filter = nullptr;
};

TEST_F(FilterObject, FlatFramePassesUnchangedInBothModes)
{
    for (DenoiseMode mode : {DENOISE_WIENER, DENOISE_MEDIAN})
        EXPECT_EQ(Filtered(mode, FlatFrame(100)), FlatFrame(100)) << mode;
}

TEST_F(FilterObject, MedianRemovesALoneBrightPixel)
{
    std::vector<BYTE> frame = FlatFrame(100);
    // Offset 4 * 32 + 8 * 2 = 144 is the luma byte of pixel 8 in row 4, away from the edges, so
    // all its neighbours are 100.
    frame[4 * kPitch + 8 * 2] = 255;
    EXPECT_EQ(Filtered(DENOISE_MEDIAN, frame), FlatFrame(100));
}

TEST_F(FilterObject, MissingFramesAreRefusedAndLeaveTheDestination)
{
    std::vector<BYTE> src = FlatFrame(50);
    // 0xEE differs from the source's 50 and 128, so a copied byte would show.
    std::vector<BYTE> dst(src.size(), 0xEE);
    EXPECT_FALSE(filter->Filter(DENOISE_MEDIAN, nullptr, kPitch, dst.data(), kPitch));
    EXPECT_FALSE(filter->Filter(DENOISE_WIENER, src.data(), kPitch, nullptr, kPitch));
    EXPECT_EQ(dst, std::vector<BYTE>(src.size(), 0xEE));
}

TEST_F(FilterObject, BottomUpFramesWithANegativeStepFilterLikeTheirMirror)
{
    for (DenoiseMode mode : {DENOISE_WIENER, DENOISE_MEDIAN}) {
        const std::vector<BYTE> noisy = NoisyFrame();
        std::vector<BYTE> bottomUp = RowsReversed(noisy);
        std::vector<BYTE> dst(bottomUp.size(), 0);
        const int last = (kHeight - 1) * kPitch;
        // Both pointers start at the last stored row, offset 7 * 32 = 224, and step back to offset
        // 0. The filter thus meets the rows in the order of the noisy frame, and reversing the
        // output must give the plain result.
        EXPECT_TRUE(filter->Filter(mode, bottomUp.data() + last, -kPitch, dst.data() + last, -kPitch));
        EXPECT_EQ(RowsReversed(dst), Filtered(mode, noisy)) << mode;
    }
}

TEST_F(FilterObject, InPlaceEqualsOutOfPlace)
{
    for (DenoiseMode mode : {DENOISE_WIENER, DENOISE_MEDIAN}) {
        std::vector<BYTE> frame = NoisyFrame();
        // Taken before the in-place call, which overwrites the frame.
        const std::vector<BYTE> expected = Filtered(mode, frame);
        EXPECT_TRUE(filter->Filter(mode, frame.data(), kPitch, frame.data(), kPitch));
        EXPECT_EQ(frame, expected) << mode;
    }
}

TEST_F(FilterObject, FactoryAndReleaseAnswerOnlyToTheirCode)
{
    EXPECT_EQ(create(QZSCALE_VERSION, kWidth, kHeight), nullptr);
    // A refused release must leave the filter alive, because TearDown releases the same pointer
    // and expects 1.
    EXPECT_EQ(release(filter, QZCOLOR_VERSION), 0);
    EXPECT_EQ(release(nullptr, QZFILTER_VERSION), 1);
}

} // namespace
