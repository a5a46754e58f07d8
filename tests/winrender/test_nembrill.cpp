// The version-1 renderer: lifecycle, surfaces that follow the window, the desktop format,
// frame writes checked against the locked surface, recovery, the display-settings walk.
#include "winrender/RendererFixture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Two monitors side by side that meet at x = 640 and end at y = 512, so a window placed lower than
// that is on neither.
const RECT kLeftHalf = {0, 0, 640, 512};
const RECT kRightHalf = {640, 0, 1280, 512};
const DrawFlags kYuy2Source = DRAW_SOURCE_YUY2 << DRAW_SOURCE_SHIFT;

DDSURFACEDESC2 DescriptionOf(IDirectDrawSurface7* surface)
{
    DDSURFACEDESC2 desc = SurfaceDescription(DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT);
    surface->GetSurfaceDesc(&desc);
    return desc;
}

// The slot of a virtual operation in its class's table (the ABI's member-pointer value).
template <typename Member>
int SlotOf(Member member)
{
    // For a virtual function the pointer holds its byte offset in the table plus one. With 4-byte
    // pointers a stored 21 means offset 20, which is slot 5.
    struct { uintptr_t offsetPlusOne; ptrdiff_t adjustment; } raw;
    static_assert(sizeof(member) == sizeof(raw), "a virtual member pointer of this ABI");
    std::memcpy(&raw, &member, sizeof(raw));
    return static_cast<int>((raw.offsetPlusOne - 1) / sizeof(void*));
}

// Callers reach these functions by position, so a virtual function added, removed or moved before
// the end shifts those after it and breaks code built against the old order. The converters take
// slots 0 to 5 and the list goes on from 6.
TEST(NembrillSlots, InTheOrderOfTheInterface)
{
    EXPECT_EQ(SlotOf(&INembrill::YUY2ToRGB32), 0);
    EXPECT_EQ(SlotOf(&INembrill::Convert), 5);
    const int slots[] = {
        SlotOf(&INembrill::Init), SlotOf(&INembrill::ReleaseAll), SlotOf(&INembrill::Reset),
        SlotOf(&INembrill::CreateSurface), SlotOf(&INembrill::ResizeSurface), SlotOf(&INembrill::RecreateSurface),
        SlotOf(&INembrill::DrawFrame), SlotOf(&INembrill::Present), SlotOf(&INembrill::PresentFast),
        SlotOf(&INembrill::GetSurfaceDC), SlotOf(&INembrill::ReleaseSurfaceDC), SlotOf(&INembrill::FillColor),
        SlotOf(&INembrill::DrawBorder), SlotOf(&INembrill::BlendImage), SlotOf(&INembrill::BlendImageMasked),
        SlotOf(&INembrill::RestoreSurfaces), SlotOf(&INembrill::IsReady), SlotOf(&INembrill::GetFormat),
        SlotOf(&INembrill::IsYV12), SlotOf(&INembrill::IsYUY2), SlotOf(&INembrill::IsRGB),
        SlotOf(&INembrill::GetWidth), SlotOf(&INembrill::GetHeight), SlotOf(&INembrill::GetWindow),
        SlotOf(&INembrill::ReleaseAllSurfaces), SlotOf(&INembrill::ResetAllSurfaces),
        SlotOf(&INembrill::CreateSurfaceAt), SlotOf(&INembrill::ResizeSurfaceAt),
        SlotOf(&INembrill::RecreateSurfaceAt), SlotOf(&INembrill::DrawFrameAt), SlotOf(&INembrill::BltSurface),
        SlotOf(&INembrill::GetSurfaceDCAt), SlotOf(&INembrill::ReleaseSurfaceDCAt),
        SlotOf(&INembrill::FillColorAt), SlotOf(&INembrill::DrawBorderAt), SlotOf(&INembrill::BlendImageAt),
        SlotOf(&INembrill::BlendImageMaskedAt), SlotOf(&INembrill::RestoreAllSurfaces),
        SlotOf(&INembrill::IsReadyAllSurfaces), SlotOf(&INembrill::GetMonitorRects),
        SlotOf(&CNembrill::EnumDevices), SlotOf(&CNembrill::OnError), SlotOf(&CNembrill::QueryVideoMemory),
        SlotOf(&CNembrill::ExtendDesktop), SlotOf(&CNembrill::CreatePrimarySurfaces),
        SlotOf(&CNembrill::IsRectOnMonitor),
    };
    for (int i = 0; i < static_cast<int>(sizeof(slots) / sizeof(slots[0])); ++i)
        EXPECT_EQ(slots[i], 6 + i) << i;
}

