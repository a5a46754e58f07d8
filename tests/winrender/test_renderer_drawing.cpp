// Fill, border and blend on the renderer's YUY2 and RGB32 surfaces, checked in their memory.
#include "winrender/RendererFixture.h"

#include <algorithm>

namespace {

// Two neighbouring YUY2 pixels share one U and one V byte, so a fill can't start or stop inside a
// pair. The left edge 3 drops to 2 and the right edge 9 rises to 10, which gives columns 2 to 9.
// Rows need no rounding and stay at 1 and 2.
TEST_F(Renderer, Yuy2FillRoundsOutToPixelPairs)
{
    const UINT key = Create(PF_YUY2, 16, 4);
    const RECT rect = {3, 1, 9, 3};
    // All three components lie above the range of a byte, and the call still has to return S_OK.
    EXPECT_EQ(renderer().FillColor(nullptr, 0x1ff, 0x100, 0x100, &rect, key), S_OK);
    ExpectYuy2Pixels(SurfaceOf(key), 16, [](int x, int y) { return x >= 2 && x <= 9 && y >= 1 && y <= 2; });
}

// The thickness of 3 becomes 4 on all four sides, rows included, not just on the left and right
// where pixel pairs demand it. On the 16x12 surface this leaves columns 4 to 11 of rows 4 to 7
// untouched.
TEST_F(Renderer, Yuy2BorderIsThicknessRoundedUpToPairs)
{
    const UINT key = Create(PF_YUY2, 16, 12);
    const RECT rect = {0, 0, 16, 12};
    EXPECT_EQ(renderer().DrawBorder(nullptr, &rect, 3, RGB(255, 0, 0), key), S_OK);
    ExpectYuy2Pixels(SurfaceOf(key), 16, [](int x, int y) { return y < 4 || y >= 8 || x < 4 || x >= 12; });
}

TEST_F(Renderer, Yuy2BorderOnASmallRectangleFillsItAndNothingElse)
{
    struct Case { RECT rect; };
    // In each case opposite sides of the border overlap: the first rectangle is two rows high, the
    // second two columns wide, the third a single row with an odd left edge. A side drawn at its
    // full thickness of 4 would run past the rectangle.
    const Case cases[] = {{{4, 4, 12, 6}}, {{4, 0, 6, 8}}, {{5, 2, 8, 3}}};
    for (const Case& c : cases) {
        // Each case draws on a new surface, so pixels of an earlier rectangle can't count for a
        // later one.
        const UINT key = Create(PF_YUY2, 16, 8);
        EXPECT_EQ(renderer().DrawBorder(nullptr, &c.rect, 3, RGB(255, 0, 0), key), S_OK);
        // The left edge rounds down to even and the right edge up: {5, 2, 8, 3} becomes columns 4
        // to 7 of row 2, while the even edges of the other two cases stay as they are.
        const RECT outer = {c.rect.left & ~1, c.rect.top, (c.rect.right + 1) & ~1, c.rect.bottom};
        ExpectYuy2Pixels(SurfaceOf(key), 16, [&](int x, int y) {
            return x >= outer.left && x < outer.right && y >= outer.top && y < outer.bottom;
        });
    }
}

// RGB32 pixels stand alone, so the rectangle is filled exactly as given, with no rounding to
// pairs.
TEST_F(Renderer, RgbFillIsAColourFillBlit)
{
    const UINT key = Create(PF_RGB32, 8, 4);
    const RECT rect = {2, 1, 6, 3};
    EXPECT_EQ(renderer().FillColor(nullptr, 0x12, 0x34, 0x56, &rect, key), S_OK);
    const std::vector<std::vector<BYTE>> rows = SurfaceRows(SurfaceOf(key), 32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 1 && y < 3;
            // Three of the four bytes are compared, in memory order blue, green, red. The
            // arguments 0x12, 0x34, 0x56 therefore come back as 0x56, 0x34, 0x12, and the fourth
            // byte is left out of the check.
            const std::vector<BYTE> pixel(rows[y].begin() + x * 4, rows[y].begin() + x * 4 + 3);
            const std::vector<BYTE> expected = inside ? std::vector<BYTE>{0x56, 0x34, 0x12} : std::vector<BYTE>(3, 0);
            EXPECT_EQ(pixel, expected) << x << "," << y;
        }
    }
}

TEST_F(Renderer, RgbBorderIsNestedOnePixelFrames)
{
    const UINT key = Create(PF_RGB32, 12, 12);
    const RECT rect = {1, 1, 11, 11};
    EXPECT_EQ(renderer().DrawBorder(nullptr, &rect, 3, RGB(255, 0, 0), key), S_OK);
    const std::vector<std::vector<BYTE>> rows = SurfaceRows(SurfaceOf(key), 48);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // The distance to the nearest edge of the rectangle, counted from 0 on its outermost
            // pixels. Pixel (1, 5) gives 0 and is framed, (4, 4) gives 3 and is inside the border,
            // and (0, 0) gives -1 and is outside the rectangle. Unlike on YUY2, the thickness
            // stays 3.
            const int ring = std::min(std::min(x - 1, y - 1), std::min(10 - x, 10 - y));
            const bool framed = ring >= 0 && ring < 3;
            EXPECT_EQ(rows[y][x * 4 + 2], framed ? 255 : 0) << x << "," << y;
            EXPECT_EQ(rows[y][x * 4 + 1], 0) << x << "," << y;
        }
    }
}

