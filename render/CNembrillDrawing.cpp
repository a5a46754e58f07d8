// The drawing operations of the version-1 renderer: device contexts, fill, border and blends
// on the surfaces of every device under the window.
#include "render/CNembrill.h"

#include <cstdlib>

#include "render/PixelFormatTable.h"

namespace {

// The pixel pairs of a YUY2 rectangle: x0 is left rounded down to even, x1 is right less
// the odd part of left, rounded down to even.
struct PAIR_SPAN {
    int x0;
    int x1;
};

// For left 5 and right 10 this gives 4 and (10 - 1) / 2 * 2 = 8, so two pairs. Division rounds
// toward zero, so the rounding is downwards only for coordinates that are not negative, which
// SurfaceHolding ensures for a rectangle that is not empty.
PAIR_SPAN PairSpanOf(const RECT& rect)
{
    return {rect.left / 2 * 2, (rect.right - rect.left % 2) / 2 * 2};
}

// Coordinates count from the surface's own origin, so the surface must have been locked whole.
// Rows are lPitch bytes apart, which can be more than the width needs, and the cast keeps the
// product in pointer width.
BYTE* PixelAt(const DDSURFACEDESC2& locked, int x, int y, int bytesPerPixel)
{
    return static_cast<BYTE*>(locked.lpSurface) + static_cast<ptrdiff_t>(locked.lPitch) * y + x * bytesPerPixel;
}

// Macropixels over the pixel pairs x0 .. x1 - 1 of rows top .. bottom - 1.
void FillPairs(const DDSURFACEDESC2& locked, int x0, int x1, int top, int bottom, DWORD macropixel)
{
    // Empty spans do occur: an empty rectangle gets past SurfaceHolding, and a border of thickness
    // 0 yields bands without rows or columns.
    if (x1 > x0 && bottom > top)
        FillMacropixels(PixelAt(locked, x0, top, 2), locked.lPitch, (x1 - x0) / 2, bottom - top, macropixel);
}

// Ties a table format to its blend layout and to the two byte steps BlendOnDevice needs. A format
// without a row cannot be blended.
struct BLEND_FORMAT {
    int format;
    BlendLayout layout;
    int bytesPerPixel;
    // Step in the caller's image, which can differ from the surface: for PF_RGB32 the image has 3
    // bytes per pixel and the surface 4.
    int imageBytesPerPixel;
};

const BLEND_FORMAT kBlendFormats[] = {
    {PF_YUY2, BLEND_YUY2, 2, 2},
    {PF_RGB32, BLEND_RGB32, 4, 3},
    {PF_RGB24, BLEND_RGB24, 3, 3},
    {PF_RGB565, BLEND_RGB565, 2, 3},
};

const BLEND_FORMAT* BlendFormatOf(int format)
{
    for (const BLEND_FORMAT& blend : kBlendFormats) {
        if (blend.format == format)
            return &blend;
    }
    return nullptr;
}

} // namespace

// Serves the first device under the window that has a surface at this index, and no other. If
// GetDC fails there, the answer is null and later devices are not tried. A DC obtained here must
// be given back through GiveBackSurfaceDCs with the same index.
HDC CNembrill::TakeSurfaceDC(int index)
{
    if (!IsSurfaceIndex(index))
        return nullptr;
    for (DEVICE_INFO* device = m_pDevices; device; device = device->pNext) {
        if (!IsUnderWindow(device) || !device->pSurface[index])
            continue;
        HDC dc = nullptr;
        if (FAILED(device->pSurface[index]->GetDC(&dc)))
            return nullptr;
        // Kept in the record because the release call receives only an index and has to find both
        // the surface and its DC.
        device->hDC[index] = dc;
        return dc;
    }
    return nullptr;
}