// A renderer without devices has to refuse work by its return value instead of touching a missing
// surface. Releasing is allowed and reports 0.
TEST_F(Renderer1, NothingWorksBeforeInit)
{
    const BYTE frame[16] = {};
    EXPECT_FALSE(renderer().DrawFrame(frame, SCALE_1X1, kYuy2Source, 4, 2));
    EXPECT_FALSE(renderer().DrawFrameAt(1, frame, SCALE_1X1, kYuy2Source, 4, 2));
    EXPECT_FALSE(renderer().CreateSurface(PF_YUY2));
    EXPECT_FALSE(renderer().Present(nullptr, nullptr));
    EXPECT_FALSE(renderer().IsReady());
    EXPECT_FALSE(renderer().QueryVideoMemory());
    EXPECT_EQ(renderer().GetFormat(), PF_YUY2); // kept for the next Init's Reset
    EXPECT_EQ(renderer().ReleaseAll(), 0);
}

TEST_F(Renderer1, Yuy2SurfaceKeepsItsFormatAndStartsBlack)
{
    ASSERT_TRUE(Start(7, 3));
    ASSERT_TRUE(renderer().CreateSurface(PF_YUY2));
    EXPECT_EQ(renderer().GetFormat(), PF_YUY2);
    EXPECT_TRUE(renderer().IsYUY2());
    EXPECT_FALSE(renderer().IsRGB());
    EXPECT_TRUE(renderer().IsReady());
    EXPECT_EQ(DescriptionOf(Newest()).ddpfPixelFormat.dwFourCC, static_cast<DWORD>(MAKEFOURCC('Y', 'U', 'Y', '2')));
    // The width is odd on purpose. Seven pixels need four YUY2 pairs, which are 16 bytes, so the
    // eighth pixel must be black too, while GetWidth still reports 7.
    for (const std::vector<BYTE>& row : SurfaceRows(Newest(), 16)) {
        const std::vector<BYTE> black = {16, 128, 16, 128, 16, 128, 16, 128, 16, 128, 16, 128, 16, 128, 16, 128};
        EXPECT_EQ(row, black);
    }
    EXPECT_EQ(renderer().GetWidth(), 7);
    EXPECT_EQ(renderer().GetHeight(), 3);
    EXPECT_EQ(renderer().GetWindow(), Window());
}

TEST_F(Renderer1, RgbRequestsTakeTheDepthOfTheWindowsDesktop)
{
    struct Case { DWORD bits; PixelFormat requested; DWORD createdBits; };
    // The depth of the surface comes from the desktop and not from the request: RGB555 on a 24-bit
    // desktop makes a 24-bit surface. A desktop of 8 bits gives 32.
    const Case cases[] = {
        {24, PF_RGB555, 24}, {16, PF_RGB32, 16}, {8, PF_RGB24, 32}, {32, PF_RGB565, 32},
    };
    for (const Case& c : cases) {
        Seam().desktopBits = c.bits;
        ASSERT_TRUE(Start(16, 8)) << c.bits;
        ASSERT_TRUE(renderer().CreateSurface(c.requested)) << c.bits;
        // GetFormat reports what was asked for, even where the surface was made with another
        // depth.
        EXPECT_EQ(renderer().GetFormat(), c.requested);
        EXPECT_TRUE(renderer().IsRGB());
        const DDPIXELFORMAT format = DescriptionOf(Newest()).ddpfPixelFormat;
        EXPECT_EQ(format.dwFlags, static_cast<DWORD>(DDPF_RGB)) << c.bits;
        EXPECT_EQ(format.dwRGBBitCount, c.createdBits) << c.bits;
        renderer().ReleaseAll();
    }
    Seam().desktopBits = 0;
}

