// The version-2 renderer as a host sees it: made and released through the exports, fed a
// YUY2 frame and read back from the screen where it presented it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "NembrillV2.h"
#include "win/HostLibrary.h"
#include "support/ScreenCapture.h"

namespace {

// Drives the renderer through both of its interface versions and through its colour conversions.
// The drawing tests build a half white, half black YUY2 frame, put it through surface creation,
// DrawFrame and Present, and then count wrong colour channels in a screen capture of the window.
// The conversion test uses the separate colour object as the reference for the renderer's own
// conversion methods. The fixture only resolves the exports; each test creates its renderer and
// releases it with the code that made it.
const int kFrameWidth = 160;
const int kFrameHeight = 120;

// A YUY2 frame whose top half is white and bottom half black.
std::vector<BYTE> WhiteOverBlack()
{
    std::vector<BYTE> frame(kFrameWidth * kFrameHeight * 2);
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            // Luma 235 and 16 are the ends of the video range, which should show as 255 and 0.
            // Rows 0 to 59 are white and 60 to 119 black; the 128 in every odd byte is neutral
            // chroma, so no colour tint is expected.
            frame[(y * kFrameWidth + x) * 2] = y < kFrameHeight / 2 ? 235 : 16;
            frame[(y * kFrameWidth + x) * 2 + 1] = 128;
        }
    }
    return frame;
}

// The channels of the window's client area that are not near that frame.
int WrongWhiteOverBlackPixels(HWND window)
{
    TestWindow::Settle();
    const std::vector<DWORD> pixels = ReadScreen(TestWindow::ScreenClientRect(window));
    // Counts channels rather than pixels: one pixel can add three, and a wholly wrong picture 160
    // * 120 * 3 = 57600.
    int wrong = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const int expected = y < kFrameHeight / 2 ? 255 : 0;
            // The index takes a captured row to be exactly 160 pixels wide, so the window's client
            // area must have the frame's size.
            const DWORD pixel = pixels[y * kFrameWidth + x];
            // Shifts 0, 8 and 16 visit the three colour bytes and skip the top one. The expected
            // colour is grey, so the channel order does not matter.
            for (int shift = 0; shift < 24; shift += 8) {
                // The margin allows for rounding in the conversion: white passes from 231 up,
                // black up to 24.
                if (std::abs(static_cast<int>((pixel >> shift) & 0xff) - expected) > 24)
                    ++wrong;
            }
        }
    }
    return wrong;
}

class RendererHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(m_library.Module(), nullptr);
        m_create = m_library.Function<PFN_QZ_CREATE>(NEMBRILL_CREATE_NAME);
        m_release = m_library.Function<PFN_QZ_RELEASE>(NEMBRILL_RELEASE_NAME);
        ASSERT_NE(m_create, nullptr);
        ASSERT_NE(m_release, nullptr);
    }

    HostLibrary m_library;
    PFN_QZ_CREATE m_create = nullptr;
    PFN_QZ_RELEASE m_release = nullptr;
};

TEST_F(RendererHost, OrdinalsAndCodes)
{
    // An export reached by number and by name must be the same address, since hosts may bind
    // either way.
    EXPECT_EQ(m_library.ByOrdinal(NEMBRILL_CREATE_ORDINAL), m_library.ByName(NEMBRILL_CREATE_NAME));
    EXPECT_EQ(m_library.ByOrdinal(NEMBRILL_RELEASE_ORDINAL), m_library.ByName(NEMBRILL_RELEASE_NAME));
    // Codes that belong to another object or to none must give no renderer.
    EXPECT_EQ(m_create(QZSCALE_VERSION), nullptr);
    EXPECT_EQ(m_create(0x83007), nullptr);
    for (unsigned long code : {NEMBRILL_VERSION, NEMBRILL2_VERSION}) {
        void* renderer = m_create(code);
        ASSERT_NE(renderer, nullptr) << std::hex << code;
        // A release with a foreign code must refuse and leave the object alive, or the next
        // release would act on a destroyed renderer.
        EXPECT_EQ(m_release(renderer, QZSCALE_VERSION), 0);
        EXPECT_EQ(m_release(renderer, code), 1);
        EXPECT_EQ(m_release(nullptr, code), 1);
    }
}

