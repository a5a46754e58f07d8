// The device steps that need no DirectDraw: monitors, surface clearing, frame flags,
// pixel formats, and the drawing arithmetic on memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/Devices.h"
#include "render/PixelFormatTable.h"
#include "render/SurfaceDrawing.h"

namespace {

// A null monitor handle stands for monitor zero, whose area is the primary screen. An empty
// rectangle has no area to overlap, so its corner decides: (30,40) is inside and (-30,40) is not.
// Touching the right edge does not count, because the right and bottom edges lie outside a
// rectangle.
TEST(RectMeetsMonitor, MeetsTheWholeScreenOfMonitorZero)
{
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    struct Case { RECT rect; BOOL on; };
    const Case cases[] = {
        {{10, 20, 110, 220}, TRUE},
        {{-50, -50, 10, 10}, TRUE},             // overlaps the corner
        {{-500, -500, -100, -100}, FALSE},      // entirely off-screen
        {{cx, 0, cx + 100, 100}, FALSE},        // touches the right edge only
        {{30, 40, 30, 90}, TRUE},               // empty, corner inside
        {{30, 40, 30, 40}, TRUE},
        {{-30, 40, -30, 90}, FALSE},            // empty, corner outside
        {{cx - 1, cy - 1, cx - 1, cy - 1}, TRUE},
    };
    for (const Case& c : cases) {
        // The rectangle comes back whole, not clipped to the screen: {-50,-50,10,10} is returned
        // unchanged. The odd starting values show that it really was written.
        RECT out = {1, 2, 3, 4};
        EXPECT_EQ(RectMeetsMonitor(&c.rect, nullptr, &out), c.on) << c.rect.left << "," << c.rect.top;
        if (c.on) {
            EXPECT_TRUE(EqualRect(&out, &c.rect));
        }
        EXPECT_EQ(RectMeetsMonitor(&c.rect, nullptr, nullptr), c.on);
    }
}

TEST(DeviceRecords, StartEmptyWithNoDesktopFormat)
{
    // The null pointer carries nothing but its type, which says what kind of record to make.
    DEVICE_INFO2* record = NewDeviceRecord(static_cast<DEVICE_INFO2*>(nullptr));
    EXPECT_TRUE(IsNullGuid(record->guidDevice));
    EXPECT_EQ(record->nDesktopFormat, PF_NONE);
    EXPECT_EQ(record->pDD, nullptr);
    EXPECT_EQ(record->pClipper, nullptr);
    EXPECT_EQ(record->pNext, nullptr);
    EXPECT_EQ(record->mapSurfaces.GetHashTableSize(), static_cast<UINT>(MAX_SURFACE_KEY));
    DeleteDeviceRecord(record);
    // The pointer starts as a non-null marker, so the check below proves that a failed creation
    // clears it.
    IDirectDrawSurface7* surface = reinterpret_cast<IDirectDrawSurface7*>(1);
    EXPECT_EQ(CreateClearedSurface(nullptr, PF_RGB32, 4, 4, &surface), E_FAIL);
    EXPECT_EQ(surface, nullptr);
}

// A null GUID marks the primary display driver. As the first record it is replaced by the next
// report, but a later one is kept, so four reports leave three records. The kept one has an
// all-zero GUID.
TEST(EnumeratedDevices, PrimaryDriverFirstGivesWayAndOneLaterStays)
{
    const GUID first = {1, 0, 0, {0}};
    const GUID second = {2, 0, 0, {0}};
    // Longer than the record's description, which keeps 255 characters and the terminator.
    const std::string longName(300, 'd');
    struct Report { const GUID* guid; const char* description; UINT_PTR monitor; };
    const Report reports[] = {
        {nullptr, "primary", 0}, {&first, longName.c_str(), 7}, {nullptr, "late primary", 0}, {&second, nullptr, 9},
    };
    DEVICE_INFO2* head = nullptr;
    HRESULT status = S_OK;
    for (const Report& r : reports) {
        EXPECT_TRUE(AppendEnumeratedDevice(head, status, r.guid, r.description, reinterpret_cast<HMONITOR>(r.monitor)));
    }
    EXPECT_EQ(status, S_OK);
    struct Expected { GUID guid; std::string description; UINT_PTR monitor; };
    const Expected expected[] = {{first, longName.substr(0, 255), 7}, {GUID(), "late primary", 0}, {second, "", 9}};
    DEVICE_INFO2* record = head;
    for (const Expected& e : expected) {
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(IsEqualGUID(record->guidDevice, e.guid)) << e.description;
        EXPECT_EQ(std::string(record->szDescription), e.description);
        EXPECT_EQ(record->hMonitor, reinterpret_cast<HMONITOR>(e.monitor));
        record = record->pNext;
    }
    EXPECT_EQ(record, nullptr);

    // Makes the very next allocation fail. The callback must then return FALSE and put
    // E_OUTOFMEMORY in the status, while the three records already in the list stay linked for the
    // loop below to count.
    AfxFailAllocationAfter(0);
    EXPECT_FALSE(AppendEnumeratedDevice(head, status, &first, "more", nullptr));
    AfxFailAllocationAfter(-1);
    EXPECT_EQ(status, E_OUTOFMEMORY);
    int count = 0;
    while (head) {
        // The link is read before the record that holds it is deleted.
        DEVICE_INFO2* next = head->pNext;
        DeleteDeviceRecord(head);
        head = next;
        ++count;
    }
    EXPECT_EQ(count, 3);
}

TEST(ClearSurfaceRows, Yuy2PairsToBlackWithinThePitch)
{
    struct Case { int width; LONG pitch; };
    const Case cases[] = {{3, 6}, {3, 8}, {4, 8}, {5, 12}, {1, 2}};
    for (const Case& c : cases) {
        const int rows = 3;
        const int guard = 4;
        std::vector<BYTE> memory(c.pitch * rows + guard, 0xee);
        ClearSurfaceRows(memory.data(), c.pitch, PF_YUY2, c.width, rows);
        // An odd width is rounded up to a whole pair of 4 bytes, but never past the pitch. Width 3
        // needs 8 bytes: with a pitch of 6 only 6 are written, with a pitch of 8 all of them.
        const LONG written = (c.width + 1) / 2 * 4 < c.pitch ? (c.width + 1) / 2 * 4 : c.pitch;
        for (int y = 0; y < rows; ++y) {
            for (LONG i = 0; i < c.pitch; ++i) {
                const BYTE expected = i < written ? (i % 2 == 0 ? 16 : 128) : 0xee;
                ASSERT_EQ(memory[y * c.pitch + i], expected) << "width " << c.width << " row " << y << " byte " << i;
            }
        }
        // The bytes after the last row catch a clear that runs past the pitch.
        for (int i = 0; i < guard; ++i)
            EXPECT_EQ(memory[c.pitch * rows + i], 0xee) << "width " << c.width;
    }
}

TEST(ClearSurfaceRows, OtherFormatsToZeroOverThePitch)
{
    for (int format : {PF_RGB32, PF_RGB24, PF_RGB565, PF_YV12}) {
        // The whole pitch is cleared, not just the pixels: five RGB24 pixels take 15 bytes, yet
        // all 40 of each row become zero. The one extra byte must survive.
        std::vector<BYTE> memory(40 * 2 + 1, 0xee);
        ClearSurfaceRows(memory.data(), 40, format, 5, 2);
        for (int i = 0; i < 80; ++i)
            ASSERT_EQ(memory[i], 0) << format;
        EXPECT_EQ(memory[80], 0xee);
    }
}

TEST(DecodeFrameCell, TakesFilterSourceAndDirectionFromTheFlags)
{
    struct Case { DrawFlags flags; ScaleFilter filter; PixelFormat source; bool bottomUp; };
    // Bit 0 of the flags turns the frame bottom up and bit 1 chooses the averaging filter. 0x13
    // sets both, and its remaining bit names RGB32 as the source. The last case sets every bit
    // from 6 upward to show that they are ignored.
    const Case cases[] = {
        {0x13, FILTER_AVERAGE, PF_RGB32, true},
        {DRAW_SOURCE_YUY2 << DRAW_SOURCE_SHIFT, FILTER_DROP, PF_YUY2, false},
        {DRAW_SOURCE_RGB24 << DRAW_SOURCE_SHIFT | 2, FILTER_AVERAGE, PF_RGB24, false},
        {DRAW_SOURCE_RGB565 << DRAW_SOURCE_SHIFT | 1, FILTER_DROP, PF_RGB565, true},
        {DRAW_SOURCE_YV12 << DRAW_SOURCE_SHIFT | 0xffffffc0, FILTER_DROP, PF_YV12, false},
    };
    for (const Case& c : cases) {
        FRAME_CELL cell = {};
        ASSERT_TRUE(DecodeFrameCell(c.flags, SCALE_HALF, PF_NONE, &cell)) << std::hex << c.flags;
        EXPECT_EQ(cell.filter, c.filter);
        EXPECT_EQ(cell.source, c.source);
        EXPECT_EQ(cell.mode, SCALE_HALF);
        EXPECT_EQ(cell.bottomUp, c.bottomUp);
    }
}

TEST(DecodeFrameCell, RefusesWhatNamesNoCell)
{
    const DrawFlags yuy2 = DRAW_SOURCE_YUY2 << DRAW_SOURCE_SHIFT;
    // Low bits of 4 or 6 name no filter, even with a valid source. Source codes 0, 6 and 7 name no
    // format, and PF_NONE as the fallback gives them none either.
    const DrawFlags refusedFlags[] = {yuy2 | 4, yuy2 | 6, 0, 6 << DRAW_SOURCE_SHIFT, 7 << DRAW_SOURCE_SHIFT};
    FRAME_CELL cell;
    for (DrawFlags flags : refusedFlags)
        EXPECT_FALSE(DecodeFrameCell(flags, SCALE_1X1, PF_NONE, &cell)) << std::hex << flags;
    EXPECT_TRUE(DecodeFrameCell(yuy2, SCALE_ANY, PF_NONE, &cell));
    EXPECT_FALSE(DecodeFrameCell(yuy2, static_cast<ScaleMode>(9), PF_NONE, &cell));
    EXPECT_FALSE(DecodeFrameCell(yuy2, static_cast<ScaleMode>(-1), PF_NONE, &cell));
}

TEST(DecodeFrameCell, SourcesWithoutACodeTakeTheFallback)
{
    // The same three source codes are accepted once the caller supplies a usable fallback. Low
    // bits of 3 in the last one show that filter and direction do not get in the way.
    const DrawFlags unnamed[] = {0, 6 << DRAW_SOURCE_SHIFT, 7 << DRAW_SOURCE_SHIFT | 3};
    for (DrawFlags flags : unnamed) {
        FRAME_CELL cell = {};
        ASSERT_TRUE(DecodeFrameCell(flags, SCALE_1X1, PF_RGB24, &cell)) << std::hex << flags;
        EXPECT_EQ(cell.source, PF_RGB24);
        // A fallback is checked as well: PF_NONE and values outside the table on either side are
        // refused.
        for (int fallback : {static_cast<int>(PF_NONE), -1, 42})
            EXPECT_FALSE(DecodeFrameCell(flags, SCALE_1X1, fallback, &cell)) << std::hex << flags << " " << fallback;
    }
    FRAME_CELL cell = {};
    // A source code that names a format wins over the fallback.
    ASSERT_TRUE(DecodeFrameCell(DRAW_SOURCE_YV12 << DRAW_SOURCE_SHIFT, SCALE_1X1, PF_RGB24, &cell));
    EXPECT_EQ(cell.source, PF_YV12);
}

TEST(PixelFormatTable, RowsAndTableIndices)
{
    for (int format = 0; format < PF_NONE; ++format) {
        const DDPIXELFORMAT& row = g_pixelFormatTable[format];
        EXPECT_EQ(row.dwSize, 32u);
        EXPECT_EQ(row.dwRGBAlphaBitMask, 0u);
    }
    // The code is the text YUY2 with its first letter in the lowest byte: 0x59, 0x55, 0x59, 0x32.
    EXPECT_EQ(g_pixelFormatTable[PF_YUY2].dwFourCC, 0x32595559u);
    EXPECT_EQ(g_pixelFormatTable[PF_YV12].dwFlags, static_cast<DWORD>(DDPF_FOURCC));
    EXPECT_EQ(g_pixelFormatTable[PF_RGB565].dwRBitMask, 0xf800u);
    EXPECT_EQ(g_pixelFormatTable[PF_RGB555].dwGBitMask, 0x03e0u);
    EXPECT_EQ(g_pixelFormatTable[PF_RGB24].dwRGBBitCount, 24u);
    EXPECT_EQ(g_pixelFormatTable[PF_RGB32].dwFlags, static_cast<DWORD>(DDPF_RGB));

    struct Case { int format; PixelFormat index; };
    // Several surface formats share one index: UYVY goes with YUY2 and RGB555 with RGB565. The
    // formats paired with PF_NONE have no index in the kernel table.
    const Case cases[] = {{PF_YV12, PF_NONE},   {PF_IYUV, PF_NONE},   {PF_V655, PF_NONE},
                          {PF_UYVY, PF_YUY2},   {PF_RGB555, PF_RGB565}, {PF_RGB24, PF_RGB24},
                          {PF_RGB32, PF_RGB32}, {PF_YUY2, PF_YUY2}};
    for (const Case& c : cases)
        EXPECT_EQ(SurfaceTableFormat(g_pixelFormatTable[c.format]), c.index) << c.format;
    DDPIXELFORMAT eightBit = g_pixelFormatTable[PF_RGB32];
    eightBit.dwRGBBitCount = 8;
    EXPECT_EQ(SurfaceTableFormat(eightBit), PF_NONE);
    DDPIXELFORMAT alpha = g_pixelFormatTable[PF_RGB32];
    // The alpha flag alone is enough to lose the index, although depth and colour masks still
    // match RGB32.
    alpha.dwFlags |= DDPF_ALPHAPIXELS;
    EXPECT_EQ(SurfaceTableFormat(alpha), PF_NONE);
}

TEST(ColorRefToYuy2, StudioRangeMacropixels)
{
    struct Case { COLORREF color; BYTE bytes[4]; };
    // Bytes run Y, U, Y, V. A COLORREF has red in its low byte, so 0x0000FF is pure red and gives
    // Y 82, U 90, V 240. Black and white stop at 16 and 235, the limits of studio range.
    const Case cases[] = {
        {RGB(0, 0, 0), {16, 128, 16, 128}},
        {RGB(255, 255, 255), {235, 128, 235, 128}},
        {0x0000FF, {82, 90, 82, 240}},
        {0x00FF00, {144, 54, 144, 34}},
        {0xFF0000, {41, 240, 41, 110}},
        {RGB(128, 128, 128), {126, 128, 126, 128}},
    };
    for (const Case& c : cases) {
        const DWORD macropixel = ColorRefToYuy2(c.color);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(static_cast<BYTE>(macropixel >> (8 * i)), c.bytes[i]) << std::hex << c.color << " byte " << i;
    }
}

TEST(RgbValues, FiveSixFiveAndFillValue)
{
    EXPECT_EQ(ToR5G6B5(255, 255, 255), 0xffff);
    // Only the low 8 bits of a component count: 0x1ff is taken as 0xff and fills the five red bits
    // without spilling over.
    EXPECT_EQ(ToR5G6B5(0x1ff, 0, 0), 0xf800);
    // The smallest values that survive the shifts: 8 >> 3 and 4 >> 2 are both 1.
    EXPECT_EQ(ToR5G6B5(8, 4, 8), (1 << 11) | (1 << 5) | 1);
    // Red ends up in the high byte, and 0x156 is cut to 0x56.
    EXPECT_EQ(ToRgbFillValue(0x12, 0x34, 0x156), 0x123456u);
}

struct BlendCase {
    const char* name;
    BlendLayout layout;
    int alpha;
    BYTE dst;
    BYTE src;
    std::vector<BYTE> expected; // one pixel (pair) of the surface
};

TEST(BlendRows, FormulaPerLayout)
{
    // The results fit (src * alpha + dst * (255 - alpha)) >> 8. For 200 over 100 at alpha 128 that
    // is (25600 + 12700) >> 8 = 149. Because the weights add up to 255 and the shift divides by
    // 256, 255 drops to 254 even at alpha 0. The fourth byte of an RGB32 pixel is written as zero.
    const BlendCase cases[] = {
        {"alpha 0 keeps 255 as 254", BLEND_RGB32, 0, 255, 0, {254, 254, 254, 0}},
        {"alpha 255 makes 255 254", BLEND_RGB24, 255, 0, 255, {254, 254, 254}},
        {"yuy2 pair", BLEND_YUY2, 128, 100, 200, {149, 149, 149, 149}},
        {"alpha above 255 wraps", BLEND_RGB24, 256, 0, 255, {255, 255, 255}},
        {"only the low 16 bits of alpha count", BLEND_RGB32, 0x10080, 100, 200, {149, 149, 149, 0}},
        {"alpha 77", BLEND_RGB24, 77, 10, 250, {82, 82, 82}},
    };
    for (const BlendCase& c : cases) {
        std::vector<BYTE> surface(8, c.dst);
        const std::vector<BYTE> image(8, c.src);
        // YUY2 is blended in pairs, so its smallest width is two pixels, which are 4 bytes.
        BlendRows(c.layout, surface.data(), 8, image.data(), nullptr, c.layout == BLEND_YUY2 ? 2 : 1, 1, c.alpha);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(surface[i], c.expected[i]) << c.name << " byte " << i;
        for (size_t i = c.expected.size(); i < surface.size(); ++i)
            EXPECT_EQ(surface[i], c.dst) << c.name << " beyond, byte " << i;
    }
}

TEST(BlendRows, Rgb565ReplacesWhateverTheAlpha)
{
    const BYTE image[3] = {0xff, 0x00, 0xff}; // B, G, R
    for (int alpha : {0, 100, 255}) {
        // A starting value unlike the image, so that any blending with the old pixel would show in
        // the result.
        WORD pixel = 0x1234;
        BlendRows(BLEND_RGB565, reinterpret_cast<BYTE*>(&pixel), 2, image, nullptr, 1, 1, alpha);
        EXPECT_EQ(pixel, 0xf81f) << alpha;
    }
}

TEST(BlendRows, MaskChoosesPixelsAndPairs)
{
    // Two rows of three RGB24 pixels, the mask zero in its first column.
    const BYTE mask[6] = {0, 1, 1, 0, 1, 1};
    std::vector<BYTE> image(18, 255);
    // Each surface row has 9 bytes of pixels and 3 of padding, while the image rows follow each
    // other with no gap (18 bytes for two rows).
    std::vector<BYTE> surface(2 * 12, 0);
    BlendRows(BLEND_RGB24, surface.data(), 12, image.data(), mask, 3, 2, 255);
    for (int y = 0; y < 2; ++y) {
        for (int i = 0; i < 12; ++i) {
            // Pixels 1 and 2 cover bytes 3 to 8. The masked pixel and the padding keep their zero.
            const BYTE expected = i >= 3 && i < 9 ? 254 : 0;
            EXPECT_EQ(surface[y * 12 + i], expected) << "row " << y << " byte " << i;
        }
    }
    // Pairs follow the byte of their first pixel.
    const BYTE pairMask[4] = {0, 1, 1, 0};
    std::vector<BYTE> pairs(8, 0);
    const std::vector<BYTE> yuy2(8, 255);
    // The first pair has mask bytes 0 and 1 and is skipped whole; the second has 1 and 0 and is
    // blended whole.
    BlendRows(BLEND_YUY2, pairs.data(), 8, yuy2.data(), pairMask, 4, 1, 255);
    const std::vector<BYTE> expected = {0, 0, 0, 0, 254, 254, 254, 254};
    EXPECT_EQ(pairs, expected);
}

} // namespace
