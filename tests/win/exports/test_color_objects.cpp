// The colour-conversion objects through the exports and their interfaces, as a host uses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "win/HostLibrary.h"

namespace {

// Fill value for the destination. It lies outside the bounds checked for dark bytes (below 40),
// but above 200, so light pixels are told apart from it only by other checks.
const BYTE kUntouched = 0xEE;

// A 4 x 2 YUY2 frame: a light top row over a dark bottom row, neutral chroma.
std::vector<BYTE> TwoToneYuy2()
{
    std::vector<BYTE> frame;
    // The casts make the list one of BYTE; with int elements, the braced insert below would be a
    // narrowing conversion.
    for (BYTE y : {BYTE(235), BYTE(16)})
        for (int pair = 0; pair < 2; ++pair)
            frame.insert(frame.end(), {y, 128, y, 128});
    return frame;
}

// Both objects come from their factories and go back through the matching release function under
// the same version code. TearDown expects 1 from each release, so every test must leave both
// objects alive.
class ColorObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(library.Module(), nullptr);
        color = static_cast<IQZ_Color*>(library.Function<PFN_QZ_CREATE>(QZCOLOR_CREATE_NAME)(QZCOLOR_VERSION));
        transform = static_cast<IQZ_ScaleAndTransform*>(
            library.Function<PFN_QZ_CREATE>(QZSCALEANDTRANSFORM_CREATE_NAME)(QZSCALEANDTRANSFORM_VERSION));
        ASSERT_NE(color, nullptr);
        ASSERT_NE(transform, nullptr);
    }
    void TearDown() override
    {
        EXPECT_EQ(library.Function<PFN_QZ_RELEASE>(QZCOLOR_RELEASE_NAME)(color, QZCOLOR_VERSION), 1);
        EXPECT_EQ(library.Function<PFN_QZ_RELEASE>(QZSCALEANDTRANSFORM_RELEASE_NAME)(transform,
                                                                                     QZSCALEANDTRANSFORM_VERSION),
                  1);
    }

    HostLibrary library;
    IQZ_Color* color = nullptr;
    IQZ_ScaleAndTransform* transform = nullptr;
    std::vector<BYTE> src = TwoToneYuy2();
    // Room for 4 x 2 pixels at 4 bytes each, the size of the RGB32 output. Formats with fewer
    // bytes per pixel fit as well.
    std::vector<BYTE> dst = std::vector<BYTE>(4 * 2 * 4, kUntouched);

    bool DstUntouched() const
    {
        for (BYTE b : dst)
            if (b != kUntouched)
                return false;
        return true;
    }
};

TEST_F(ColorObjects, FactoriesAnswerOnlyToTheirCodes)
{
    EXPECT_EQ(library.Function<PFN_QZ_CREATE>(QZCOLOR_CREATE_NAME)(QZSCALE_VERSION), nullptr);
    EXPECT_EQ(library.Function<PFN_QZ_CREATE>(QZSCALEANDTRANSFORM_CREATE_NAME)(QZCOLOR_VERSION), nullptr);
    EXPECT_EQ(library.Function<PFN_QZ_RELEASE>(QZCOLOR_RELEASE_NAME)(nullptr, QZCOLOR_VERSION), 1);
    // A release under the wrong code has to return 0 and leave the object alone, because TearDown
    // releases the same object again and expects 1.
    EXPECT_EQ(library.Function<PFN_QZ_RELEASE>(QZCOLOR_RELEASE_NAME)(color, QZSCALEANDTRANSFORM_VERSION), 0);
}

TEST_F(ColorObjects, FlippedYuy2ToRgb32PutsTheBottomRowFirst)
{
    color->YUY2ToRGB32(src.data(), dst.data(), 4, -2);
    EXPECT_LT(dst[0], 40);
    EXPECT_EQ(dst[3], 0);
    // Byte 16 starts the second destination row. The negative height puts the dark source row at
    // byte 0 and the light one here.
    EXPECT_GT(dst[4 * 4], 200);

    // Restores the fill value after the first conversion, so the zero-height call can be shown to
    // write nothing.
    std::fill(dst.begin(), dst.end(), kUntouched);
    color->YUY2ToRGB32(src.data(), dst.data(), 4, 0);
    EXPECT_TRUE(DstUntouched());
}

TEST_F(ColorObjects, ConvertRefusesUnknownCodesAndEmptyFrames)
{
    const int refused[] = {2, 7, 100, -1};
    for (int type : refused) {
        EXPECT_EQ(color->Convert(static_cast<ColorConversion>(type), src.data(), 0, dst.data(), 0, 4, 2), 0) << type;
    }
    // An empty width and a null source are refused too. The buffer is checked once after all the
    // refusals, before the valid call below writes to it.
    EXPECT_EQ(color->Convert(CONVERT_YUY2_TO_RGB32, src.data(), 0, dst.data(), 0, 0, 2), 0);
    EXPECT_EQ(color->Convert(CONVERT_YUY2_TO_RGB32, nullptr, 0, dst.data(), 0, 4, 2), 0);
    EXPECT_TRUE(DstUntouched());
    // Passes the packed row sizes explicitly, 4 * 2 = 8 and 4 * 4 = 16 bytes, where the other
    // calls pass 0. The height is positive, so the light row comes first.
    EXPECT_EQ(color->Convert(CONVERT_YUY2_TO_RGB32, src.data(), 8, dst.data(), 16, 4, 2), 1);
    EXPECT_GT(dst[0], 200);
}

TEST_F(ColorObjects, TransformRunsTheStoredRecordAndKeepsItOnNull)
{
    TRANSFORM_PARAMS params = {PF_YUY2, PF_RGB32, src.data(), 0, dst.data(), 0, 4, 2, SCALE_1X1, FILTER_AVERAGE};
    // The order matters: with no record stored yet, a null argument has nothing to run and gives
    // 0. SetParams stores the record without converting, and the refused null must not clear it,
    // since the later Transform(nullptr) still runs it.
    EXPECT_EQ(transform->Transform(nullptr), 0);
    EXPECT_EQ(transform->SetParams(&params), 1);
    EXPECT_EQ(transform->SetParams(nullptr), 0);
    EXPECT_TRUE(DstUntouched());
    EXPECT_EQ(transform->Transform(nullptr), 1);
    EXPECT_GT(dst[0], 200);
    EXPECT_LT(dst[4 * 4], 40);
}

TEST_F(ColorObjects, TransformOfAnEmptyCellWritesNothing)
{
    TRANSFORM_PARAMS params = {PF_RGB24, PF_YUY2, src.data(), 0, dst.data(), 0, 2, 1, SCALE_HALF, FILTER_AVERAGE};
    // The return value reports that the request was accepted, not that pixels were written: this
    // combination gives 1 and leaves the destination as it was.
    EXPECT_EQ(transform->Transform(&params), 1);
    params.nMode = 9;
    EXPECT_EQ(transform->Transform(&params), 0);
    // Puts the valid mode back, so that the filter value is the only reason left for the refusal.
    params.nMode = SCALE_1X1;
    params.nFilter = 2;
    EXPECT_EQ(transform->Transform(&params), 0);
    EXPECT_TRUE(DstUntouched());
    EXPECT_EQ(transform->Reserved(1, 2, 3), 0);
}

} // namespace