// Looks at every device without asking whether it is under the window, so a DC is given back even
// when the window has moved to another monitor since it was taken.
void CNembrill::GiveBackSurfaceDCs(int index)
{
    if (!IsSurfaceIndex(index))
        return;
    for (DEVICE_INFO* device = m_pDevices; device; device = device->pNext) {
        if (device->pSurface[index] && device->hDC[index]) {
            device->pSurface[index]->ReleaseDC(device->hDC[index]);
            // Clearing the handle keeps a second call from releasing the same DC again.
            device->hDC[index] = nullptr;
        }
    }
}

HDC CNembrill::GetSurfaceDC()
{
    return TakeSurfaceDC(0);
}

HDC CNembrill::GetSurfaceDCAt(int index)
{
    return TakeSurfaceDC(index);
}

void CNembrill::ReleaseSurfaceDC()
{
    GiveBackSurfaceDCs(0);
}

void CNembrill::ReleaseSurfaceDCAt(int index)
{
    GiveBackSurfaceDCs(index);
}

// Gives the device's surface only if the device is under the window, the rectangle lies inside the
// surface and the format can be read. On null the callers go on to the next device, and format may
// be unset. No reference is added, so the caller must not release the pointer.
IDirectDrawSurface7* CNembrill::SurfaceHolding(DEVICE_INFO* device, int index, const RECT& rect,
                                               DDPIXELFORMAT* format)
{
    IDirectDrawSurface7* surface = device->pSurface[index];
    if (!surface || !IsUnderWindow(device))
        return nullptr;
    DDSURFACEDESC2 desc = SurfaceDescription(DDSD_HEIGHT | DDSD_WIDTH);
    if (FAILED(surface->GetSurfaceDesc(&desc)))
        return nullptr;
    const RECT whole = {0, 0, static_cast<LONG>(desc.dwWidth), static_cast<LONG>(desc.dwHeight)};
    RECT both;
    // The union equals the whole surface only if rect does not stick out. On a 640 by 480 surface,
    // {600, 0, 700, 50} gives a union 700 wide and is refused. UnionRect ignores an empty
    // rectangle, so that one passes.
    UnionRect(&both, &rect, &whole);
    if (!EqualRect(&both, &whole))
        return nullptr;
    ZeroMemory(format, sizeof(*format));
    // DirectDraw checks dwSize, so it has to be set before GetPixelFormat.
    format->dwSize = sizeof(*format);
    return SUCCEEDED(surface->GetPixelFormat(format)) ? surface : nullptr;
}

BOOL CNembrill::FillColor(int r, int g, int b, RECT rect)
{
    return FillOn(0, r, g, b, rect);
}

// True means the caller should return *result without drawing: FALSE for a bad index, TRUE for a
// good index while the window is minimized. False means the drawing has to be done.
bool CNembrill::AnswersIndexedDrawing(int index, BOOL* result)
{
    *result = IsSurfaceIndex(index) ? TRUE : FALSE;
    return !*result || IsIconic(m_hWnd);
}

BOOL CNembrill::FillColorAt(int index, int r, int g, int b, RECT rect)
{
    BOOL answer;
    return AnswersIndexedDrawing(index, &answer) ? answer : FillOn(index, r, g, b, rect);
}