TEST_F(Renderer1, RefusedSizesIndexesAndFormats)
{
    // A width of 2049 is refused before any surface is made, the primary included.
    EXPECT_FALSE(Start(2049, 16));
    EXPECT_TRUE(Seam().liveSurfaces.empty());
    ASSERT_TRUE(Start(16, 8));
    EXPECT_FALSE(renderer().CreateSurface(static_cast<PixelFormat>(PF_NONE)));
    EXPECT_FALSE(renderer().CreateSurface(static_cast<PixelFormat>(-1)));
    // A refused format is not taken over: the renderer reports RGB32, neither of the two values
    // just passed.
    EXPECT_EQ(renderer().GetFormat(), PF_RGB32);
    // Surface indexes run from 0 to 2, so 3 and -1 are the nearest values outside.
    EXPECT_FALSE(renderer().CreateSurfaceAt(3, PF_RGB32, 8, 8));
    EXPECT_FALSE(renderer().CreateSurfaceAt(-1, PF_RGB32, 8, 8));
    EXPECT_FALSE(renderer().CreateSurfaceAt(1, PF_RGB32, 2049, 8));
    EXPECT_FALSE(renderer().RecreateSurfaceAt(3, PF_RGB32, 8, 8));
    EXPECT_FALSE(renderer().ResizeSurfaceAt(7, 8, 8));
    EXPECT_EQ(renderer().GetSurfaceDCAt(3), nullptr);
    // Returns nothing to check; the point is that a bad index is ignored without a fault.
    renderer().ReleaseSurfaceDCAt(-4);
    const RECT rect = {0, 0, 4, 4};
    EXPECT_FALSE(renderer().FillColorAt(3, 1, 2, 3, rect));
    EXPECT_FALSE(renderer().DrawBorderAt(-1, rect, 1, 0));
    const BYTE frame[16 * 8 * 4] = {};
    EXPECT_FALSE(renderer().DrawFrameAt(3, frame, SCALE_1X1, kYuy2Source, 0, 0));
    // Surface 0 exists from here on, so it is not the reason for the BltSurface refusals below. As
    // a target, -1 means the screen, but -2 means nothing.
    ASSERT_TRUE(renderer().CreateSurfaceAt(0, PF_RGB32, 0, 0));
    EXPECT_FALSE(renderer().BltSurface(0, nullptr, -2, nullptr));
    EXPECT_FALSE(renderer().BltSurface(3, nullptr, 0, nullptr));
    EXPECT_FALSE(renderer().BlendImageAt(0, frame, 0, 0, 2, 2, 9));
    EXPECT_FALSE(renderer().BlendImageMaskedAt(0, frame, 0, 0, 2, 2, 9, frame));
}

TEST_F(Renderer1, FlagsChooseTheCellTheSourceAndTheDirection)
{
    ASSERT_TRUE(Start(64, 48));
    ASSERT_TRUE(renderer().CreateSurface(PF_RGB32));
    // Sixteen bytes are enough for any frame size here, because the recording kernel never reads
    // its source.
    const BYTE frame[16] = {};
    {
        ScopedRecordingKernel spy(renderer(), FILTER_AVERAGE, PF_RGB32, PF_RGB32, SCALE_HALF);
        EXPECT_TRUE(renderer().DrawFrame(frame, SCALE_HALF, 0x13, 32, 16));
        ASSERT_EQ(g_kernelCall.calls, 1);
        EXPECT_EQ(g_kernelCall.src, frame);
        EXPECT_EQ(g_kernelCall.srcPitch, 0);
        EXPECT_EQ(g_kernelCall.width, 32);
        // A bottom-up frame reaches the kernel as a negative height. Without bit 0, as in 0x12
        // below, the height stays positive.
        EXPECT_EQ(g_kernelCall.height, -16);
        EXPECT_TRUE(renderer().DrawFrame(frame, SCALE_HALF, 0x12, 0, 0)); // the stored size
        EXPECT_EQ(g_kernelCall.width, 64);
        EXPECT_EQ(g_kernelCall.height, 48);
    }
    {
        // Source codes 0, 6 and 7 stand for the requested format.
        ScopedRecordingKernel spy(renderer(), FILTER_DROP, PF_RGB32, PF_RGB32, SCALE_1X1);
        for (DrawFlags flags : {0ul, 6ul << DRAW_SOURCE_SHIFT, 7ul << DRAW_SOURCE_SHIFT})
            EXPECT_TRUE(renderer().DrawFrame(frame, SCALE_1X1, flags, 8, 8)) << flags;
        EXPECT_EQ(g_kernelCall.calls, 3);
        // A null frame succeeds without calling a kernel. Other tests use this to run the device
        // steps of a draw without writing pixels.
        EXPECT_TRUE(renderer().DrawFrame(nullptr, SCALE_1X1, 0, 8, 8));
        EXPECT_EQ(g_kernelCall.calls, 3);
        for (DrawFlags flags : {kYuy2Source | 4, kYuy2Source | 6})
            EXPECT_FALSE(renderer().DrawFrame(frame, SCALE_1X1, flags, 8, 8)) << flags;
        EXPECT_FALSE(renderer().DrawFrame(frame, static_cast<ScaleMode>(9), 0, 8, 8));
        EXPECT_FALSE(renderer().DrawFrame(frame, static_cast<ScaleMode>(-1), 0, 8, 8));
        EXPECT_EQ(g_kernelCall.calls, 3);
        // Refused arguments must not be taken for a lost device: no cooperative-level test means
        // that recovery was never started.
        EXPECT_EQ(Seam().cooperativeTests, 0);
    }
}

