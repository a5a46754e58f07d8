// Surface keys, the key map's queries, cleared surfaces and the frame write through the
// kernel table.
#include <memory>

#include "winrender/ImportPatch.h"
#include "winrender/RendererFixture.h"

namespace {

// The key of a destroyed surface is handed out again before a higher one, even while a later key
// is still live.
TEST_F(Renderer, KeysAreHandedOutLowestFirst)
{
    const UINT first = Create(PF_RGB32, 16, 16);
    const UINT second = Create(PF_YUY2, 16, 16);
    EXPECT_EQ(first, FIRST_SURFACE_KEY);
    EXPECT_EQ(second, FIRST_SURFACE_KEY + 1);
    EXPECT_EQ(renderer().DestroySurface(first), S_OK);
    EXPECT_EQ(renderer().GetFormat(first), PF_NONE);
    EXPECT_EQ(Create(PF_RGB32, 8, 8), first);
    // Destroying a key that names no surface counts as success, so callers need not check first.
    EXPECT_EQ(renderer().DestroySurface(400), S_OK);
}

TEST_F(Renderer, NoKeyIsLeftWhenAllAreLive)
{
    std::vector<UINT> keys;
    // MAX_SURFACE_KEY itself is never handed out. It is the end of the range, and
    // FindFreeSurfaceKey returns it to say that no key is left.
    for (UINT expected = FIRST_SURFACE_KEY; expected < MAX_SURFACE_KEY; ++expected) {
        UINT key = 0;
        ASSERT_EQ(renderer().CreateSurface(PF_RGB32, 2, 2, &key), S_OK) << expected;
        ASSERT_EQ(key, expected);
        keys.push_back(key);
    }
    EXPECT_EQ(renderer().FindFreeSurfaceKey(), MAX_SURFACE_KEY);
    // A starting value that no creation above returned shows that a failed creation leaves the
    // caller's variable alone.
    UINT key = 7;
    EXPECT_EQ(renderer().CreateSurface(PF_RGB32, 2, 2, &key), E_FAIL);
    EXPECT_EQ(key, 7u);
    for (UINT live : keys)
        renderer().DestroySurface(live);
    EXPECT_EQ(renderer().FindFreeSurfaceKey(), FIRST_SURFACE_KEY);
}

TEST_F(Renderer, RefusedSizesAndFormatsLeaveNoKey)
{
    // The format is an int so that values outside the enumeration, such as 42 and -1, can be
    // listed and cast at the call.
    struct Case { int format; int width; int height; };
    const Case cases[] = {
        {PF_RGB32, 2049, 16}, {PF_YUY2, 16, 2049}, {PF_NONE, 16, 16}, {42, 16, 16}, {-1, 16, 16},
    };
    // The count taken before the loop shows whether a refused call left a DirectDraw surface
    // behind, which the key map alone would not reveal.
    const size_t surfaces = Seam().liveSurfaces.size();
    for (const Case& c : cases) {
        UINT key = 0;
        EXPECT_NE(renderer().CreateSurface(static_cast<PixelFormat>(c.format), c.width, c.height, &key), S_OK)
            << c.format << " " << c.width << "x" << c.height;
        EXPECT_EQ(renderer().GetFormat(FIRST_SURFACE_KEY), PF_NONE);
        EXPECT_EQ(renderer().FindFreeSurfaceKey(), FIRST_SURFACE_KEY);
        EXPECT_EQ(Seam().liveSurfaces.size(), surfaces);
    }
    // A width of 2048 is accepted, one less than the refused 2049. Without an out pointer the
    // surface is reached through DEFAULT_SURFACE_KEY, which is also how it is destroyed.
    EXPECT_EQ(renderer().CreateSurface(PF_RGB32, 2048, 4, nullptr), S_OK);
    renderer().DestroySurface(DEFAULT_SURFACE_KEY);
}

// Whichever RGB format is requested, the surface reports PF_RGB32, so callers have to ask
// GetFormat rather than rely on what they passed. YUY2 requests keep their format.
TEST_F(Renderer, RgbRequestsTakeTheDesktopFormat)
{
    for (PixelFormat format : {PF_RGB24, PF_RGB555, PF_RGB565, PF_RGB32}) {
        const UINT key = Create(format, 40, 30);
        EXPECT_EQ(renderer().GetFormat(key), PF_RGB32) << format;
        EXPECT_TRUE(renderer().IsRGB(key));
        EXPECT_FALSE(renderer().IsYUY2(key));
        EXPECT_EQ(renderer().GetWidth(key), 40);
        EXPECT_EQ(renderer().GetHeight(key), 30);
    }
    const UINT yuy2 = Create(PF_YUY2, 20, 10);
    EXPECT_TRUE(renderer().IsYUY2(yuy2));
    EXPECT_FALSE(renderer().IsRGB(yuy2));
    EXPECT_FALSE(renderer().IsYV12(yuy2));
    EXPECT_TRUE(renderer().IsReady(yuy2));
    // An unknown key is answered with false or 0, not with an error code, so a size of 0 can mean
    // that there is no such surface.
    EXPECT_FALSE(renderer().IsReady(300));
    EXPECT_EQ(renderer().GetWidth(300), 0);
    EXPECT_EQ(renderer().GetHeight(300), 0);
}

TEST_F(Renderer, NewSurfacesAreBlack)
{
    // The odd width of 7 still takes four whole pixel pairs, so each row has 16 bytes to check.
    // Black in YUY2 is 16 for luma and 128 for chroma, and zeroed memory would not be black.
    const UINT yuy2 = Create(PF_YUY2, 7, 3);
    for (const std::vector<BYTE>& row : SurfaceRows(SurfaceOf(yuy2), 16)) {
        const std::vector<BYTE> black = {16, 128, 16, 128, 16, 128, 16, 128, 16, 128, 16, 128, 16, 128, 16, 128};
        EXPECT_EQ(row, black);
    }
    const UINT rgb = Create(PF_RGB32, 5, 3);
    for (const std::vector<BYTE>& row : SurfaceRows(SurfaceOf(rgb), 20))
        EXPECT_EQ(row, std::vector<BYTE>(20, 0));
    // The RGB copy that goes with a YUY2 surface is cleared as well. Its rows are checked over 7 *
    // 4 = 28 bytes, and in RGB black is plain zero.
    for (const std::vector<BYTE>& row : SurfaceRows(RgbCopyOf(yuy2), 28))
        EXPECT_EQ(row, std::vector<BYTE>(28, 0));
}

// A creation without an out pointer makes its surface the default one, and the calls that take a
// key by value accept DEFAULT_SURFACE_KEY for it.
TEST_F(Renderer, DefaultKeyFollowsCreationWithoutAnOutPointer)
{
    ASSERT_EQ(renderer().CreateSurface(PF_YUY2, 32, 16, nullptr), S_OK);
    // Keys are handed out lowest first, so with no gap below, the surface just made has the key
    // right before the first free one.
    const UINT key = renderer().FindFreeSurfaceKey() - 1;
    EXPECT_EQ(renderer().GetFormat(DEFAULT_SURFACE_KEY), PF_YUY2);
    EXPECT_EQ(renderer().GetWidth(DEFAULT_SURFACE_KEY), 32);
    EXPECT_EQ(renderer().DrawFrame(nullptr, nullptr, SCALE_1X1, 0, nullptr, DEFAULT_SURFACE_KEY), S_OK);
    EXPECT_EQ(renderer().Present(nullptr, nullptr, nullptr, DEFAULT_SURFACE_KEY), S_OK);

    // With a null pointer the resize works on the default surface. It keeps the format, releases
    // the old key and makes the new surface the default.
    EXPECT_EQ(renderer().ResizeSurface(64, 8, nullptr), S_OK);
    EXPECT_EQ(renderer().GetFormat(key), PF_NONE);
    EXPECT_EQ(renderer().GetFormat(DEFAULT_SURFACE_KEY), PF_YUY2);
    EXPECT_EQ(renderer().GetWidth(DEFAULT_SURFACE_KEY), 64);
    EXPECT_EQ(renderer().GetHeight(DEFAULT_SURFACE_KEY), 8);
    // Passed through the pointer, the same constant is looked up as an ordinary key and not found,
    // so the call fails and changes neither the variable nor the default surface.
    UINT byValue = DEFAULT_SURFACE_KEY;
    EXPECT_EQ(renderer().ResizeSurface(16, 16, &byValue), E_FAIL);
    EXPECT_EQ(byValue, static_cast<UINT>(DEFAULT_SURFACE_KEY));
    EXPECT_EQ(renderer().GetWidth(DEFAULT_SURFACE_KEY), 64);

    EXPECT_EQ(renderer().DestroySurface(DEFAULT_SURFACE_KEY), S_OK);
    EXPECT_EQ(renderer().GetFormat(DEFAULT_SURFACE_KEY), PF_NONE);
    EXPECT_EQ(renderer().Present(nullptr, nullptr, nullptr, DEFAULT_SURFACE_KEY), E_FAIL);
}

TEST_F(Renderer, RecreateSurfaceWritesTheNewKeyBack)
{
    UINT key = Create(PF_RGB32, 16, 16);
    const UINT old = key;
    EXPECT_EQ(renderer().RecreateSurface(PF_YUY2, 24, 12, &key), S_OK);
    // Keys go out lowest first, so a new key that differs from the old one shows that the new
    // surface is made before the old one is released.
    EXPECT_NE(key, old);
    EXPECT_EQ(renderer().GetFormat(old), PF_NONE);
    EXPECT_EQ(renderer().GetFormat(key), PF_YUY2);
    EXPECT_EQ(renderer().GetWidth(key), 24);

    // A resize takes only a size, and the format carries over from the surface that the key names.
    EXPECT_EQ(renderer().ResizeSurface(40, 20, &key), S_OK);
    EXPECT_EQ(renderer().GetFormat(key), PF_YUY2);
    EXPECT_EQ(renderer().GetHeight(key), 20);

    UINT unchanged = key;
    // The width of 4000 is over the limit. The failure comes before the old surface is given up,
    // so the key and its 40 pixel width remain usable.
    EXPECT_EQ(renderer().RecreateSurface(PF_YUY2, 4000, 12, &unchanged), E_FAIL);
    EXPECT_EQ(unchanged, key);
    EXPECT_EQ(renderer().GetWidth(key), 40);
    UINT unknown = 300;
    EXPECT_EQ(renderer().ResizeSurface(8, 8, &unknown), E_FAIL);
    renderer().DestroySurface(key);
}

TEST_F(Renderer, FixedResults)
{
    EXPECT_EQ(renderer().Reserved(1, 2, 3), E_FAIL);
    EXPECT_EQ(renderer().GetWindow(), Window());
    // The result is 1 and not an HRESULT success code, so comparing it with S_OK would fail.
    EXPECT_EQ(renderer().SetWindow(Window()), 1);
}

// Puts a recording kernel into one cell of the renderer's kernel table, chosen by filter, source
// format, destination format and scale mode. DrawFrame then leaves its arguments in g_kernelCall,
// where a test can read which cell was reached and with what size, pitch and direction.
class FrameWrite : public Renderer {
protected:
    void Install(ScaleFilter filter, PixelFormat src, PixelFormat dst, ScaleMode mode)
    {
        m_spy.reset(new ScopedRecordingKernel(renderer(), filter, src, dst, mode));
    }
    void TearDown() override
    {
        // The spy was built on the renderer, so it has to go before the base class takes the
        // renderer down.
        m_spy.reset();
        Renderer::TearDown();
    }

private:
    std::unique_ptr<ScopedRecordingKernel> m_spy;
};
TEST_F(FrameWrite, FlagsChooseTheCellAndTheDirection)
{
    const UINT key = Create(PF_RGB32, 64, 48);
    Install(FILTER_AVERAGE, PF_RGB32, PF_RGB32, SCALE_HALF);
    const BYTE frame[16] = {};
    // Flags 0x13 and the 0x12 further down lead to the same cell and differ in bit 0. With the bit
    // set the kernel gets a negative height, here -48, and without it a positive one.
    EXPECT_EQ(renderer().DrawFrame(nullptr, frame, SCALE_HALF, 0x13, nullptr, key), S_OK);
    ASSERT_EQ(g_kernelCall.calls, 1);
    EXPECT_EQ(g_kernelCall.src, frame);
    // The source pitch is passed as 0, so the kernel gets no row length for the source from its
    // caller.
    EXPECT_EQ(g_kernelCall.srcPitch, 0);
    EXPECT_EQ(g_kernelCall.width, 64);
    EXPECT_EQ(g_kernelCall.height, -48);
    EXPECT_GE(g_kernelCall.dstPitch, 64 * 4);
    // The recording kernel leaves 0x5a where its destination starts. That is the first byte of the
    // surface even with a negative height, so the pointer is not moved to the last row.
    EXPECT_EQ(SurfaceRows(SurfaceOf(key), 1)[0][0], 0x5a);

    // With a lock rectangle the kernel gets the rectangle's size, 40 - 8 = 32 by 20 - 4 = 16,
    // instead of the surface's.
    const RECT lockRect = {8, 4, 40, 20};
    EXPECT_EQ(renderer().DrawFrame(nullptr, frame, SCALE_HALF, 0x12, &lockRect, key), S_OK);
    ASSERT_EQ(g_kernelCall.calls, 2);
    EXPECT_EQ(g_kernelCall.width, 32);
    EXPECT_EQ(g_kernelCall.height, 16);
    // The destination now starts at the rectangle's corner: row 4, and byte 8 * 4 = 32 within that
    // row.
    EXPECT_EQ(SurfaceRows(SurfaceOf(key), 36)[4][32], 0x5a);
}

TEST_F(FrameWrite, Yuy2FramesGoOnlyIntoPackedFourccSurfaces)
{
    // `reported` is the FourCC that the seam gives out in place of the surface's own, and 0 stands
    // for no replacement.
    struct Case { const char* name; PixelFormat format; DWORD reported; bool written; };
    const Case cases[] = {
        {"YUY2", PF_YUY2, 0, true},
        {"UYVY", PF_UYVY, 0, true},
        {"YV12", PF_YV12, 0, false},
        {"IYUV", PF_YV12, MAKEFOURCC('I', 'Y', 'U', 'V'), false}, // the system makes no IYUV surface
    };
    Install(FILTER_DROP, PF_YUY2, PF_YUY2, SCALE_1X1);
    const BYTE frame[64 * 2 * 2] = {};
    for (const Case& c : cases) {
        for (int height : {1, 2}) {
            const UINT key = Create(c.format, 64, height);
            // Set after the surface has been created and reset right after the draw, so the
            // replaced FourCC affects this one DrawFrame call.
            Seam().offscreenFourCC = c.reported;
            // Cleared for each case, so the expected number of calls is 1 or 0 and not a running
            // total.
            g_kernelCall = KernelCall();
            EXPECT_EQ(renderer().DrawFrame(nullptr, frame, SCALE_1X1, DRAW_SOURCE_YUY2 << DRAW_SOURCE_SHIFT, nullptr,
                                           key),
                      c.written ? S_OK : E_FAIL)
                << c.name << " height " << height;
            Seam().offscreenFourCC = 0;
            ASSERT_EQ(g_kernelCall.calls, c.written ? 1 : 0) << c.name << " height " << height;
            if (c.written) {
                EXPECT_EQ(g_kernelCall.width, 64);
                EXPECT_EQ(g_kernelCall.height, height);
            }
        }
    }
    // A refused frame is an error of the caller and not a lost surface, so the refusals must not
    // start the recovery that tests the cooperative level.
    EXPECT_EQ(Seam().cooperativeTests, 0);
}

TEST_F(Renderer, Yuy2FrameIntoAPlanarSurfaceWritesNothing)
{
    // A YUY2 row of 64 pixels takes 128 bytes, while a row of the planar surface's luma takes 64.
    // Written as if it were packed, the frame would not fit.
    const std::vector<BYTE> frame(64 * 2 * 2, 0xa5);
    for (int height : {1, 2}) {
        const UINT key = Create(PF_YV12, 64, height);
        const std::vector<std::vector<BYTE>> before = SurfaceRows(SurfaceOf(key), 64);
        EXPECT_EQ(renderer().DrawFrame(nullptr, frame.data(), SCALE_1X1, DRAW_SOURCE_YUY2 << DRAW_SOURCE_SHIFT,
                                       nullptr, key),
                  E_FAIL)
            << height;
        EXPECT_EQ(SurfaceRows(SurfaceOf(key), 64), before) << height;
        // The comparison covers the first 64 bytes of each row; the heap check looks for damage
        // beyond the surface's memory.
        EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr)) << height;
    }
}

