// The drawing operations of the version-2 renderer: fill, border and blends on the key's
// surface of every device under the window.
#include "render/CNembrill2.h"

#include "render/SurfaceDrawing.h"

namespace {

// The band of a YUY2 border in the coordinates of its outer rectangle, in whole pixel pairs.
// An inner rectangle that vanishes collapses inside the outer one, so the band fills it.
RECT Yuy2BorderInner(const RECT& outer, int t)
{
    // With outer {10, 20, 30, 60} and t = 4 this is {14, 24, 26, 56}, which the final offset turns
    // into {4, 4, 16, 36}.
    RECT inner = {outer.left + t, outer.top + t, outer.right - t, outer.bottom - t};
    // For an outer rectangle 6 pixels wide and t = 4, left is 4 and right is 2, so both become 4.
    // The left part then fills 2 pairs and the right part 1, which is the whole row. With t = 10
    // both are held at the outer edge.
    if (inner.left >= inner.right) {
        inner.left = inner.left < outer.right ? inner.left : outer.right;
        inner.right = inner.left;
    }
    // Equal top and bottom make every row of DrawYuy2Border a full row, since each y is either
    // above top or not below bottom.
    if (inner.top >= inner.bottom) {
        inner.top = inner.top < outer.bottom ? inner.top : outer.bottom;
        inner.bottom = inner.top;
    }
    OffsetRect(&inner, -outer.left, -outer.top);
    return inner;
}

// Expects bits to point at the top left pixel of outer, as a Lock on that rectangle gives, and
// inner to be relative to it. Widths and inner edges must be even, because they are halved into
// pixel pairs.
void DrawYuy2Border(BYTE* bits, LONG pitch, const RECT& outer, const RECT& inner, DWORD macropixel)
{
    const int width = RectWidth(outer);
    const int height = RectHeight(outer);
    for (int y = 0; y < height; ++y) {
        BYTE* row = bits + static_cast<ptrdiff_t>(pitch) * y;
        // Rows above and below the inner rectangle are filled across. The rows between get only
        // their two ends, so the picture inside the frame is kept.
        if (y < inner.top || y >= inner.bottom) {
            FillMacropixels(row, pitch, width / 2, 1, macropixel);
            continue;
        }
        FillMacropixels(row, pitch, inner.left / 2, 1, macropixel);
        // A YUY2 pixel takes 2 bytes, hence the byte offset of right * 2, while the count is in
        // pairs of 4 bytes.
        if (inner.right < width)
            FillMacropixels(row + inner.right * 2, pitch, (width - inner.right) / 2, 1, macropixel);
    }
}

RECT RoundOutToPairs(const RECT& rect)
{
    // Widens and never narrows: 5 to 9 becomes 4 to 10, and 4 to 10 stays as it is. Clearing the
    // low bit also rounds a negative left downwards, so -1 gives -2.
    RECT rounded = {rect.left & ~1, rect.top, (rect.right + 1) & ~1, rect.bottom};
    return rounded;
}

} // namespace

// Each operation fills only the members it needs and the rest stay zero. The rectangle is a copy,
// but image and mask are the caller's own memory, which must stay valid until the call returns.
struct CNembrill2::DRAW_REQUEST {
    DrawOp op;
    RECT rect;
    int r, g, b;
    int thickness;
    COLORREF color;
    const BYTE* image;
    int alpha;
    const BYTE* mask;
};