// The kernel writes straight into locked memory, so a frame larger than the surface has to be
// refused before the kernel is called.
TEST_F(Renderer1, FramesAreWrittenOnlyWhereTheLockedSurfaceHoldsThem)
{
    ASSERT_TRUE(Start(32, 16));
    ASSERT_TRUE(renderer().CreateSurface(PF_RGB32));
    ScopedRecordingKernel spy(renderer(), FILTER_DROP, PF_YUY2, PF_RGB32, SCALE_1X1);
    const std::vector<BYTE> frame(64 * 48 * 2);
    // One pixel too wide, then one row too high. The sign of the height only gives the direction,
    // so -17 counts as 17 rows. A negative width has no meaning and is refused.
    EXPECT_FALSE(renderer().DrawFrame(frame.data(), SCALE_1X1, kYuy2Source, 33, 16));
    EXPECT_FALSE(renderer().DrawFrame(frame.data(), SCALE_1X1, kYuy2Source, 32, -17));
    EXPECT_FALSE(renderer().DrawFrame(frame.data(), SCALE_1X1, kYuy2Source, -32, 16));
    // A larger indexed surface moves the stored size past surface 0's.
    ASSERT_TRUE(renderer().RecreateSurfaceAt(1, PF_RGB32, 64, 48));
    // Zero sizes take the stored 64 by 48, which no longer fits surface 0 with its 32 by 16
    // pixels.
    EXPECT_FALSE(renderer().DrawFrame(frame.data(), SCALE_1X1, kYuy2Source, 0, 0));
    EXPECT_EQ(g_kernelCall.calls, 0);
    EXPECT_EQ(Seam().cooperativeTests, 0);
    EXPECT_TRUE(renderer().DrawFrame(frame.data(), SCALE_1X1, kYuy2Source, 32, -16));
    EXPECT_EQ(g_kernelCall.height, -16);
    // The same zero sizes are accepted at index 1, whose surface does have the stored size.
    EXPECT_TRUE(renderer().DrawFrameAt(1, frame.data(), SCALE_1X1, kYuy2Source, 0, 0));
    EXPECT_EQ(g_kernelCall.width, 64);
}

// After an RGB32 surface is made at index 1, surface 0 still holds YUY2 at 2 bytes a pixel.
// Sixteen pixels written as RGB32 would take 64 bytes where the YUY2 pixels of a row take 32, so
// drawing and blending on surface 0 must be refused.
TEST_F(Renderer1, AnotherFormatAtAnotherIndexLeavesSurfaceZeroUnwritten)
{
    ASSERT_TRUE(Start(16, 8));
    ASSERT_TRUE(renderer().CreateSurface(PF_YUY2));
    IDirectDrawSurface7* yuy2 = Newest();
    ASSERT_TRUE(renderer().CreateSurfaceAt(1, PF_RGB32, 0, 0));
    const std::vector<std::vector<BYTE>> black = SurfaceRows(yuy2, 32);
    const std::vector<BYTE> frame(16 * 8 * 2, 0xa5);
    EXPECT_FALSE(renderer().DrawFrame(frame.data(), SCALE_1X1, kYuy2Source, 16, 8));
    const std::vector<BYTE> image(16 * 8 * 3, 0xff);
    EXPECT_FALSE(renderer().BlendImage(image.data(), 0, 0, 16, 8, 255));
    EXPECT_EQ(SurfaceRows(yuy2, 32), black);
    // Comparing rows cannot show a write past the end of the surface; damage to the process heap
    // may.
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
    // The frame itself was fine: the surface at index 1 takes it.
    EXPECT_TRUE(renderer().DrawFrameAt(1, frame.data(), SCALE_1X1, kYuy2Source, 16, 8));
}