TEST_F(FrameWrite, OddLeftEdgesOnYuy2SurfacesAreRefused)
{
    const UINT key = Create(PF_YUY2, 16, 4);
    Install(FILTER_DROP, PF_YUY2, PF_YUY2, SCALE_1X1);
    const std::vector<BYTE> image(16 * 4 * 2, 255);
    const std::vector<BYTE> mask(16 * 4, 1);
    const std::vector<std::vector<BYTE>> black = SurfaceRows(SurfaceOf(key), 32);
    const DrawFlags yuy2 = DRAW_SOURCE_YUY2 << DRAW_SOURCE_SHIFT;
    // An odd left edge would start in the middle of a pixel pair. FillColor rounds such an edge
    // outwards, but these three calls carry image data laid out for the given rectangle and refuse
    // it instead.
    for (const RECT& odd : {RECT{3, 1, 9, 3}, RECT{1, 0, 16, 4}, RECT{5, 2, 6, 3}}) {
        EXPECT_EQ(renderer().DrawFrame(nullptr, image.data(), SCALE_1X1, yuy2, &odd, key), E_FAIL) << odd.left;
        EXPECT_EQ(renderer().BlendImage(nullptr, image.data(), &odd, 255, key), E_FAIL) << odd.left;
        EXPECT_EQ(renderer().BlendImageMasked(nullptr, image.data(), &odd, 255, mask.data(), key), E_FAIL) << odd.left;
    }
    EXPECT_EQ(g_kernelCall.calls, 0);
    EXPECT_EQ(SurfaceRows(SurfaceOf(key), 32), black);
    // As with other refused arguments, no recovery is attempted.
    EXPECT_EQ(Seam().cooperativeTests, 0);

    // The same surface and flags work once the left edge is even, so it was the edge that caused
    // the refusals. The kernel then gets a width of 8 - 2 = 6.
    const RECT even = {2, 1, 8, 3};
    EXPECT_EQ(renderer().DrawFrame(nullptr, image.data(), SCALE_1X1, yuy2, &even, key), S_OK);
    EXPECT_EQ(g_kernelCall.calls, 1);
    EXPECT_EQ(g_kernelCall.width, 6);
}

