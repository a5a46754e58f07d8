// Frames drawn and presented into the window, read back from the screen at its client area.
#include "winrender/RendererFixture.h"

#include <cstdlib>

namespace {

// Screen pixels hold red in bits 16 to 23 and blue in the lowest byte, the reverse of the order
// that the RGB macro produces.
const DWORD kScreenRed = 0xff0000;
const DWORD kScreenGreen = 0x00ff00;

// A YUY2 frame whose left half is red and right half green (studio-range BT.601).
std::vector<BYTE> RedGreenFrame(int width, int height)
{
    // Four bytes describe two pixels in the order Y, U, Y, V, so the luma appears twice and the
    // chroma once.
    const BYTE red[4] = {81, 90, 81, 240};
    const BYTE green[4] = {145, 54, 145, 34};
    std::vector<BYTE> frame(static_cast<size_t>(width) * height * 2);
    for (int y = 0; y < height; ++y) {
        for (int pair = 0; pair < width / 2; ++pair) {
            // The pair number times two is the column of its first pixel. At a width of 64, pairs
            // 0 to 15 are red and 16 to 31 green, and the colour edge falls between two pairs, so
            // no pair has to hold both colours.
            const BYTE* macropixel = pair * 2 < width / 2 ? red : green;
            std::copy(macropixel, macropixel + 4, frame.begin() + (y * width + pair * 2) * 2);
        }
    }
    return frame;
}

// An RGB32 frame (B, G, R, X bytes) whose left half is red and right half green.
std::vector<BYTE> RedGreenRgb32Frame(int width, int height)
{
    // Starting from zeros leaves the X byte and the unused colour bytes at 0, so the loop sets a
    // single byte per pixel: offset 2 for red or offset 1 for green.
    std::vector<BYTE> frame(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            frame[(static_cast<size_t>(y) * width + x) * 4 + (x < width / 2 ? 2 : 1)] = 0xff;
    }
    return frame;
}

// The RGB32-source kernels average; their point-sampling row holds none.
const DrawFlags kRgb32Source = DRAW_SOURCE_RGB32 << DRAW_SOURCE_SHIFT | FILTER_AVERAGE << DRAW_FILTER_SHIFT;

// Compares the three colour bytes one by one and ignores the top byte, which holds no colour. With
// a tolerance of 8, a channel of 0xf8 still passes for 0xff and 0xf6 does not.
bool Near(DWORD actual, DWORD expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = (actual >> shift) & 0xff;
        const int e = (expected >> shift) & 0xff;
        if (std::abs(a - e) > tolerance)
            return false;
    }
    return true;
}

// The screen over the client rectangle (0, 0, width, height) of a window.
std::vector<DWORD> ReadClient(HWND window, int width, int height)
{
    TestWindow::Settle();
    // The client area's position on the screen gives the origin, while the size comes from the
    // caller, so a part of a larger client area can be read.
    const RECT client = TestWindow::ScreenClientRect(window);
    const RECT rect = {client.left, client.top, client.left + width, client.top + height};
    return ReadScreen(rect);
}

// Every pixel of the left half near one colour and of the right half near another; a
// stretched picture blends the `seam` columns on either side of the middle.
void ExpectHalves(const std::vector<DWORD>& pixels, int width, int height, DWORD left, DWORD right, int tolerance,
                  int seam = 0)
{
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Leaves out `seam` columns on each side of the middle: at a width of 128 with a seam
            // of 2 these are columns 62 to 65. A seam of 0 leaves out none.
            if (x >= width / 2 - seam && x < width / 2 + seam)
                continue;
            const DWORD pixel = pixels[y * width + x];
            // The counter goes up on each mismatch, but only the first five are printed, so a
            // wholly wrong picture doesn't flood the output. The check after the loops still
            // reports the full number.
            if (!Near(pixel, x < width / 2 ? left : right, tolerance) && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << pixel;
        }
    }
    EXPECT_EQ(wrong, 0);
}

class Screen : public Renderer {
protected:
    std::vector<DWORD> Read(int width, int height) { return ReadClient(Window(), width, height); }

    // A 64x48 surface with the red and green frame drawn into it.
    UINT DrawRedGreen(PixelFormat format)
    {
        const UINT key = Create(format, 64, 48);
        const std::vector<BYTE> frame = RedGreenFrame(64, 48);
        EXPECT_EQ(renderer().DrawFrame(nullptr, frame.data(), SCALE_1X1, DRAW_SOURCE_YUY2 << DRAW_SOURCE_SHIFT,
                                       nullptr, key),
                  S_OK);
        return key;
    }
};