TEST_F(Renderer1, SurfacesFollowTheWindowAcrossMonitors)
{
    Seam().monitors = {kLeftHalf, kRightHalf};
    HWND window = TestWindow::At(3, {100, 100, 200, 200});
    ASSERT_TRUE(Start(16, 16, window));
    ASSERT_TRUE(renderer().CreateSurface(PF_RGB32));
    ASSERT_EQ(Seam().liveSurfaces.size(), 3u); // two primaries, one surface on the left device
    IDirectDrawSurface7* leftPrimary = Seam().liveSurfaces[0];
    IDirectDrawSurface7* rightPrimary = Seam().liveSurfaces[1];
    // The window lies at x 100 to 200, inside the left half, so the frame must go to the left
    // primary.
    EXPECT_TRUE(renderer().Present(nullptr, nullptr));
    EXPECT_EQ(Seam().blts.back().target, leftPrimary);

    TestWindow::At(3, {800, 100, 900, 200});
    // A draw is what notices that the window has moved. The count stays at three because the
    // surface on the left device is released when one is made on the right.
    EXPECT_TRUE(renderer().DrawFrame(nullptr, SCALE_1X1, 0, 0, 0));
    ASSERT_EQ(Seam().liveSurfaces.size(), 3u);
    EXPECT_TRUE(renderer().IsReady());
    Seam().blts.clear();
    EXPECT_TRUE(renderer().Present(nullptr, nullptr));
    ASSERT_EQ(Seam().blts.size(), 1u);
    EXPECT_EQ(Seam().blts.back().target, rightPrimary);

    TestWindow::At(3, {100, 700, 200, 800}); // below both monitors
    // With no monitor under the window the draw fails and the surface is released, which leaves
    // just the two primaries.
    EXPECT_FALSE(renderer().DrawFrame(nullptr, SCALE_1X1, 0, 0, 0));
    EXPECT_EQ(Seam().liveSurfaces.size(), 2u);
    EXPECT_FALSE(renderer().IsReady());

    TestWindow::At(3, {100, 100, 200, 200});
    // The next draw after the window returns makes the surface again, without a new Init or
    // CreateSurface.
    EXPECT_TRUE(renderer().DrawFrame(nullptr, SCALE_1X1, 0, 0, 0));
    EXPECT_EQ(Seam().liveSurfaces.size(), 3u);
    EXPECT_TRUE(renderer().IsReady());
}

TEST_F(Renderer1, IndexedSurfacesTakeTheInitSizeAndAreRemadeByResetAllSurfaces)
{
    ASSERT_TRUE(Start(24, 12));
    // A width and height of 0 stand for the size given to Init, here 24 by 12.
    ASSERT_TRUE(renderer().CreateSurfaceAt(1, PF_RGB32, 0, 0));
    DDSURFACEDESC2 desc = DescriptionOf(Newest());
    EXPECT_EQ(desc.dwWidth, 24u);
    EXPECT_EQ(desc.dwHeight, 12u);
    EXPECT_TRUE(renderer().IsReadyAllSurfaces());
    EXPECT_FALSE(renderer().IsReady()); // no surface 0

    ASSERT_TRUE(renderer().ResetAllSurfaces());
    // One primary and the surface at index 1, remade at its old size. No surface 0 appears, since
    // none was there before.
    ASSERT_EQ(Seam().liveSurfaces.size(), 2u);
    desc = DescriptionOf(Newest());
    EXPECT_EQ(desc.dwWidth, 24u);
    EXPECT_EQ(desc.dwHeight, 12u);
    EXPECT_TRUE(renderer().IsReadyAllSurfaces());
}

TEST_F(Renderer1, MonitorRectsReleaseTheObjectsAndListTheMonitors)
{
    Seam().monitors = {kLeftHalf, kRightHalf};
    ASSERT_TRUE(Start(16, 16));
    ASSERT_TRUE(renderer().CreateSurface(PF_RGB32));
    MONITOR_RECT* list = nullptr;
    // Refused arguments must leave the renderer as it was, so readiness is checked after each
    // refusal.
    EXPECT_FALSE(renderer().GetMonitorRects(1, 0, &list));
    EXPECT_EQ(list, nullptr);
    EXPECT_TRUE(renderer().IsReady());
    EXPECT_FALSE(renderer().GetMonitorRects(0, 0, nullptr));
    EXPECT_TRUE(renderer().IsReady());

    // A successful query gives up every DirectDraw object and surface, so the renderer needs a new
    // Init before it can draw.
    ASSERT_TRUE(renderer().GetMonitorRects(0, 0, &list));
    ASSERT_EQ(CountMonitorRects(list), 2);
    EXPECT_TRUE(EqualRect(&list->rcMonitor, &kLeftHalf));
    EXPECT_TRUE(EqualRect(&list->pNext->rcMonitor, &kRightHalf));
    EXPECT_EQ(Seam().liveDirectDraws, 0);
    EXPECT_TRUE(Seam().liveSurfaces.empty());
    EXPECT_FALSE(renderer().IsReady());
    ASSERT_TRUE(Start(16, 16));
    EXPECT_TRUE(renderer().CreateSurface(PF_RGB32));
}