// Works from the pixel format the surface itself reports. Blends are handled first for every
// layout, then fill and border on YUY2 through a Lock, then on plain RGB through Blt or a device
// context.
CNembrill2::DrawStep CNembrill2::DrawOnSurface(IDirectDrawSurface7* surface, const DDSURFACEDESC2& desc,
                                               const DRAW_REQUEST& request, HRESULT* hr)
{
    const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
    const bool yuy2 = IsYuy2Surface(format);
    if (request.op == DRAW_BLEND || request.op == DRAW_BLEND_MASKED) {
        BlendLayout layout;
        if (!BlendLayoutOf(format, &layout))
            return STEP_NONE;
        // Two YUY2 pixels share one U and one V, so a blend starting in the middle of a pair would
        // not line up with the surface bytes. It is refused, whereas fill and border widen the
        // rectangle instead.
        if (layout == BLEND_YUY2 && !StartsOnPixelPair(request.rect)) {
            *hr = E_FAIL;
            return STEP_STOP;
        }
        DDSURFACEDESC2 locked = SurfaceDescription(0);
        // Lock takes a pointer to a non-const RECT, so it gets a copy. The same rectangle must go
        // to Unlock, and lpSurface then points at its top left pixel, so no offset is added below.
        RECT rect = request.rect;
        *hr = surface->Lock(&rect, &locked, DDLOCK_WAIT, nullptr);
        // The failure stays in hr but the walk goes on, and a later device may overwrite it.
        if (FAILED(*hr))
            return STEP_CONTINUE;
        // A masked blend without a mask still locks and unlocks the surface, so hr tells whether
        // that worked, but no pixel changes.
        if (request.op == DRAW_BLEND || request.mask)
            BlendRows(layout, static_cast<BYTE*>(locked.lpSurface), locked.lPitch, request.image, request.mask,
                      RectWidth(rect), RectHeight(rect), request.alpha);
        *hr = surface->Unlock(&rect);
        return FAILED(*hr) ? STEP_STOP : STEP_CONTINUE;
    }
    if (yuy2) {
        const RECT outer = RoundOutToPairs(request.rect);
        RECT rect = outer;
        DDSURFACEDESC2 locked = SurfaceDescription(0);
        *hr = surface->Lock(&rect, &locked, DDLOCK_WAIT, nullptr);
        if (FAILED(*hr))
            return STEP_STOP;
        BYTE* bits = static_cast<BYTE*>(locked.lpSurface);
        if (request.op == DRAW_FILL) {
            FillMacropixels(bits, locked.lPitch, RectWidth(outer) / 2, RectHeight(outer),
                            ColorRefToYuy2(RGB(request.r, request.g, request.b)));
        } else {
            // Rounds up to an even number so that the inner edges fall on pixel pairs: 1 gives 2,
            // 3 gives 4, and 0 stays 0, which draws no band.
            const int t = (request.thickness + 1) / 2 * 2;
            DrawYuy2Border(bits, locked.lPitch, outer, Yuy2BorderInner(outer, t), ColorRefToYuy2(request.color));
        }
        *hr = surface->Unlock(&rect);
        return FAILED(*hr) ? STEP_STOP : STEP_CONTINUE;
    }
    // An exact comparison, so a format with a further flag beside DDPF_RGB is passed over too.
    if (format.dwFlags != DDPF_RGB)
        return STEP_NONE;
    RECT rect = request.rect;
    if (request.op == DRAW_FILL) {
        DDBLTFX fx;
        if (!ColorFillFor(format, request.r, request.g, request.b, &fx))
            return STEP_NONE;
        *hr = surface->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        return FAILED(*hr) ? STEP_STOP : STEP_CONTINUE;
    }
    HDC dc;
    // hr is left alone here, so the result of an earlier device stands.
    if (FAILED(surface->GetDC(&dc)))
        return STEP_NONE;
    FrameRectNested(dc, rect, request.thickness, request.color);
    *hr = surface->ReleaseDC(dc);
    return STEP_CONTINUE;
}

HRESULT CNembrill2::DrawOnSurfaces(HWND window, UINT key, const DRAW_REQUEST& request)
{
    // Released by the destructor on every way out. It must be held before the list is tested, so
    // that the list cannot change between the test and the walk.
    CSingleLock lock(&m_lock, TRUE);
    if (!m_pDevices)
        return E_FAIL;
    return ForEachSurfaceUnderWindow(window, key, [this, &request](SURFACE_INFO& info, HRESULT* hr) {
        DDSURFACEDESC2 desc = SurfaceDescription(DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT);
        const HRESULT read = info.pSurface->GetSurfaceDesc(&desc);
        // A surface that cannot be described is noted in hr, and true moves the walk on to the
        // next device.
        if (FAILED(read)) {
            *hr = read;
            return true;
        }
        return DrawOnSurface(info.pSurface, desc, request, hr) != STEP_STOP;
    });
}

HRESULT CNembrill2::FillColor(HWND window, int r, int g, int b, const RECT* rect, UINT key)
{
    // A null rectangle is an error here and does not mean the whole surface.
    if (!rect)
        return E_FAIL;
    DRAW_REQUEST request = {};
    request.op = DRAW_FILL;
    request.rect = *rect;
    request.r = r;
    request.g = g;
    request.b = b;
    return DrawOnSurfaces(window, key, request);
}

HRESULT CNembrill2::DrawBorder(HWND window, const RECT* rect, int thickness, COLORREF color, UINT key)
{
    if (!rect)
        return E_FAIL;
    DRAW_REQUEST request = {};
    request.op = DRAW_BORDER;
    request.rect = *rect;
    request.thickness = thickness;
    request.color = color;
    return DrawOnSurfaces(window, key, request);
}

HRESULT CNembrill2::BlendImage(HWND window, const BYTE* image, const RECT* rect, int alpha, UINT key)
{
    return Blend(window, image, rect, alpha, nullptr, key, DRAW_BLEND);
}

HRESULT CNembrill2::BlendImageMasked(HWND window, const BYTE* image, const RECT* rect, int alpha, const BYTE* mask,
                                     UINT key)
{
    return Blend(window, image, rect, alpha, mask, key, DRAW_BLEND_MASKED);
}

HRESULT CNembrill2::Blend(HWND window, const BYTE* image, const RECT* rect, int alpha, const BYTE* mask, UINT key,
                          DrawOp op)
{
    // The mask is not tested, since DrawOnSurface copes with a null one.
    if (!rect || !image)
        return E_FAIL;
    DRAW_REQUEST request = {};
    request.op = op;
    request.rect = *rect;
    request.image = image;
    request.alpha = alpha;
    request.mask = mask;
    return DrawOnSurfaces(window, key, request);
}