TEST_F(FrameWrite, FlagsThatNameNoCellAreRefused)
{
    const UINT key = Create(PF_RGB32, 16, 16);
    Install(FILTER_DROP, PF_RGB32, PF_RGB32, SCALE_1X1);
    const BYTE frame[16] = {};
    const DrawFlags rgb32 = DRAW_SOURCE_RGB32 << DRAW_SOURCE_SHIFT;
    struct Case { DrawFlags flags; int mode; };
    // The cases add 4 or 6 to the low bits of otherwise valid flags, leave the source field at 0,
    // set it to 6 or 7, or give a scale mode outside the table. Each has to be turned down before
    // it is used as an index.
    const Case cases[] = {{rgb32 | 4, SCALE_1X1}, {rgb32 | 6, SCALE_1X1}, {0, SCALE_1X1},
                          {6 << DRAW_SOURCE_SHIFT, SCALE_1X1}, {7 << DRAW_SOURCE_SHIFT, SCALE_1X1}, {rgb32, 9},
                          {rgb32, -3}};
    for (const Case& c : cases) {
        EXPECT_EQ(renderer().DrawFrame(nullptr, frame, static_cast<ScaleMode>(c.mode), c.flags, nullptr, key), E_FAIL)
            << std::hex << c.flags << " mode " << c.mode;
    }
    EXPECT_EQ(g_kernelCall.calls, 0);
    EXPECT_EQ(Seam().cooperativeTests, 0);
}

