// Fill, border and blends of the version-1 renderer, checked in surface memory.
#include "winrender/RendererFixture.h"

#include <algorithm>

namespace {

// Each test keeps the pointer to its surface, makes drawing calls and then reads the surface's
// bytes back, so a call that returns TRUE but writes the wrong pixels still fails. Refused calls
// are checked the same way in several tests: the surface must still hold its initial black.
class Drawing1 : public Renderer1 {
protected:
    // The size goes to Start and only the format to CreateSurface, so the surface fills the
    // renderer's whole picture. The checks are EXPECT because a function that returns a value
    // cannot use ASSERT.
    IDirectDrawSurface7* Surface(PixelFormat format, int width, int height)
    {
        EXPECT_TRUE(Start(width, height));
        EXPECT_TRUE(renderer().CreateSurface(format));
        return Newest();
    }
};

TEST_F(Drawing1, Yuy2FillRoundsTheLeftEdgeDownAndTheRightEdgeWithIt)
{
    IDirectDrawSurface7* surface = Surface(PF_YUY2, 16, 4);
    // Two YUY2 pixels share their chroma, so the odd left edge 3 becomes 2 and the right edge
    // moves from 9 to 8: the width stays 6 and the last column is 7. The colour arguments exceed a
    // byte; their low bytes are 255, 0, 0.
    EXPECT_TRUE(renderer().FillColor(0x1ff, 0x100, 0x100, {3, 1, 9, 3}));
    ExpectYuy2Pixels(surface, 16, [](int x, int y) { return x >= 2 && x <= 7 && y >= 1 && y <= 2; });
}

TEST_F(Drawing1, FillOutsideTheSurfaceOrWithoutALockDrawsNothing)
{
    IDirectDrawSurface7* surface = Surface(PF_YUY2, 16, 4);
    // Rectangles that leave the surface are refused, not clipped: here right is 17 on a width of
    // 16, below left is -2.
    EXPECT_FALSE(renderer().FillColor(255, 0, 0, {0, 0, 17, 4}));
    EXPECT_FALSE(renderer().FillColor(255, 0, 0, {-2, 0, 4, 4}));
    Seam().failLocks = 1;
    EXPECT_FALSE(renderer().FillColor(255, 0, 0, {0, 0, 4, 4}));
    ExpectYuy2Pixels(surface, 16, [](int, int) { return false; });
}

TEST_F(Drawing1, Yuy2BorderBandsAreThicknessRoundedUpToPairs)
{
    IDirectDrawSurface7* surface = Surface(PF_YUY2, 16, 12);
    // Thickness 3 becomes 4 on all four sides, also for the rows, so the bands end at 4 and start
    // again at 12 - 4 = 8 and 16 - 4 = 12.
    EXPECT_TRUE(renderer().DrawBorder({0, 0, 16, 12}, 3, RGB(255, 0, 0)));
    ExpectYuy2Pixels(surface, 16, [](int x, int y) { return y < 4 || y >= 8 || x < 4 || x >= 12; });
}

TEST_F(Drawing1, Yuy2BorderThickerThanItsRectangleIsRefused)
{
    IDirectDrawSurface7* surface = Surface(PF_YUY2, 16, 8);
    // The first rectangle is only 2 rows high, the second 3 columns wide, both less than the
    // rounded band of 4.
    EXPECT_FALSE(renderer().DrawBorder({2, 2, 14, 4}, 3, RGB(255, 0, 0)));
    EXPECT_FALSE(renderer().DrawBorder({4, 0, 7, 8}, 3, RGB(255, 0, 0)));
    Seam().failLocks = 1;
    EXPECT_FALSE(renderer().DrawBorder({0, 0, 16, 8}, 1, RGB(255, 0, 0)));
    ExpectYuy2Pixels(surface, 16, [](int, int) { return false; });
}

TEST_F(Drawing1, RgbBorderIsNestedOnePixelFrames)
{
    IDirectDrawSurface7* surface = Surface(PF_RGB32, 12, 12);
    EXPECT_TRUE(renderer().DrawBorder({1, 1, 11, 11}, 3, RGB(255, 0, 0)));
    const std::vector<std::vector<BYTE>> rows = SurfaceRows(surface, 48);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Distance to the nearest edge of the rectangle, whose last pixel is 10. Pixel (1, 5)
            // gives 0 and (3, 5) gives 2, both red; (4, 5) gives 3 and stays black; pixels outside
            // give a negative value.
            const int ring = std::min(std::min(x - 1, y - 1), std::min(10 - x, 10 - y));
            EXPECT_EQ(rows[y][x * 4 + 2], ring >= 0 && ring < 3 ? 255 : 0) << x << "," << y;
        }
    }
}