TEST_F(Renderer, BlendOnRgb32ClearsTheFourthByte)
{
    const UINT key = Create(PF_RGB32, 4, 3);
    // Starting from 255 in all bytes makes both effects of the blend visible: the cleared fourth
    // byte and the small loss in the colours.
    FillSurfaceBytes(SurfaceOf(key), 255);
    const RECT rect = {1, 1, 3, 2};
    const BYTE image[6] = {};
    EXPECT_EQ(renderer().BlendImage(nullptr, image, &rect, 0, key), S_OK);
    const std::vector<std::vector<BYTE>> rows = SurfaceRows(SurfaceOf(key), 16);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inside = y == 1 && (x == 1 || x == 2);
            const std::vector<BYTE> pixel(rows[y].begin() + x * 4, rows[y].begin() + x * 4 + 4);
            // Alpha 0 keeps the surface's colour, but 255 comes back as 254, as it does when 255 *
            // 255 is divided by 256. Pixels outside the rectangle keep all four bytes at 255.
            const std::vector<BYTE> expected = inside ? std::vector<BYTE>{254, 254, 254, 0} : std::vector<BYTE>(4, 255);
            EXPECT_EQ(pixel, expected) << x << "," << y;
        }
    }
}

TEST_F(Renderer, MaskedBlendWritesWhereTheMaskIsSet)
{
    const UINT key = Create(PF_RGB32, 3, 2);
    const RECT rect = {0, 0, 3, 2};
    const std::vector<BYTE> image(18, 255);
    // The mask has one byte per pixel in row order, while the image has three, so 6 mask bytes go
    // with 18 image bytes.
    const BYTE firstColumnOff[6] = {0, 1, 1, 0, 1, 1};
    EXPECT_EQ(renderer().BlendImageMasked(nullptr, image.data(), &rect, 255, firstColumnOff, key), S_OK);
    for (const std::vector<BYTE>& row : SurfaceRows(SurfaceOf(key), 12)) {
        // Full alpha also ends at 254, not 255. The masked-off first pixel keeps the zeros of a
        // new surface.
        const std::vector<BYTE> expected = {0, 0, 0, 0, 254, 254, 254, 0, 254, 254, 254, 0};
        EXPECT_EQ(row, expected);
    }
    const UINT untouched = Create(PF_RGB32, 3, 2);
    const BYTE allOff[6] = {};
    EXPECT_EQ(renderer().BlendImageMasked(nullptr, image.data(), &rect, 255, allOff, untouched), S_OK);
    // A null mask is accepted and writes nothing, just like a mask of zeros; it doesn't mean that
    // the whole image is drawn.
    EXPECT_EQ(renderer().BlendImageMasked(nullptr, image.data(), &rect, 255, nullptr, untouched), S_OK);
    for (const std::vector<BYTE>& row : SurfaceRows(SurfaceOf(untouched), 12))
        EXPECT_EQ(row, std::vector<BYTE>(12, 0));
}

TEST_F(Renderer, Yuy2BlendWorksOnPixelPairs)
{
    const UINT key = Create(PF_YUY2, 8, 1);
    const RECT rect = {2, 0, 6, 1};
    const std::vector<BYTE> image(8, 255);
    EXPECT_EQ(renderer().BlendImage(nullptr, image.data(), &rect, 255, key), S_OK);
    // The four pixels from column 2 take bytes 4 to 11, and the chroma bytes are blended like the
    // luma, so both reach 254. The pairs on either side keep black, which is 16 for luma and 128
    // for chroma.
    const std::vector<BYTE> expected = {16, 128, 16, 128, 254, 254, 254, 254, 254, 254, 254, 254, 16, 128, 16, 128};
    EXPECT_EQ(SurfaceRows(SurfaceOf(key), 16)[0], expected);
}

TEST_F(Renderer, DrawingNeedsAKnownKeyAndARectangle)
{
    const UINT key = Create(PF_RGB32, 8, 8);
    const RECT rect = {0, 0, 4, 4};
    // Sized for a 4x4 image of three bytes per pixel; the masked call also reads it as its mask,
    // which needs just 16 bytes.
    const BYTE image[48] = {};
    EXPECT_EQ(renderer().FillColor(nullptr, 1, 2, 3, &rect, 333), E_FAIL);
    EXPECT_EQ(renderer().DrawBorder(nullptr, &rect, 1, 0, 333), E_FAIL);
    EXPECT_EQ(renderer().BlendImage(nullptr, image, &rect, 9, 333), E_FAIL);
    EXPECT_EQ(renderer().BlendImageMasked(nullptr, image, &rect, 9, image, 333), E_FAIL);
    // From here on the key is valid, so the missing rectangle or image alone has to cause the
    // failure.
    EXPECT_EQ(renderer().FillColor(nullptr, 1, 2, 3, nullptr, key), E_FAIL);
    EXPECT_EQ(renderer().DrawBorder(nullptr, nullptr, 1, 0, key), E_FAIL);
    EXPECT_EQ(renderer().BlendImage(nullptr, nullptr, &rect, 9, key), E_FAIL);
    EXPECT_EQ(renderer().BlendImage(nullptr, image, nullptr, 9, key), E_FAIL);
}

} // namespace
