// Devices: enumeration with its NULL-GUID rule, more monitors through the wrappers,
// windows across monitors, failures inside the enumeration, recovery, and threads.
#include "winrender/RendererFixture.h"

#include <algorithm>

#include "framework/Memory.h"

namespace {

// The three rectangles touch without overlapping. Right and bottom edges are exclusive, so x = 640
// belongs to the right half alone.
const RECT kLeftHalf = {0, 0, 640, 512};
const RECT kRightHalf = {640, 0, 1280, 512};
const RECT kBottom = {0, 512, 1280, 1024};

// A renderer of its own, made for one test, with the given monitors behind the wrappers.
class Monitors : public ::testing::Test {
protected:
    // Sets the monitors before the window and leaves Init to the test, because some tests check
    // what the renderer does before it.
    void Start(const std::vector<RECT>& monitors, const RECT& windowPlace)
    {
        m_seam.State().monitors = monitors;
        m_renderer.SetWindow(TestWindow::At(1, windowPlace));
    }
    // Runs after each test while the renderer still exists, so a method that returned early with
    // the lock held is caught here.
    void TearDown() override { EXPECT_TRUE(RendererLockIsFree(m_renderer)); }

    // Declared before the renderer and therefore destroyed after it: whatever the renderer
    // releases in its destructor still goes through the seam.
    ScopedDisplaySeam m_seam;
    CNembrill2 m_renderer;
};

TEST_F(Monitors, OnlyThePrimaryDriverGivesOneWholeScreenDevice)
{
    m_seam.State().primaryDriverOnly = true;
    Start({}, {10, 10, 50, 50});
    const MONITOR_RECT* rects = m_renderer.GetMonitorRects();
    ASSERT_EQ(CountMonitorRects(rects), 1);
    // With only the primary driver there is no monitor rectangle to take over, so the single
    // record must span the primary screen.
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_TRUE(EqualRect(&rects->rcMonitor, &screen));
    ASSERT_EQ(m_renderer.Init(), S_OK);
    EXPECT_EQ(CountMonitorRects(m_renderer.GetMonitorRects()), 1);
}

TEST_F(Monitors, SystemDeviceReplacesThePrimaryDriver)
{
    Start({}, {10, 10, 50, 50});
    ASSERT_EQ(m_renderer.Init(), S_OK);
    const MONITOR_RECT* rects = m_renderer.GetMonitorRects();
    // After Init this call builds the device list anew instead of appending to it, which is why
    // the count stays 1 although a second object was made.
    EXPECT_EQ(CountMonitorRects(rects), 1);
    ASSERT_EQ(m_seam.State().cooperativeLevels.size(), 2u); // Init, then the rebuild of GetMonitorRects
}

TEST_F(Monitors, EveryMonitorGetsADeviceAndOnlyTheFirstTheFocusWindow)
{
    Start({kLeftHalf, kRightHalf}, {600, 100, 700, 200});
    ASSERT_EQ(m_renderer.Init(), S_OK);
    const std::vector<std::vector<DWORD>>& levels = m_seam.State().cooperativeLevels;
    ASSERT_EQ(levels.size(), 2u);
    // The outer index is the device in monitor order, the inner list its cooperative level calls
    // in the order made. The first device sets the focus window before it asks for the normal
    // level; the second goes straight to normal.
    EXPECT_EQ(levels[0], (std::vector<DWORD>{DDSCL_SETFOCUSWINDOW, DDSCL_NORMAL}));
    EXPECT_EQ(levels[1], (std::vector<DWORD>{DDSCL_NORMAL}));

    const MONITOR_RECT* first = m_renderer.GetMonitorRects();
    ASSERT_EQ(CountMonitorRects(first), 2);
    EXPECT_TRUE(EqualRect(&first->rcMonitor, &kLeftHalf));
    EXPECT_TRUE(EqualRect(&first->pNext->rcMonitor, &kRightHalf));
    // A repeated call must give two records again, not four.
    EXPECT_EQ(CountMonitorRects(m_renderer.GetMonitorRects()), 2);
}

TEST_F(Monitors, RectanglesOnAMonitorAwayFromTheOriginComeInItsCoordinates)
{
    Start({kLeftHalf, kRightHalf}, {100, 100, 200, 200});
    struct Case { RECT rect; BOOL on; RECT out; };
    // Results are the input minus the monitor's origin, here 640, and are not clipped: left 600
    // becomes -40. An empty rectangle has no area to intersect, so its corner decides, with the
    // left edge inside and the right edge outside.
    const Case cases[] = {
        {{700, 100, 800, 200}, TRUE, {60, 100, 160, 200}},
        {{600, 0, 700, 10}, TRUE, {-40, 0, 60, 10}},     // straddles both halves
        {{100, 100, 200, 200}, FALSE, {}},              // on the left half only
        {{640, 5, 640, 5}, TRUE, {0, 5, 0, 5}},         // empty, corner on the left edge
        {{1280, 5, 1280, 9}, FALSE, {}},                // empty, corner past the right edge
        {{600, 5, 600, 9}, FALSE, {}},                  // empty, corner on the other half
    };
    for (const Case& c : cases) {
        // Recognisable values, to show that the output stays as it was when the answer is FALSE.
        RECT out = {1, 2, 3, 4};
        EXPECT_EQ(CNembrill2::IsRectOnMonitor(&c.rect, SeamMonitor(1), &out), c.on) << c.rect.left;
        const RECT untouched = {1, 2, 3, 4};
        EXPECT_TRUE(EqualRect(&out, c.on ? &c.out : &untouched)) << c.rect.left << ": " << out.left << "," << out.top;
    }
}

TEST_F(Monitors, StraddlingWindowGetsADeviceContextPerMonitor)
{
    // The window spans x from 600 to 700 and ends at y = 200, so it touches both halves but not
    // the bottom monitor: two of three devices must give a context.
    Start({kLeftHalf, kRightHalf, kBottom}, {600, 100, 700, 200});
    ASSERT_EQ(m_renderer.Init(), S_OK);
    UINT key = 0;
    ASSERT_EQ(m_renderer.CreateSurface(PF_RGB32, 32, 32, &key), S_OK);
    EXPECT_TRUE(m_renderer.IsReady(key));

    CSurfaceDCList list;
    EXPECT_EQ(m_renderer.GetSurfaceDCs(nullptr, &list, key), S_OK);
    ASSERT_EQ(list.GetCount(), 2);
    POSITION position = list.GetHeadPosition();
    while (position)
        EXPECT_NE(list.GetNext(position), nullptr);
    EXPECT_EQ(m_renderer.ReleaseSurfaceDCs(&list, key), S_OK);
    EXPECT_TRUE(list.IsEmpty());
    // The first release emptied the list, and releasing an empty list is an error, not a no-op.
    EXPECT_EQ(m_renderer.ReleaseSurfaceDCs(&list, key), E_FAIL);
    EXPECT_EQ(m_renderer.GetSurfaceDCs(nullptr, nullptr, key), E_FAIL);
    EXPECT_EQ(m_renderer.GetSurfaceDCs(nullptr, &list, 300), E_FAIL);
    EXPECT_EQ(m_renderer.ReleaseSurfaceDCs(nullptr, key), E_FAIL);
}

TEST_F(Monitors, DrawingRunsOnTheMonitorsUnderTheWindow)
{
    Start({kLeftHalf, kRightHalf}, {100, 100, 200, 200});
    ASSERT_EQ(m_renderer.Init(), S_OK);
    UINT key = 0;
    ASSERT_EQ(m_renderer.CreateSurface(PF_YUY2, 16, 16, &key), S_OK);
    const std::vector<IDirectDrawSurface7*> live = m_seam.State().liveSurfaces;
    IDirectDrawSurface7* rightSurface = live.back();
    // For each device a YUY2 key creates an RGB copy and then the surface itself. The last four
    // entries are therefore left copy, left surface, right copy, right surface, which puts the
    // left surface third from the end.
    IDirectDrawSurface7* leftSurface = live[live.size() - 3];
    const RECT rect = {0, 0, 16, 16};
    EXPECT_EQ(m_renderer.FillColor(nullptr, 255, 255, 255, &rect, key), S_OK);
    // White is luma 235 with neutral chroma 128. The right device's surface keeps black, luma 16,
    // since the window lies only on the left half.
    EXPECT_EQ(SurfaceRows(leftSurface, 4)[0], (std::vector<BYTE>{235, 128, 235, 128}));
    EXPECT_EQ(SurfaceRows(rightSurface, 4)[0], (std::vector<BYTE>{16, 128, 16, 128}));
}

// A null rectangle here means that the blit must have been given none. The ASSERT checks leave
// only this helper, before a rectangle that was not recorded is compared; the calling test goes
// on.
void ExpectBlt(const BltCall& blt, IDirectDrawSurface7* target, IDirectDrawSurface7* source, const RECT* dst,
               const RECT* src)
{
    EXPECT_EQ(blt.target, target);
    EXPECT_EQ(blt.source, source);
    ASSERT_EQ(blt.hasDst, dst != nullptr);
    ASSERT_EQ(blt.hasSrc, src != nullptr);
    if (dst) {
        EXPECT_TRUE(EqualRect(&blt.dst, dst)) << blt.dst.left << "," << blt.dst.top << "," << blt.dst.right << ","
                                              << blt.dst.bottom;
    }
    if (src) {
        EXPECT_TRUE(EqualRect(&blt.src, src)) << blt.src.left << "," << blt.src.top << "," << blt.src.right << ","
                                              << blt.src.bottom;
    }
}

TEST_F(Monitors, PresentBlitsInTheCoordinatesOfTheMonitorUnderTheWindow)
{
    Start({kLeftHalf, kRightHalf}, {700, 100, 900, 300});
    ASSERT_EQ(m_renderer.Init(), S_OK);
    UINT yuy2 = 0;
    UINT rgb = 0;
    ASSERT_EQ(m_renderer.CreateSurface(PF_YUY2, 64, 48, &yuy2), S_OK);
    ASSERT_EQ(m_renderer.CreateSurface(PF_RGB32, 64, 48, &rgb), S_OK);
    // Two primaries, then per device the YUY2 key's RGB copy and surface, then the RGB key's surfaces.
    const std::vector<IDirectDrawSurface7*> live = m_seam.State().liveSurfaces;
    ASSERT_EQ(live.size(), 8u);
    // The left device owns entries 0, 2, 3 and 6, the right one 1, 4, 5 and 7. A change in the
    // order of creation breaks these indices before it breaks Present.
    IDirectDrawSurface7* primary = live[1];
    IDirectDrawSurface7* rgbCopy = live[4];
    IDirectDrawSurface7* yuy2Surface = live[5];
    IDirectDrawSurface7* rgbSurface = live[7];
    // The client area starts inside the window's frame, so its screen position is asked for and
    // not taken from the window rectangle.
    POINT origin = {0, 0};
    ClientToScreen(m_renderer.GetWindow(), &origin);

    const RECT src = {8, 4, 40, 28};
    struct Case { RECT client; bool enlarging; };
    // A YUY2 present takes two blits through the RGB copy, which is 64 by 48. If the client
    // rectangle exceeds that in either direction, the first blit copies the source part unscaled
    // and the second stretches it. Otherwise the first blit scales into the copy's top left corner
    // and the second moves it at equal size. The exact size still fits and takes the second way.
    const Case cases[] = {
        {{0, 0, 100, 40}, true},   // wider than the surface
        {{0, 0, 64, 49}, true},    // higher only
        {{0, 0, 64, 48}, false},   // the surface's size
        {{10, 5, 42, 29}, false},  // smaller
    };
    for (const Case& c : cases) {
        m_seam.State().blts.clear();
        EXPECT_EQ(m_renderer.Present(nullptr, &src, &c.client, yuy2), S_OK);
        RECT dst = c.client;
        // The primary is addressed in its own monitor's coordinates, so screen positions lose the
        // right half's origin: a screen x of 710 becomes 70.
        OffsetRect(&dst, origin.x - kRightHalf.left, origin.y - kRightHalf.top);
        const RECT corner = {0, 0, dst.right - dst.left, dst.bottom - dst.top};
        const RECT& copied = c.enlarging ? src : corner;
        const std::vector<BltCall>& blts = m_seam.State().blts;
        ASSERT_EQ(blts.size(), 2u) << c.client.right;
        ExpectBlt(blts[0], rgbCopy, yuy2Surface, &copied, &src);
        ExpectBlt(blts[1], primary, rgbCopy, &dst, &copied);
    }

    m_seam.State().blts.clear();
    const RECT client = {3, 2, 35, 26};
    // An RGB surface goes to the primary in a single blit, and a null source rectangle is passed
    // on as none.
    EXPECT_EQ(m_renderer.Present(nullptr, nullptr, &client, rgb), S_OK);
    RECT dst = client;
    OffsetRect(&dst, origin.x - kRightHalf.left, origin.y - kRightHalf.top);
    ASSERT_EQ(m_seam.State().blts.size(), 1u);
    ExpectBlt(m_seam.State().blts[0], primary, rgbSurface, &dst, nullptr);

    m_seam.State().blts.clear();
    const RECT offScreen = {-900, -900, -800, -800};
    // The window argument takes precedence over the renderer's own window. This one lies on no
    // monitor, so there is no device to present on and the call fails without a blit.
    EXPECT_EQ(m_renderer.Present(TestWindow::At(2, offScreen), nullptr, &client, rgb), E_FAIL);
    EXPECT_TRUE(m_seam.State().blts.empty());
}

TEST_F(Monitors, AllocationFailureEndsTheEnumerationAndFreesTheLock)
{
    Start({kLeftHalf, kRightHalf, kBottom}, {100, 100, 200, 200});
    // Each record takes two allocations; the third record fails.
    AfxFailAllocationAfter(4);
    EXPECT_EQ(m_renderer.Init(), E_OUTOFMEMORY);
    AfxFailAllocationAfter(-1);
    EXPECT_FALSE(m_renderer.IsReady(2));
    EXPECT_TRUE(RendererLockIsFree(m_renderer));
    // Clears what the failed Init left behind; the next enumeration then finds all three monitors.
    EXPECT_EQ(m_renderer.ReleaseAll(), 1);
    EXPECT_EQ(CountMonitorRects(m_renderer.GetMonitorRects()), 3);

    AfxFailAllocationAfter(0);
    // With no allocation possible the result is null, so callers must check it before they walk
    // the list.
    EXPECT_EQ(m_renderer.GetMonitorRects(), nullptr);
    // The setting is not part of the fixture, so it has to be switched off here or it would reach
    // later tests.
    AfxFailAllocationAfter(-1);
}

TEST_F(Monitors, DevicesOnlyEnumeratedGetTheirObjectsFromInit)
{
    Start({}, {100, 100, 200, 200});
    ASSERT_EQ(CountMonitorRects(m_renderer.GetMonitorRects()), 1);
    // Before Init, asking for the rectangles only makes records: no cooperative level is set. The
    // calls below must fail on such records and must not create the objects themselves.
    EXPECT_EQ(m_seam.State().cooperativeLevels.size(), 0u);
    EXPECT_FALSE(m_renderer.IsReady(2));
    EXPECT_EQ(m_renderer.Present(nullptr, nullptr, nullptr, 2), E_FAIL);
    EXPECT_EQ(m_renderer.DrawFrame(nullptr, nullptr, SCALE_1X1, 0, nullptr, 2), E_FAIL);
    EXPECT_EQ(m_renderer.DrawFrame(nullptr, nullptr, SCALE_1X1, 0, nullptr, DEFAULT_SURFACE_KEY), E_FAIL);
    EXPECT_EQ(m_seam.State().cooperativeLevels.size(), 0u);
    // Init has to complete the existing situation to exactly one usable device, after which
    // surfaces can be created as usual.
    ASSERT_EQ(m_renderer.Init(), S_OK);
    EXPECT_EQ(m_seam.State().cooperativeLevels.size(), 1u);
    UINT key = 0;
    EXPECT_EQ(m_renderer.CreateSurface(PF_YUY2, 16, 16, &key), S_OK);
    EXPECT_TRUE(m_renderer.IsReady(key));
}

TEST_F(Monitors, SecondInitReplacesTheDevicesAndKeepsTheKeys)
{
    Start({kLeftHalf, kRightHalf}, {600, 100, 700, 200});
    ASSERT_EQ(m_renderer.Init(), S_OK);
    UINT key = 0;
    ASSERT_EQ(m_renderer.CreateSurface(PF_RGB24, 32, 16, &key), S_OK);
    const size_t surfaces = m_seam.State().liveSurfaces.size();
    ASSERT_EQ(m_renderer.Init(), S_OK);
    // Two objects and not four, and the same number of surfaces as before: the old devices are
    // released, and the key's surfaces are made again on the new ones.
    EXPECT_EQ(m_seam.State().liveDirectDraws, 2);
    EXPECT_EQ(m_seam.State().liveSurfaces.size(), surfaces);
    EXPECT_TRUE(m_renderer.IsReady(key));
    // RGB24 was requested, but RGB surfaces take the desktop's format, and the key reports the
    // format it really got.
    EXPECT_EQ(m_renderer.GetFormat(key), PF_RGB32);
    EXPECT_EQ(m_renderer.GetWidth(key), 32);
    CSurfaceDCList list;
    EXPECT_EQ(m_renderer.GetSurfaceDCs(nullptr, &list, key), S_OK);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(m_renderer.ReleaseSurfaceDCs(&list, key), S_OK);
    EXPECT_EQ(m_renderer.ReleaseAll(), 1);
    EXPECT_EQ(m_seam.State().liveDirectDraws, 0);
}

TEST_F(Monitors, SixteenBitDesktopTurnsRgbRequestsIntoRgb565)
{
    m_seam.State().desktopBits = 16;
    Start({}, {100, 100, 200, 200});
    ASSERT_EQ(m_renderer.Init(), S_OK);
    // The depth was set before Init. Each request succeeds with a format other than the one asked
    // for, so callers have to read GetFormat before they write pixels.
    for (PixelFormat format : {PF_RGB32, PF_RGB24, PF_RGB555}) {
        UINT key = 0;
        ASSERT_EQ(m_renderer.CreateSurface(format, 16, 8, &key), S_OK) << format;
        EXPECT_EQ(m_renderer.GetFormat(key), PF_RGB565) << format;
        EXPECT_TRUE(m_renderer.IsRGB(key));
    }
}

// A global, because a kernel is a plain function pointer and has no argument that could carry a
// counter.
int g_kernelCalls;

void CountingKernel(const CQZ_Scale&, const BYTE*, int, BYTE*, int, int, int)
{
    ++g_kernelCalls;
}

TEST_F(Monitors, SixteenAndTwentyFourBitSurfacesAreFilledBlendedAndWrittenByTheirBitCount)
{
    // Fill (0x12, 0x34, 0x56); then the image pixel B 0, G 0x80, R 0xff blended at alpha 128
    // over the fill (replacing it on 16 bits, where alpha does not count).
    struct Case {
        DWORD bits;
        PixelFormat format;
        std::vector<BYTE> filled;
        std::vector<BYTE> blended;
    };
    // On 16 bits the fill is 2 << 11 | 13 << 5 | 10 = 0x11aa, stored low byte first, and the image
    // pixel is 31 << 11 | 32 << 5 = 0xfc00. On 24 bits each channel is (image * 128 + fill * 127)
    // >> 8. Red gives (32640 + 2286) >> 8 = 136 = 0x88; shifting the two products separately would
    // give 135.
    const Case cases[] = {
        {16, PF_RGB565, {0xaa, 0x11}, {0x00, 0xfc}},
        {24, PF_RGB24, {0x56, 0x34, 0x12}, {0x2a, 0x59, 0x88}},
    };
    const BYTE image[3] = {0x00, 0x80, 0xff};
    for (const Case& c : cases) {
        m_seam.State().desktopBits = c.bits;
        Start({}, {100, 100, 200, 200});
        ASSERT_EQ(m_renderer.Init(), S_OK) << c.bits;
        UINT key = 0;
        ASSERT_EQ(m_renderer.CreateSurface(PF_RGB32, 2, 1, &key), S_OK) << c.bits;
        ASSERT_EQ(m_renderer.GetFormat(key), c.format);
        IDirectDrawSurface7* surface = m_seam.State().liveSurfaces.back();
        const size_t pixelBytes = c.filled.size();

        const RECT whole = {0, 0, 2, 1};
        // Only the low byte of each colour argument counts, so this is the fill 0x12, 0x34, 0x56.
        EXPECT_EQ(m_renderer.FillColor(nullptr, 0x112, 0x134, 0x156, &whole, key), S_OK);
        std::vector<BYTE> expected = c.filled;
        expected.insert(expected.end(), c.filled.begin(), c.filled.end());
        EXPECT_EQ(SurfaceRows(surface, static_cast<int>(2 * pixelBytes))[0], expected) << c.bits;

        // Covers the second pixel alone; the first must keep the fill, which shows that the offset
        // uses the right number of bytes per pixel.
        const RECT second = {1, 0, 2, 1};
        EXPECT_EQ(m_renderer.BlendImage(nullptr, image, &second, 128, key), S_OK);
        std::copy(c.blended.begin(), c.blended.end(), expected.begin() + pixelBytes);
        EXPECT_EQ(SurfaceRows(surface, static_cast<int>(2 * pixelBytes))[0], expected) << c.bits;

        // A reference into the renderer's own table, so the assignment below redirects the real
        // lookup. The cell is chosen by the format the surface got, not by the requested PF_RGB32;
        // a count of 1 proves that DrawFrame looks there.
        ScaleKernelFn& cell = m_renderer.m_kernelTable[FILTER_AVERAGE][PF_YUY2][c.format][SCALE_1X1];
        const ScaleKernelFn saved = cell;
        cell = &CountingKernel;
        g_kernelCalls = 0;
        const BYTE frame[4] = {};
        EXPECT_EQ(m_renderer.DrawFrame(nullptr, frame, SCALE_1X1, DRAW_SOURCE_YUY2 << DRAW_SOURCE_SHIFT | 2, nullptr,
                                       key),
                  S_OK);
        // Put back before the count is checked, since the same renderer serves the next case and
        // later draws.
        cell = saved;
        EXPECT_EQ(g_kernelCalls, 1) << c.bits;
        // The next case changes the desktop depth, so devices and keys of this one have to go
        // first.
        EXPECT_EQ(m_renderer.ReleaseAll(), 1);
    }
}

TEST_F(Monitors, UnknownDesktopDepthRefusesSurfacesInIt)
{
    m_seam.State().desktopBits = 8;
    Start({}, {100, 100, 200, 200});
    ASSERT_EQ(m_renderer.Init(), S_OK);
    UINT key = 0;
    EXPECT_EQ(m_renderer.CreateSurface(PF_RGB32, 16, 8, &key), E_FAIL);
    // YUY2 fails too: its key needs an RGB copy, and there is no RGB format for this depth.
    EXPECT_EQ(m_renderer.CreateSurface(PF_YUY2, 16, 8, &key), E_FAIL);
    // A failed creation must not use up a key, so the first one is still free.
    EXPECT_EQ(m_renderer.FindFreeSurfaceKey(), FIRST_SURFACE_KEY);
    EXPECT_EQ(m_renderer.CreateSurface(PF_YV12, 16, 8, &key), S_OK);
    EXPECT_TRUE(m_renderer.IsYV12(key));
}

TEST_F(Monitors, ReleaseAllForgetsEverything)
{
    Start({}, {100, 100, 200, 200});
    ASSERT_EQ(m_renderer.Init(), S_OK);
    UINT key = 0;
    ASSERT_EQ(m_renderer.CreateSurface(PF_YUY2, 16, 16, &key), S_OK);
    EXPECT_EQ(m_renderer.ReleaseAll(), 1);
    EXPECT_EQ(m_renderer.GetFormat(key), PF_NONE);
    EXPECT_FALSE(m_renderer.IsReady(key));
    EXPECT_TRUE(m_seam.State().liveSurfaces.empty());
    // ReleaseAll also drops the devices, so no surface can be created until Init runs again.
    EXPECT_EQ(m_renderer.CreateSurface(PF_YUY2, 16, 16, &key), E_FAIL);
    // The return value is 1 even with nothing left to release, so repeated calls are harmless.
    EXPECT_EQ(m_renderer.ReleaseAll(), 1);
}

TEST_F(Renderer, LostSurfaceIsRestored)
{
    const UINT key = Create(PF_YUY2, 16, 16);
    // One lock fails. The renderer tests the cooperative level, restores the surfaces and tries
    // again, so the caller sees only S_OK.
    Seam().failLocks = 1;
    EXPECT_EQ(renderer().DrawFrame(nullptr, nullptr, SCALE_1X1, 0, nullptr, key), S_OK);
    EXPECT_EQ(Seam().cooperativeTests, 1);
    EXPECT_EQ(Seam().restores, 3); // primary, surface, RGB copy

    Seam().failBlts = 1;
    EXPECT_EQ(renderer().Present(nullptr, nullptr, nullptr, key), S_OK);
    EXPECT_EQ(Seam().restores, 6);

    const UINT other = Create(PF_YUY2, 16, 16);
    Seam().failBlts = 1;
    EXPECT_EQ(renderer().BltSurface(nullptr, nullptr, key, other), S_OK);
    // The second key added two surfaces, yet this recovery again makes three restores, 6 + 3 = 9:
    // it covers the primary and one key's pair, not every surface that exists.
    EXPECT_EQ(Seam().restores, 9);
    EXPECT_EQ(renderer().BltSurface(nullptr, nullptr, key, 300), E_FAIL);
}

TEST_F(Renderer, ModeChangeRebuildsEveryKey)
{
    const UINT yuy2 = Create(PF_YUY2, 64, 48);
    const UINT rgb = Create(PF_RGB24, 30, 20);
    const size_t objects = Seam().cooperativeLevels.size();
    Seam().failLocks = 1;
    // The first cooperative test now reports a changed display mode, for which restoring is not
    // enough: the device object itself is replaced, hence one more entry below.
    Seam().wrongModeTests = 1;
    EXPECT_EQ(renderer().DrawFrame(nullptr, nullptr, SCALE_1X1, 0, nullptr, yuy2), S_OK);
    EXPECT_EQ(Seam().cooperativeLevels.size(), objects + 1);
    struct Expected { UINT key; PixelFormat format; int width; int height; };
    // The failure arose while drawing the YUY2 key, but the new object invalidates both, so both
    // must come back with their size and format. The RGB key shows RGB32, the format it already
    // had before the change.
    const Expected keys[] = {{yuy2, PF_YUY2, 64, 48}, {rgb, PF_RGB32, 30, 20}};
    for (const Expected& e : keys) {
        EXPECT_EQ(renderer().GetFormat(e.key), e.format);
        EXPECT_EQ(renderer().GetWidth(e.key), e.width);
        EXPECT_EQ(renderer().GetHeight(e.key), e.height);
        EXPECT_TRUE(renderer().IsReady(e.key));
    }
    EXPECT_EQ(renderer().DrawFrame(nullptr, nullptr, SCALE_1X1, 0, nullptr, yuy2), S_OK);
    EXPECT_EQ(renderer().Present(nullptr, nullptr, nullptr, rgb), S_OK);
}

// Each thread has its own record and is the only one to write its failure count, so the count
// needs no lock; the test reads it after the wait.
struct Worker {
    CNembrill2* renderer;
    UINT key;
    int failures;
    static DWORD WINAPI Run(LPVOID parameter)
    {
        Worker* w = static_cast<Worker*>(parameter);
        const RECT rect = {0, 0, 32, 16};
        // One whole YUY2 picture at two bytes per pixel, the size of both keys, so an unscaled
        // frame fits either of them.
        std::vector<BYTE> frame(64 * 48 * 2, 0x80);
        for (int i = 0; i < 25; ++i) {
            const HRESULT results[] = {
                w->renderer->DrawFrame(nullptr, frame.data(), SCALE_1X1, DRAW_SOURCE_YUY2 << DRAW_SOURCE_SHIFT,
                                       nullptr, w->key),
                w->renderer->FillColor(nullptr, i, 0, 0, &rect, w->key),
                w->renderer->Present(nullptr, nullptr, &rect, w->key),
            };
            // Every result other than S_OK counts, so one round can add up to three failures, plus
            // one if the width is wrong.
            w->failures += static_cast<int>(std::count_if(std::begin(results), std::end(results),
                                                          [](HRESULT hr) { return hr != S_OK; }));
            if (w->renderer->GetWidth(w->key) != 64)
                ++w->failures;
        }
        return 0;
    }
};

TEST_F(Renderer, ThreadsShareOneRenderer)
{
    // Threads 0 and 2 share the YUY2 key, 1 and 3 the RGB key, so calls compete both for the same
    // surface and across different ones.
    const UINT keys[2] = {Create(PF_YUY2, 64, 48), Create(PF_RGB32, 64, 48)};
    Worker workers[4];
    HANDLE threads[4];
    for (int i = 0; i < 4; ++i) {
        workers[i] = Worker{&renderer(), keys[i % 2], 0};
        threads[i] = CreateThread(nullptr, 0, &Worker::Run, &workers[i], 0, nullptr);
        ASSERT_NE(threads[i], nullptr);
    }
    // Waits for all four threads, but at most 30 seconds, so that a deadlock in the renderer shows
    // up as a failed check and not as a hanging run.
    EXPECT_EQ(WaitForMultipleObjects(4, threads, TRUE, 30000), WAIT_OBJECT_0);
    for (int i = 0; i < 4; ++i) {
        CloseHandle(threads[i]);
        EXPECT_EQ(workers[i].failures, 0) << i;
    }
}

} // namespace