TEST_F(RendererHost, VersionOneFrameIsOnTheScreen)
{
    // 460 - 300 = 160 and 320 - 200 = 120, the size of the frame, so it is shown without scaling.
    const RECT place = {300, 200, 460, 320};
    HWND window = TestWindow::At(0, place);
    // The export returns an untyped pointer; the cast must name the interface that belongs to the
    // code passed.
    INembrill* renderer = static_cast<INembrill*>(m_create(NEMBRILL_VERSION));
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->Init(window, kFrameWidth, kFrameHeight));
    ASSERT_TRUE(renderer->CreateSurface(PF_YUY2));
    EXPECT_TRUE(renderer->IsReady());
    const std::vector<BYTE> frame = WhiteOverBlack();
    // The source format is shifted into its own bit field of the flags argument.
    ASSERT_TRUE(renderer->DrawFrame(frame.data(), SCALE_1X1, DRAW_SOURCE_YUY2 << DRAW_SOURCE_SHIFT, 0, 0));
    ASSERT_TRUE(renderer->Present(nullptr, nullptr));
    EXPECT_EQ(WrongWhiteOverBlackPixels(window), 0);
    EXPECT_EQ(renderer->ReleaseAll(), 0);
    EXPECT_EQ(m_release(renderer, NEMBRILL_VERSION), 1);
}

TEST_F(RendererHost, PresentedFrameIsOnTheScreen)
{
    const RECT place = {300, 200, 460, 320};
    HWND window = TestWindow::At(0, place);
    INembrill2* renderer = static_cast<INembrill2*>(m_create(NEMBRILL2_VERSION));
    ASSERT_NE(renderer, nullptr);
    // This version's Init takes no window, so the window is set beforehand. SetWindow reports
    // success as 1, while the following calls return S_OK.
    EXPECT_EQ(renderer->SetWindow(window), 1);
    ASSERT_EQ(renderer->Init(), S_OK);
    UINT key = 0;
    ASSERT_EQ(renderer->CreateSurface(PF_YUY2, 160, 120, &key), S_OK);
    // Surfaces are addressed by key here; the one given back is passed on to DrawFrame and
    // Present.
    EXPECT_EQ(key, static_cast<UINT>(FIRST_SURFACE_KEY));

    const std::vector<BYTE> frame = WhiteOverBlack();
    ASSERT_EQ(renderer->DrawFrame(nullptr, frame.data(), SCALE_1X1, DRAW_SOURCE_YUY2 << DRAW_SOURCE_SHIFT, nullptr,
                                  key),
              S_OK);
    const RECT client = {0, 0, 160, 120};
    ASSERT_EQ(renderer->Present(nullptr, nullptr, &client, key), S_OK);
    EXPECT_EQ(WrongWhiteOverBlackPixels(window), 0);
    // Success is 1 in this interface, whereas the version-one ReleaseAll above answers 0.
    EXPECT_EQ(renderer->ReleaseAll(), 1);
    EXPECT_EQ(m_release(renderer, NEMBRILL2_VERSION), 1);
}