TEST_F(Renderer1, PresentAndBltToTheScreenUseTheClientRectangle)
{
    ASSERT_TRUE(Start(32, 24));
    ASSERT_TRUE(renderer().CreateSurface(PF_RGB32));
    // The list runs from oldest to newest, and Init makes the primary surface before any other.
    IDirectDrawSurface7* primary = Seam().liveSurfaces[0];
    POINT origin = {0, 0};
    ClientToScreen(Window(), &origin);
    RECT client;
    GetClientRect(Window(), &client);
    // Blts to the primary use screen coordinates, so the client rectangle is moved by the position
    // of its corner. For a corner at (200,150), the part {2,3,20,15} used below becomes
    // {202,153,220,165}.
    OffsetRect(&client, origin.x, origin.y);

    EXPECT_TRUE(renderer().Present(nullptr, nullptr));
    EXPECT_TRUE(renderer().BltSurface(0, nullptr, -1, nullptr));
    const RECT part = {2, 3, 20, 15};
    RECT partOnScreen = part;
    OffsetRect(&partOnScreen, origin.x, origin.y);
    EXPECT_TRUE(renderer().BltSurface(0, nullptr, -1, &part));
    EXPECT_TRUE(renderer().Present(nullptr, &part));
    const std::vector<BltCall>& blts = Seam().blts;
    ASSERT_EQ(blts.size(), 4u);
    // Without a destination both calls fill the client area, and with one both move it by the same
    // origin. The source stays NULL, which means the whole surface.
    const RECT expected[] = {client, client, partOnScreen, partOnScreen};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(blts[i].target, primary) << i;
        ASSERT_TRUE(blts[i].hasDst) << i;
        EXPECT_TRUE(EqualRect(&blts[i].dst, &expected[i])) << i;
        EXPECT_FALSE(blts[i].hasSrc) << i;
    }
    // A clipped primary refuses BltFast.
    EXPECT_FALSE(renderer().PresentFast(0, 0));
}

TEST_F(Renderer1, FaultInsideABltBetweenSurfacesCountsAsNotBlitted)
{
    ASSERT_TRUE(Start(8, 4));
    ASSERT_TRUE(renderer().CreateSurfaceAt(0, PF_RGB32, 0, 0));
    ASSERT_TRUE(renderer().CreateSurfaceAt(2, PF_RGB32, 0, 0));
    // Raises one access violation inside the next Blt. The call has to return FALSE instead of
    // ending the program, and the counter at zero proves that the fault did happen.
    Seam().faultingBlts = 1;
    EXPECT_FALSE(renderer().BltSurface(0, nullptr, 2, nullptr));
    EXPECT_EQ(Seam().faultingBlts, 0);
    // The renderer and both surfaces stay usable after the fault.
    EXPECT_TRUE(renderer().BltSurface(0, nullptr, 2, nullptr));
}

TEST_F(Renderer1, BltBetweenIndexedSurfaces)
{
    ASSERT_TRUE(Start(8, 4));
    ASSERT_TRUE(renderer().CreateSurfaceAt(0, PF_RGB32, 0, 0));
    IDirectDrawSurface7* first = Newest();
    ASSERT_TRUE(renderer().CreateSurfaceAt(2, PF_RGB32, 0, 0));
    IDirectDrawSurface7* third = Newest();
    FillSurfaceBytes(first, 0x3c);
    EXPECT_TRUE(renderer().BltSurface(0, nullptr, 2, nullptr));
    // Row 3 is the last of the four, so the copy reached the bottom of the surface.
    EXPECT_EQ(SurfaceRows(third, 32)[3], std::vector<BYTE>(32, 0x3c));
    // Index 1 is in range but has no surface, which makes it a refused source.
    EXPECT_FALSE(renderer().BltSurface(1, nullptr, 2, nullptr));
}

TEST_F(Renderer1, SurfacesAreReleasedWithTheirDeviceContextFirst)
{
    ASSERT_TRUE(Start(16, 8));
    ASSERT_TRUE(renderer().CreateSurface(PF_RGB32));
    IDirectDrawSurface7* surface = Newest();
    HDC dc = renderer().GetSurfaceDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(renderer().GetSurfaceDC(), nullptr); // a second one is refused, the first stays held
    const RECT rect = {1, 1, 7, 7};
    // The border is refused while the caller holds the surface's device context.
    EXPECT_FALSE(renderer().DrawBorder(rect, 2, RGB(255, 0, 0)));
    renderer().ReleaseSurfaceDC();
    DDSURFACEDESC2 locked = SurfaceDescription(0);
    // DirectDraw refuses a lock while a device context is out, so this success shows that the
    // context was given back.
    ASSERT_EQ(surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), S_OK);
    surface->Unlock(nullptr);

    // From here on each call that replaces a surface is made with its device context still out.
    // The renderer must give the context back before it releases the surface; the seam counts each
    // surface destroyed without that, and the total is checked at the end.
    ASSERT_NE(renderer().GetSurfaceDC(), nullptr);
    EXPECT_TRUE(renderer().CreateSurface(PF_RGB32));
    ASSERT_NE(renderer().GetSurfaceDC(), nullptr);
    EXPECT_TRUE(renderer().ResizeSurface(20, 10));
    ASSERT_TRUE(renderer().CreateSurfaceAt(2, PF_RGB32, 0, 0));
    ASSERT_NE(renderer().GetSurfaceDCAt(2), nullptr);
    EXPECT_TRUE(renderer().RecreateSurfaceAt(2, PF_RGB32, 12, 6));
    ASSERT_NE(renderer().GetSurfaceDCAt(2), nullptr);
    // Two contexts are held at once, at index 2 and on surface 0, so ReleaseAll has to look at
    // each surface and not just one.
    ASSERT_NE(renderer().GetSurfaceDC(), nullptr);
    renderer().ReleaseAll();
    EXPECT_EQ(Seam().releasedHoldingDC, 0);
}