// Each device whose fill is attempted overwrites filled, so the answer is that of the last one.
// Devices that are skipped leave it alone.
BOOL CNembrill::FillOn(int index, int r, int g, int b, const RECT& rect)
{
    BOOL filled = FALSE;
    for (DEVICE_INFO* device = m_pDevices; device; device = device->pNext) {
        DDPIXELFORMAT format;
        IDirectDrawSurface7* surface = SurfaceHolding(device, index, rect, &format);
        if (!surface)
            continue;
        if (IsYuy2Surface(format)) {
            DDSURFACEDESC2 locked = SurfaceDescription(0);
            // Locked whole, because FillPairs works in surface coordinates.
            filled = SUCCEEDED(surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr));
            if (filled) {
                const PAIR_SPAN span = PairSpanOf(rect);
                FillPairs(locked, span.x0, span.x1, rect.top, rect.bottom, ColorRefToYuy2(RGB(r, g, b)));
                surface->Unlock(nullptr);
            }
        } else if (format.dwFlags == DDPF_RGB) {
            DDBLTFX fx;
            if (!ColorFillFor(format, r, g, b, &fx))
                continue;
            // Blt wants a pointer to a non-const RECT, so it gets a copy.
            RECT target = rect;
            filled = SUCCEEDED(surface->Blt(&target, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
        }
    }
    return filled;
}

BOOL CNembrill::DrawBorder(RECT rect, int thickness, COLORREF color)
{
    return BorderOn(0, rect, thickness, color);
}

BOOL CNembrill::DrawBorderAt(int index, RECT rect, int thickness, COLORREF color)
{
    BOOL answer;
    return AnswersIndexedDrawing(index, &answer) ? answer : BorderOn(index, rect, thickness, color);
}

// Returns TRUE once at least one device has received its frame, even if others were skipped.
BOOL CNembrill::BorderOn(int index, const RECT& rect, int thickness, COLORREF color)
{
    BOOL framed = FALSE;
    for (DEVICE_INFO* device = m_pDevices; device; device = device->pNext) {
        DDPIXELFORMAT format;
        IDirectDrawSurface7* surface = SurfaceHolding(device, index, rect, &format);
        if (!surface)
            continue;
        if (IsYuy2Surface(format)) {
            // A band must cover whole pixel pairs, so an odd thickness grows by one: 3 becomes 4.
            const int t = (thickness + 1) / 2 * 2;
            const PAIR_SPAN span = PairSpanOf(rect);
            const int width = span.x1 - span.x0;
            // Each band must fit inside the rectangle: with top 10, bottom 12 and t = 4, 14 lies
            // beyond 12 and the call ends with FALSE. The test stands before the Lock, so this
            // return leaves no surface locked.
            if (width < 0 || width > m_nWidth || rect.top + t > rect.bottom || span.x0 + t > span.x1)
                return FALSE;
            DDSURFACEDESC2 locked = SurfaceDescription(0);
            if (FAILED(surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr)))
                continue;
            const DWORD macropixel = ColorRefToYuy2(color);
            // Top, bottom, left and right band in turn. For {10, 10, 30, 20} and t = 4 they cover
            // rows 10 to 13 and 16 to 19, then columns 10 to 13 and 26 to 29. The corners are
            // written twice in the same colour.
            FillPairs(locked, span.x0, span.x1, rect.top, rect.top + t, macropixel);
            FillPairs(locked, span.x0, span.x1, rect.bottom - t, rect.bottom, macropixel);
            FillPairs(locked, span.x0, span.x0 + t, rect.top, rect.bottom, macropixel);
            FillPairs(locked, span.x1 - t, span.x1, rect.top, rect.bottom, macropixel);
            surface->Unlock(nullptr);
            framed = TRUE;
        } else if (format.dwFlags == DDPF_RGB) {
            HDC dc = nullptr;
            if (FAILED(surface->GetDC(&dc)))
                continue;
            FrameRectNested(dc, rect, thickness, color);
            surface->ReleaseDC(dc);
            framed = TRUE;
        }
    }
    return framed;
}

BOOL CNembrill::BlendImage(const BYTE* image, int left, int top, int right, int bottom, int alpha)
{
    return Blend(image, left, top, right, bottom, alpha, nullptr, false);
}

BOOL CNembrill::BlendImageMasked(const BYTE* image, int left, int top, int right, int bottom, int alpha,
                                 const BYTE* mask)
{
    // A negative bottom marks a bottom-up image in Blend. Refusing it here keeps image and mask
    // rows in step, because BlendOnDevice reverses only the image.
    if (bottom < 0)
        return FALSE;
    return Blend(image, left, top, right, bottom, alpha, mask, true);
}

BOOL CNembrill::BlendImageAt(int, const BYTE*, int, int, int, int, int)
{
    return FALSE;
}

BOOL CNembrill::BlendImageMaskedAt(int, const BYTE*, int, int, int, int, int, const BYTE*)
{
    return FALSE;
}