TEST_F(Drawing1, RgbFillIsAColourFillBlit)
{
    IDirectDrawSurface7* surface = Surface(PF_RGB32, 4, 2);
    EXPECT_TRUE(renderer().FillColor(0x12, 0x34, 0x56, {1, 0, 3, 1}));
    const std::vector<BYTE> expected = {0, 0, 0, 0, 0x56, 0x34, 0x12, 0, 0x56, 0x34, 0x12, 0, 0, 0, 0, 0};
    EXPECT_EQ(SurfaceRows(surface, 16)[0], expected);
    EXPECT_EQ(SurfaceRows(surface, 16)[1], std::vector<BYTE>(16, 0));
}

TEST_F(Drawing1, BlendWithANegativeBottomDrawsABottomUpImageUpright)
{
    Seam().desktopBits = 24;
    IDirectDrawSurface7* surface = Surface(PF_RGB24, 2, 3);
    // Three rows of two B, G, R pixels, stored last row first: row values 3, 2, 1.
    std::vector<BYTE> image;
    for (BYTE value : {3, 2, 1})
        image.insert(image.end(), 6, static_cast<BYTE>(value * 50));
    // A bottom of -3 means three rows stored from the bottom, so the last stored row, value 50,
    // lands on surface row 0. Over black, alpha 255 gives 50 * 255 >> 8 = 49, not 50.
    EXPECT_TRUE(renderer().BlendImage(image.data(), 0, 0, 2, -3, 255));
    const std::vector<std::vector<BYTE>> rows = SurfaceRows(surface, 6);
    for (int y = 0; y < 3; ++y) {
        const BYTE expected = static_cast<BYTE>((y + 1) * 50 * 255 >> 8);
        EXPECT_EQ(rows[y], std::vector<BYTE>(6, expected)) << y;
    }
    // The masked blend refuses the bottom-up form that the plain blend accepts.
    EXPECT_FALSE(renderer().BlendImageMasked(image.data(), 0, 0, 2, -3, 255, image.data()));
    EXPECT_FALSE(renderer().BlendImage(image.data(), 0, 0, 3, 3, 255)); // wider than the stored size
    EXPECT_FALSE(renderer().BlendImage(image.data(), 1, 0, 1, 3, 255)); // empty
    EXPECT_FALSE(renderer().BlendImage(nullptr, 0, 0, 2, 3, 255));
}

TEST_F(Drawing1, MaskedBlendWritesWhereTheMaskIsSet)
{
    IDirectDrawSurface7* surface = Surface(PF_RGB32, 3, 2);
    const std::vector<BYTE> image(18, 255);
    const BYTE firstColumnOff[6] = {0, 1, 1, 0, 1, 1};
    EXPECT_TRUE(renderer().BlendImageMasked(image.data(), 0, 0, 3, 2, 255, firstColumnOff));
    for (const std::vector<BYTE>& row : SurfaceRows(surface, 12)) {
        // The mask has one byte per pixel and the image three. Set pixels become 255 * 255 >> 8 =
        // 254, and the fourth byte of each surface pixel stays 0.
        const std::vector<BYTE> expected = {0, 0, 0, 0, 254, 254, 254, 0, 254, 254, 254, 0};
        EXPECT_EQ(row, expected);
    }
}

TEST_F(Drawing1, Yuy2BlendStartsOnAPixelPair)
{
    IDirectDrawSurface7* surface = Surface(PF_YUY2, 8, 1);
    const std::vector<BYTE> image(8, 255);
    // Unlike the fill, which rounds an odd left edge, the blend refuses it.
    EXPECT_FALSE(renderer().BlendImage(image.data(), 1, 0, 5, 1, 255));
    EXPECT_TRUE(renderer().BlendImage(image.data(), 2, 0, 6, 1, 255));
    const std::vector<BYTE> expected = {16, 128, 16, 128, 254, 254, 254, 254, 254, 254, 254, 254, 16, 128, 16, 128};
    EXPECT_EQ(SurfaceRows(surface, 16)[0], expected);
}

TEST_F(Drawing1, IndexedFillAndBorderSucceedAtOnceOnAMinimisedWindow)
{
    const RECT place = {300, 300, 400, 400};
    HWND window = TestWindow::At(2, place);
    ASSERT_TRUE(Start(16, 8, window));
    ASSERT_TRUE(renderer().CreateSurfaceAt(1, PF_YUY2, 0, 0));
    IDirectDrawSurface7* surface = Newest();
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));
    // On a minimised window the call reports success without touching the surface, so TRUE does
    // not prove that anything was drawn; the check after the restore shows it.
    EXPECT_TRUE(renderer().FillColorAt(1, 255, 0, 0, {0, 0, 16, 8}));
    EXPECT_TRUE(renderer().DrawBorderAt(1, {0, 0, 16, 8}, 2, RGB(255, 0, 0)));
    EXPECT_FALSE(renderer().FillColor(255, 0, 0, {0, 0, 16, 8})); // no surface 0
    ShowWindow(window, SW_RESTORE);
    TestWindow::At(2, place);
    ExpectYuy2Pixels(surface, 16, [](int, int) { return false; });
    EXPECT_TRUE(renderer().FillColorAt(1, 255, 0, 0, {0, 0, 16, 8}));
    ExpectYuy2Pixels(surface, 16, [](int, int) { return true; });
}

} // namespace