TEST_F(FrameWrite, NullSourceLocksWithoutWriting)
{
    const UINT key = Create(PF_RGB32, 16, 16);
    Install(FILTER_DROP, PF_RGB32, PF_RGB32, SCALE_1X1);
    // Flags of 0 are refused when there is a frame to read, but with a null source they don't
    // matter: the call succeeds and the surface stays black.
    EXPECT_EQ(renderer().DrawFrame(nullptr, nullptr, SCALE_1X1, 0, nullptr, key), S_OK);
    EXPECT_EQ(g_kernelCall.calls, 0);
    EXPECT_EQ(SurfaceRows(SurfaceOf(key), 4)[0], std::vector<BYTE>(4, 0));
}

TEST_F(FrameWrite, WindowOnNoMonitorTakesTheRecoveryPath)
{
    const UINT key = Create(PF_RGB32, 16, 16);
    Install(FILTER_DROP, PF_RGB32, PF_RGB32, SCALE_1X1);
    const RECT offScreen = {-900, -900, -800, -800};
    // The window lies wholly at negative coordinates, away from the monitors, so there is no place
    // for its frame to go.
    HWND away = TestWindow::At(1, offScreen);
    const BYTE frame[16 * 16 * 4] = {};
    // S_OK does not mean that pixels were written: the kernel is never called, and the draw goes
    // through one cooperative level test and at least two restores instead.
    EXPECT_EQ(renderer().DrawFrame(away, frame, SCALE_1X1, DRAW_SOURCE_RGB32 << DRAW_SOURCE_SHIFT, nullptr,
                                   key),
              S_OK);
    EXPECT_EQ(g_kernelCall.calls, 0);
    EXPECT_EQ(Seam().cooperativeTests, 1);
    EXPECT_GE(Seam().restores, 2);
}