TEST_F(Renderer1, LostLockRestoresAndAChangedModeResets)
{
    ASSERT_TRUE(Start(16, 8));
    ASSERT_TRUE(renderer().CreateSurface(PF_RGB32));
    Seam().failLocks = 1;
    // The frame that meets the lost surface is given up: the draw restores the surfaces for the
    // next one but returns FALSE. Nothing reaches the error hook.
    EXPECT_FALSE(renderer().DrawFrame(nullptr, SCALE_1X1, 0, 0, 0));
    EXPECT_EQ(Seam().cooperativeTests, 1);
    EXPECT_EQ(Seam().restores, 2); // primary, surface 0
    EXPECT_TRUE(renderer().errors.empty());

    // The seam adds one entry for each DirectDraw object made, so growth by one shows that the
    // device was built anew and not just restored.
    const size_t objects = Seam().cooperativeLevels.size();
    Seam().failLocks = 1;
    Seam().wrongModeTests = 1;
    EXPECT_FALSE(renderer().DrawFrame(nullptr, SCALE_1X1, 0, 0, 0));
    EXPECT_EQ(Seam().cooperativeLevels.size(), objects + 1);
    EXPECT_TRUE(renderer().IsReady());
    EXPECT_EQ(renderer().GetFormat(), PF_RGB32);

    Seam().failBlts = 1;
    // Present returns TRUE although its first Blt fails, unlike a draw after a failed lock. The
    // two restores bring the count to 4.
    EXPECT_TRUE(renderer().Present(nullptr, nullptr));
    EXPECT_EQ(Seam().restores, 4);

    ASSERT_TRUE(renderer().CreateSurfaceAt(1, PF_RGB32, 0, 0));
    Seam().failLocks = 1;
    // Only the primary and the surface drawn on are restored. Surface 0 also exists by now, and
    // restoring it too would give 7.
    EXPECT_FALSE(renderer().DrawFrameAt(1, nullptr, SCALE_1X1, 0, 0, 0));
    EXPECT_EQ(Seam().restores, 6); // primary, surface 1
}

TEST_F(Renderer1, FailuresReachTheErrorHookAndReleaseEverything)
{
    ASSERT_TRUE(Start(16, 8));
    Seam().failSurfaceCreations = 1;
    // A failed creation hands its error code to the hook and then releases the DirectDraw objects
    // as well, so a new Start is needed below.
    EXPECT_FALSE(renderer().CreateSurface(PF_RGB32));
    EXPECT_EQ(renderer().errors, std::vector<HRESULT>{DDERR_OUTOFVIDEOMEMORY});
    EXPECT_EQ(Seam().liveDirectDraws, 0);
    EXPECT_FALSE(renderer().IsReady());

    ASSERT_TRUE(Start(16, 8));
    ASSERT_TRUE(renderer().CreateSurface(PF_RGB32));
    // The same failure at another index, this time with surface 0 already made: it goes too, along
    // with the primary.
    Seam().failSurfaceCreations = 1;
    EXPECT_FALSE(renderer().CreateSurfaceAt(1, PF_RGB32, 0, 0));
    EXPECT_EQ(renderer().errors.size(), 2u);
    EXPECT_TRUE(Seam().liveSurfaces.empty()); // surfaces and objects released, records kept
    EXPECT_EQ(Seam().liveDirectDraws, 0);
    EXPECT_TRUE(renderer().DrawFrame(nullptr, SCALE_1X1, 0, 0, 0)); // the repair resets the devices
    EXPECT_TRUE(renderer().IsReady());

    Seam().failSurfaceCreations = 1;
    // The first surface Init makes is the primary, so the injected failure makes Init itself fail.
    EXPECT_FALSE(Start(16, 8)); // the primary surface
    EXPECT_EQ(renderer().errors.back(), DDERR_OUTOFVIDEOMEMORY);
}