// The sign of bottom carries the row order and its absolute value is the real edge: top 0 and
// bottom -240 give a rectangle of 240 rows whose first row comes from image row 239. The answer is
// TRUE if at least one device was blended.
BOOL CNembrill::Blend(const BYTE* image, int left, int top, int right, int bottom, int alpha, const BYTE* mask,
                      bool masked)
{
    const RECT rect = {left, top, right, std::abs(bottom)};
    const RECT stored = {0, 0, m_nWidth, m_nHeight};
    RECT both;
    UnionRect(&both, &rect, &stored);
    // The rectangle must lie within m_nWidth by m_nHeight. Emptiness is tested separately, since
    // UnionRect would let an empty rectangle through.
    if (!image || IsRectEmpty(&rect) || !EqualRect(&both, &stored) || !m_pDevices)
        return FALSE;
    BOOL blended = FALSE;
    for (DEVICE_INFO* device = m_pDevices; device; device = device->pNext) {
        if (BlendOnDevice(device, image, rect, bottom < 0, alpha, mask, masked))
            blended = TRUE;
    }
    return blended;
}

// Surface 0 of one device under the window, locked whole: the rectangle must fit the locked
// surface and its format must be the record's. A YUY2 rectangle starts on a pixel pair.
bool CNembrill::BlendOnDevice(DEVICE_INFO* device, const BYTE* image, const RECT& rect, bool bottomUp, int alpha,
                              const BYTE* mask, bool masked)
{
    IDirectDrawSurface7* surface = device->pSurface[0];
    if (!surface || !IsUnderWindow(device))
        return false;
    DDSURFACEDESC2 desc = SurfaceDescription(DDSD_HEIGHT | DDSD_WIDTH);
    if (FAILED(surface->GetSurfaceDesc(&desc)))
        return false;
    if (desc.ddpfPixelFormat.dwFlags != DDPF_FOURCC && desc.ddpfPixelFormat.dwFlags != DDPF_RGB)
        return false;
    // The layout comes from the format stored in the record. The locked surface is compared with
    // it further down, before a byte is written.
    const BLEND_FORMAT* blend = BlendFormatOf(device->nFormat);
    if (!blend || (blend->layout == BLEND_YUY2 && !StartsOnPixelPair(rect)))
        return false;
    DDSURFACEDESC2 locked = SurfaceDescription(0);
    if (FAILED(surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr)))
        return false;
    // Only right and bottom need a test, because Blend has already refused a negative left or top.
    const bool fits = rect.right <= static_cast<LONG>(locked.dwWidth) && rect.bottom <= static_cast<LONG>(locked.dwHeight);
    const bool drawn = fits && MatchesPixelFormatRow(locked.ddpfPixelFormat, blend->format);
    // With masked set and no mask nothing is written, yet drawn stays true and the device counts
    // as blended.
    if (drawn && (!masked || mask)) {
        const int width = RectWidth(rect);
        const int rows = RectHeight(rect);
        // Image rows follow each other without padding: 101 pixels take 303 bytes for the RGB
        // layouts, not the 304 of a DWORD-aligned bitmap.
        const ptrdiff_t imageRow = static_cast<ptrdiff_t>(width) * blend->imageBytesPerPixel;
        for (int i = 0; i < rows; ++i) {
            // With 3 rows, a bottom-up image is read in the order 2, 1, 0.
            const int imageRowIndex = bottomUp ? rows - 1 - i : i;
            // One row per call, so that the image can run backwards while surface and mask run
            // forwards. The mask has one byte per pixel.
            BlendRows(blend->layout, PixelAt(locked, rect.left, rect.top + i, blend->bytesPerPixel), locked.lPitch,
                      image + imageRow * imageRowIndex, mask ? mask + static_cast<ptrdiff_t>(width) * i : nullptr,
                      width, 1, alpha);
        }
    }
    // Reached on every path after the Lock, also when the rectangle did not fit.
    surface->Unlock(nullptr);
    return drawn;
}