TEST_F(FrameWrite, KeyThatNamesNoSurfaceIsRefusedWithoutRecovery)
{
    Install(FILTER_DROP, PF_YUY2, PF_YUY2, SCALE_1X1);
    const BYTE frame[16] = {};
    // Neither key was created here, so there is no surface that a recovery could bring back, and
    // the counts below have to stay 0.
    for (UINT key : {450u, 77u}) {
        EXPECT_EQ(renderer().DrawFrame(nullptr, frame, SCALE_1X1, DRAW_SOURCE_YUY2 << DRAW_SOURCE_SHIFT, nullptr, key),
                  E_FAIL)
            << key;
        // The null source, which succeeds on a live surface, fails here too, so the key is checked
        // before the source is considered.
        EXPECT_EQ(renderer().DrawFrame(nullptr, nullptr, SCALE_1X1, 0, nullptr, key), E_FAIL) << key;
    }
    EXPECT_EQ(g_kernelCall.calls, 0);
    EXPECT_EQ(Seam().cooperativeTests, 0);
    EXPECT_EQ(Seam().restores, 0);
}

TEST_F(Renderer, RecreateSurfaceLooksItsKeyValueUpAsGiven)
{
    ASSERT_EQ(renderer().CreateSurface(PF_YUY2, 32, 16, nullptr), S_OK);
    // ResizeSurface fails for this value passed by pointer, but RecreateSurface needs no old
    // surface to take a format from. It finds nothing to replace, makes a new surface and writes
    // its key back.
    UINT byValue = DEFAULT_SURFACE_KEY;
    EXPECT_EQ(renderer().RecreateSurface(PF_RGB32, 8, 4, &byValue), S_OK);
    EXPECT_NE(byValue, static_cast<UINT>(DEFAULT_SURFACE_KEY));
    EXPECT_EQ(renderer().GetFormat(byValue), PF_RGB32);
    // The default surface is neither replaced nor destroyed, and DEFAULT_SURFACE_KEY still leads
    // to the 32 pixel wide YUY2 surface rather than to the new one.
    EXPECT_EQ(renderer().GetFormat(DEFAULT_SURFACE_KEY), PF_YUY2);
    EXPECT_EQ(renderer().GetWidth(DEFAULT_SURFACE_KEY), 32);
    EXPECT_TRUE(renderer().IsReady(DEFAULT_SURFACE_KEY));
    renderer().DestroySurface(byValue);
    renderer().DestroySurface(DEFAULT_SURFACE_KEY);
}

TEST_F(Renderer, SurfaceDCsWithoutMemoryForTheListHoldNoContext)
{
    const UINT key = Create(PF_RGB32, 16, 16);
    CSurfaceDCList list;
    {
        // Allocations fail just inside this block, so the checks after it and the second
        // GetSurfaceDCs run with a working heap.
        ScopedFailingHeapAlloc noMemory;
        ASSERT_TRUE(noMemory.Installed());
        EXPECT_EQ(renderer().GetSurfaceDCs(nullptr, &list, key), E_FAIL);
    }
    EXPECT_TRUE(list.IsEmpty());
    DDSURFACEDESC2 desc = SurfaceDescription(0);
    // DirectDraw refuses to lock a surface while a device context on it is still out. The
    // successful lock therefore shows that the failed call gave back what it had taken, which the
    // empty list alone could not show.
    ASSERT_EQ(SurfaceOf(key)->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), S_OK);
    SurfaceOf(key)->Unlock(nullptr);
    // The same list and key work once memory is available, so the failed call left both usable.
    EXPECT_EQ(renderer().GetSurfaceDCs(nullptr, &list, key), S_OK);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(renderer().ReleaseSurfaceDCs(&list, key), S_OK);
}

} // namespace