TEST_F(Screen, NewYuy2SurfaceIsBlackOnTheScreen)
{
    const UINT key = Create(PF_YUY2, 64, 48);
    const RECT client = {0, 0, 64, 48};
    ASSERT_EQ(renderer().Present(nullptr, nullptr, &client, key), S_OK);
    // The tolerance leaves room for the conversion from YUY2 black, 16 and 128, to screen colours.
    ExpectHalves(Read(64, 48), 64, 48, 0, 0, 24);
}

TEST_F(Screen, RgbSurfaceReachesTheScreenUnchanged)
{
    const UINT key = Create(PF_RGB32, 64, 48);
    const RECT left = {0, 0, 32, 48};
    const RECT right = {32, 0, 64, 48};
    ASSERT_EQ(renderer().FillColor(nullptr, 255, 0, 0, &left, key), S_OK);
    ASSERT_EQ(renderer().FillColor(nullptr, 0, 0, 255, &right, key), S_OK);
    const RECT client = {0, 0, 64, 48};
    ASSERT_EQ(renderer().Present(nullptr, nullptr, &client, key), S_OK);
    // No conversion and no scaling lies between the fill and the screen, so the colours have to
    // match exactly.
    ExpectHalves(Read(64, 48), 64, 48, kScreenRed, 0x0000ff, 0);
}

TEST_F(Screen, Yuy2FrameIsConvertedOnItsWayToTheScreen)
{
    const UINT key = DrawRedGreen(PF_YUY2);
    const RECT client = {0, 0, 64, 48};
    ASSERT_EQ(renderer().Present(nullptr, nullptr, &client, key), S_OK);
    ExpectHalves(Read(64, 48), 64, 48, kScreenRed, kScreenGreen, 24);
}

TEST_F(Screen, Yuy2FrameIsConvertedByTheKernelIntoAnRgbSurface)
{
    const UINT key = DrawRedGreen(PF_RGB32);
    const RECT client = {0, 0, 64, 48};
    ASSERT_EQ(renderer().Present(nullptr, nullptr, &client, key), S_OK);
    // The kernel has already turned the frame into RGB here, and its result is held to a tolerance
    // of 8, against 24 when the conversion is left to Present.
    ExpectHalves(Read(64, 48), 64, 48, kScreenRed, kScreenGreen, 8);
}

TEST_F(Screen, Rgb32FramesReachTheScreenCopiedAndHalved)
{
    const UINT key = Create(PF_RGB32, 64, 48);
    const std::vector<BYTE> whole = RedGreenRgb32Frame(64, 48);
    ASSERT_EQ(renderer().DrawFrame(nullptr, whole.data(), SCALE_1X1, kRgb32Source, nullptr, key), S_OK);
    const RECT client = {0, 0, 64, 48};
    ASSERT_EQ(renderer().Present(nullptr, nullptr, &client, key), S_OK);
    ExpectHalves(Read(64, 48), 64, 48, kScreenRed, kScreenGreen, 0);

    // Twice the surface's size in both directions. The colour edge at source column 64 lands
    // exactly between target columns 31 and 32, so averaging never mixes red with green and the
    // tolerance can stay 0.
    const std::vector<BYTE> twice = RedGreenRgb32Frame(128, 96);
    ASSERT_EQ(renderer().DrawFrame(nullptr, twice.data(), SCALE_HALF, kRgb32Source, nullptr, key), S_OK);
    ASSERT_EQ(renderer().Present(nullptr, nullptr, &client, key), S_OK);
    ExpectHalves(Read(64, 48), 64, 48, kScreenRed, kScreenGreen, 0);
}

TEST_F(Screen, Yuy2PresentIntoALargerDestinationConvertsThenStretches)
{
    const UINT key = DrawRedGreen(PF_YUY2);
    const RECT client = {0, 0, 128, 96};
    ASSERT_EQ(renderer().Present(nullptr, nullptr, &client, key), S_OK);
    // The stretch by two mixes the colours around the edge, so columns 62 to 65 are left out of
    // the comparison.
    ExpectHalves(Read(128, 96), 128, 96, kScreenRed, kScreenGreen, 24, 2);
    const std::vector<std::vector<BYTE>> copy = SurfaceRows(RgbCopyOf(key), 64 * 4);
    // Reads the green byte of the last pixel, row 47 and column 63. The surface is converted at
    // its full 64x48 before the stretch, so even this corner has to be green.
    EXPECT_GT(copy[47][4 * 63 + 1], 0xc0); // the whole copy is converted
}