TEST_F(Renderer1, SurfaceThatDoesNotLockIsStillMade)
{
    ASSERT_TRUE(Start(16, 8));
    // The lock that fails is the one used to clear the new surface to black. Clearing is optional:
    // the counter shows that the lock was tried, and the creation still succeeds.
    Seam().failLocks = 1;
    EXPECT_TRUE(renderer().CreateSurface(PF_YUY2));
    EXPECT_EQ(Seam().failLocks, 0);
    EXPECT_TRUE(renderer().IsReady());
}

TEST_F(Renderer1, EnumerationWithoutMemoryFailsInit)
{
    Seam().monitors = {kLeftHalf, kRightHalf};
    // Lets one allocation through and fails the next, so that the enumeration breaks off partway
    // with a record already made.
    AfxFailAllocationAfter(1);
    EXPECT_FALSE(Start(16, 8));
    AfxFailAllocationAfter(-1);
    EXPECT_EQ(Seam().liveDirectDraws, 0);
    // The failed attempt left nothing that stands in the way of a second Init once memory is
    // available.
    EXPECT_TRUE(Start(16, 8));
}

TEST_F(Renderer1, VideoMemoryUsedIsTotalLessFree)
{
    ASSERT_TRUE(Start(16, 8));
    ASSERT_TRUE(renderer().QueryVideoMemory());
    EXPECT_GT(renderer().TotalVideoMemory(), 0u);
    // Compares the stored figures of a single query, because free memory may change between two.
    EXPECT_EQ(renderer().UsedVideoMemory(), renderer().TotalVideoMemory() - renderer().FreeVideoMemory());
}

class ExtendDesktop : public Renderer1 {
protected:
    void SetUp() override
    {
        // Has to come first: the base SetUp replaces the whole seam state and would wipe the
        // settings below.
        Renderer1::SetUp();
        // Fixes the screen width, so the expected position does not depend on the machine the test
        // runs on.
        Seam().horzRes = 1280;
        // Two secondary displays, so that the test can tell moving the first from moving them all.
        Seam().displayDevices = {{"\\\\.\\DISPLAY1", DISPLAY_DEVICE_PRIMARY_DEVICE, {0, 0}},
                                 {"\\\\.\\DISPLAY2", 0, {0, 0}},
                                 {"\\\\.\\DISPLAY3", 0, {0, 0}}};
    }
};

TEST_F(ExtendDesktop, MovesTheFirstSecondaryRightOfTheScreen)
{
    EXPECT_TRUE(renderer().ExtendDesktop());
    const std::vector<SettingsChange>& changes = Seam().settingsChanges;
    // The change takes two calls. The first names the display and stores its position in the
    // registry without applying it; the second has no device, mode or flags and applies what is
    // stored. DISPLAY3 gets no call.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].device, "\\\\.\\DISPLAY2");
    ASSERT_TRUE(changes[0].hasMode);
    // The new left edge is the horizontal resolution, 1280, so the second desktop starts where the
    // first ends.
    EXPECT_EQ(changes[0].position.x, 1280);
    EXPECT_EQ(changes[0].position.y, 0);
    EXPECT_EQ(changes[0].fields, static_cast<DWORD>(DM_POSITION));
    EXPECT_EQ(changes[0].flags, static_cast<DWORD>(CDS_UPDATEREGISTRY | CDS_NORESET));
    EXPECT_EQ(changes[1].device, "");
    EXPECT_FALSE(changes[1].hasMode);
    EXPECT_EQ(changes[1].flags, 0u);
}

TEST_F(ExtendDesktop, NoSecondaryChangesNothing)
{
    // Keeps only the primary display. Having nothing to move counts as success, and not even the
    // applying call is made.
    Seam().displayDevices.resize(1);
    EXPECT_TRUE(renderer().ExtendDesktop());
    EXPECT_TRUE(Seam().settingsChanges.empty());
}

TEST_F(ExtendDesktop, FailuresGiveFalse)
{
    // The current settings are read before anything is written, so a failed read leaves no change
    // call behind.
    Seam().failRegistryRead = true;
    EXPECT_FALSE(renderer().ExtendDesktop());
    EXPECT_TRUE(Seam().settingsChanges.empty());
    Seam().failRegistryRead = false;
    // Fails first the call that stores the position, then the one that applies it. Each result is
    // set back afterwards, so one failure is tested at a time.
    for (LONG* result : {&Seam().changeResult, &Seam().applyResult}) {
        *result = DISP_CHANGE_FAILED;
        EXPECT_FALSE(renderer().ExtendDesktop());
        *result = DISP_CHANGE_SUCCESSFUL;
    }
    // Succeeds with the same displays, which shows that the refusals above came from the injected
    // failures.
    EXPECT_TRUE(renderer().ExtendDesktop());
}

} // namespace