TEST_F(RendererHost, ColourSlotsRunTheEngineConversions)
{
    INembrill2* renderer = static_cast<INembrill2*>(m_create(NEMBRILL2_VERSION));
    ASSERT_NE(renderer, nullptr);
    PFN_QZ_CREATE createColor = m_library.Function<PFN_QZ_CREATE>(QZCOLOR_CREATE_NAME);
    PFN_QZ_RELEASE releaseColor = m_library.Function<PFN_QZ_RELEASE>(QZCOLOR_RELEASE_NAME);
    IQZ_Color* color = static_cast<IQZ_Color*>(createColor(QZCOLOR_VERSION));
    ASSERT_NE(color, nullptr);

    // Every source format of 16x4 pixels fits in 16 * 4 * 3 bytes, every destination in 16 * 4 * 4.
    std::vector<BYTE> source(16 * 4 * 3);
    // 37 is odd, so i * 37 + 16 taken modulo 256 does not repeat within the 192 bytes: 16, 53, 90
    // and so on. A misplaced read is therefore likely to change the output.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<BYTE>(i * 37 + 16);
    const std::vector<BYTE> untouched(16 * 4 * 4, 0xee);
    std::vector<BYTE> fromRenderer = untouched;
    std::vector<BYTE> fromColor = untouched;

    // A member pointer of IQZ_Color can be applied to the renderer because INembrill2 derives from
    // that interface, so one table drives both objects.
    typedef void (IQZ_Color::*FixedConversion)(const BYTE*, BYTE*, int, int);
    struct Case { const char* name; FixedConversion op; int height; };
    // Two cases pass a negative height, so the renderer and the colour object must also agree on
    // how they treat its sign.
    const Case fixed[] = {
        {"YUY2ToRGB32", &IQZ_Color::YUY2ToRGB32, -4}, {"YUY2ToRGB24", &IQZ_Color::YUY2ToRGB24, 4},
        {"RGB24ToYUY2", &IQZ_Color::RGB24ToYUY2, 4},  {"YV12ToRGB24", &IQZ_Color::YV12ToRGB24, 4},
        {"YV12ToYUY2", &IQZ_Color::YV12ToYUY2, -4},
    };
    // Shows that the renderer really writes something; the comparisons below would also pass if
    // both objects left their buffers alone.
    renderer->YUY2ToRGB32(source.data(), fromRenderer.data(), 16, 4);
    EXPECT_NE(fromRenderer, untouched);
    for (const Case& c : fixed) {
        std::fill(fromRenderer.begin(), fromRenderer.end(), 0xee);
        std::fill(fromColor.begin(), fromColor.end(), 0xee);
        (renderer->*c.op)(source.data(), fromRenderer.data(), 16, c.height);
        (color->*c.op)(source.data(), fromColor.data(), 16, c.height);
        EXPECT_EQ(fromRenderer, fromColor) << c.name;
        // The marker is filled in again so that a height of 0 can be seen to write nothing.
        std::fill(fromRenderer.begin(), fromRenderer.end(), 0xee);
        (renderer->*c.op)(source.data(), fromRenderer.data(), 16, 0);
        EXPECT_EQ(fromRenderer, untouched) << c.name;
    }

    // Goes one step past each end of the range: -1 and 7 must be refused with 0, and so must 2 in
    // the middle. The other six types return 1, and the two outputs must match in every case.
    for (int type = -1; type <= 7; ++type) {
        std::fill(fromRenderer.begin(), fromRenderer.end(), 0xee);
        std::fill(fromColor.begin(), fromColor.end(), 0xee);
        const ColorConversion conversion = static_cast<ColorConversion>(type);
        const int expected = type >= 0 && type <= 6 && type != 2 ? 1 : 0;
        EXPECT_EQ(renderer->Convert(conversion, source.data(), 0, fromRenderer.data(), 0, 16, -4), expected) << type;
        EXPECT_EQ(color->Convert(conversion, source.data(), 0, fromColor.data(), 0, 16, -4), expected) << type;
        EXPECT_EQ(fromRenderer, fromColor) << type;
        // A width of 0 is refused for every type, even those that have just converted.
        EXPECT_EQ(renderer->Convert(conversion, source.data(), 0, fromRenderer.data(), 0, 0, 4), 0) << type;
    }
    EXPECT_EQ(releaseColor(color, QZCOLOR_VERSION), 1);
    EXPECT_EQ(m_release(renderer, NEMBRILL2_VERSION), 1);
}

} // namespace