TEST_F(Screen, Yuy2PresentIntoASmallerDestinationReducesIntoTheCopysCorner)
{
    const UINT key = DrawRedGreen(PF_YUY2);
    const RECT client = {0, 0, 32, 24};
    ASSERT_EQ(renderer().Present(nullptr, nullptr, &client, key), S_OK);
    // Reducing may mix the colours at the edge too, so columns 15 and 16 are left out.
    ExpectHalves(Read(32, 24), 32, 24, kScreenRed, kScreenGreen, 24, 1);
    const std::vector<std::vector<BYTE>> copy = SurfaceRows(RgbCopyOf(key), 64 * 4);
    // Row 23, column 31 is the last pixel of the reduced 32x24 picture and lies in its green half.
    EXPECT_GT(copy[23][4 * 31 + 1], 0xc0);
    // Column 40 belongs to the green half of the full-size frame. Its zero green byte, here and in
    // row 10, shows that the copy was not converted at full size first, as it is for a larger
    // destination.
    EXPECT_EQ(copy[30][4 * 40 + 1], 0);
    EXPECT_EQ(copy[10][4 * 40 + 1], 0);
}

// The version-1 renderer drawing the same frames into its surface 0 on the suite's window.
class Screen1 : public Renderer1 {
protected:
    // The order is fixed: Start, then the surface, then the frame. The method returns void because
    // the ASSERT macros need that, and a failed step ends this method without ending the test that
    // called it.
    void DrawRedGreen(PixelFormat format)
    {
        ASSERT_TRUE(Start(64, 48));
        ASSERT_TRUE(renderer().CreateSurface(format));
        const std::vector<BYTE> frame = RedGreenFrame(64, 48);
        ASSERT_TRUE(renderer().DrawFrame(frame.data(), SCALE_1X1, DRAW_SOURCE_YUY2 << DRAW_SOURCE_SHIFT, 0, 0));
    }
};

TEST_F(Screen1, NewYuy2SurfaceIsBlackOnTheScreen)
{
    ASSERT_TRUE(Start(64, 48));
    ASSERT_TRUE(renderer().CreateSurface(PF_YUY2));
    const RECT client = {0, 0, 64, 48};
    // This renderer's Present takes no surface key, unlike the one used in the Screen tests.
    ASSERT_TRUE(renderer().Present(nullptr, &client));
    ExpectHalves(ReadClient(Window(), 64, 48), 64, 48, 0, 0, 24);
}

TEST_F(Screen1, Yuy2FrameIsConvertedByWineOnItsWayToTheScreen)
{
    DrawRedGreen(PF_YUY2);
    const RECT client = {0, 0, 64, 48};
    ASSERT_TRUE(renderer().Present(nullptr, &client));
    ExpectHalves(ReadClient(Window(), 64, 48), 64, 48, kScreenRed, kScreenGreen, 24);
}

TEST_F(Screen1, Yuy2FrameIsConvertedByTheKernelIntoAnRgbSurface)
{
    DrawRedGreen(PF_RGB32);
    const RECT client = {0, 0, 64, 48};
    // The surface is already RGB32, so it is copied to the window with BltSurface rather than
    // through Present; the first argument is the surface's index, 0.
    ASSERT_TRUE(renderer().BltSurface(0, nullptr, -1, &client));
    ExpectHalves(ReadClient(Window(), 64, 48), 64, 48, kScreenRed, kScreenGreen, 6);
}

TEST_F(Screen1, Rgb32FrameReachesTheScreenThroughItsKernel)
{
    ASSERT_TRUE(Start(64, 48));
    ASSERT_TRUE(renderer().CreateSurface(PF_RGB32));
    const std::vector<BYTE> frame = RedGreenRgb32Frame(64, 48);
    ASSERT_TRUE(renderer().DrawFrame(frame.data(), SCALE_1X1, kRgb32Source, 0, 0));
    const RECT client = {0, 0, 64, 48};
    ASSERT_TRUE(renderer().BltSurface(0, nullptr, -1, &client));
    // Source and surface are both RGB32 at the same size, so the tolerance is 0.
    ExpectHalves(ReadClient(Window(), 64, 48), 64, 48, kScreenRed, kScreenGreen, 0);
}

} // namespace
