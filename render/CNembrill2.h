// The version-2 renderer: keyed offscreen surfaces on every display device, written through
// the engine's kernel table and presented into a window, under one re-entrant lock. Its
// bases are INembrill2 (first) and the engine CQZ_Scale.
#ifndef NEMBRILL_RENDER_CNEMBRILL2_H
#define NEMBRILL_RENDER_CNEMBRILL2_H

#include "NembrillV2.h"
#include "engine/CQZ_Color.h"
#include "framework/SyncObjects.h"
#include "render/Devices.h"

// One key stands for one surface on each device record, so an operation walks m_pDevices and looks
// the key up in that device's own mapSurfaces. Callers hold only the UINT key and no surface
// pointers.
class CNembrill2 final : public CQZ_ColorForwarding<INembrill2> {
public:
    CNembrill2();
    ~CNembrill2();

    HRESULT ReleaseAll() override;
    HRESULT Init() override;
    HRESULT Rebuild() override;
    HRESULT CreateSurface(PixelFormat format, int width, int height, UINT* outKey) override;
    HRESULT ResizeSurface(int width, int height, UINT* key) override;
    HRESULT RecreateSurface(PixelFormat format, int width, int height, UINT* key) override;
    HRESULT DestroySurface(UINT key) override;
    HRESULT RestoreSurface(UINT key) override;
    HRESULT DrawFrame(HWND window, const BYTE* src, ScaleMode mode, DrawFlags flags, const RECT* lockRect,
                      UINT key) override;
    HRESULT BltSurface(const RECT* srcRect, const RECT* dstRect, UINT srcKey, UINT dstKey) override;
    HRESULT Present(HWND window, const RECT* srcRect, const RECT* dstClientRect, UINT key) override;
    HRESULT GetSurfaceDCs(HWND window, CSurfaceDCList* list, UINT key) override;
    HRESULT ReleaseSurfaceDCs(CSurfaceDCList* list, UINT key) override;
    HRESULT FillColor(HWND window, int r, int g, int b, const RECT* rect, UINT key) override;
    HRESULT DrawBorder(HWND window, const RECT* rect, int thickness, COLORREF color, UINT key) override;
    HRESULT BlendImage(HWND window, const BYTE* image, const RECT* rect, int alpha, UINT key) override;
    HRESULT BlendImageMasked(HWND window, const BYTE* image, const RECT* rect, int alpha, const BYTE* mask,
                             UINT key) override;
    MONITOR_RECT* GetMonitorRects() override;
    HRESULT Reserved(DWORD a, DWORD b, DWORD c) override;
    BOOL IsReady(UINT key) override;
    PixelFormat GetFormat(UINT key) override;
    BOOL IsYV12(UINT key) override;
    BOOL IsYUY2(UINT key) override;
    BOOL IsRGB(UINT key) override;
    int GetWidth(UINT key) override;
    int GetHeight(UINT key) override;
    HRESULT SetWindow(HWND window) override;
    HWND GetWindow() override;

    virtual HRESULT CreatePrimarySurfaces(HWND window);
    virtual HRESULT CreateOffscreenSurface(IDirectDraw7* dd, PixelFormat format, int width, int height,
                                           IDirectDrawSurface7** out);

    HRESULT EnumDevices();
    // DirectDraw calls this through a plain function pointer, so it has to be static and WINAPI.
    // The context argument is the only place for state of the caller.
    static BOOL WINAPI EnumDevicesCallback(GUID* guid, LPSTR description, LPSTR driverName, LPVOID context,
                                           HMONITOR monitor);
    static BOOL IsRectOnMonitor(const RECT* rc, HMONITOR monitor, RECT* out);
    UINT FindFreeSurfaceKey();

private:
    // A memberwise copy would leave two objects pointing at the same device and monitor lists, so
    // copying is ruled out.
    CNembrill2(const CNembrill2&) = delete;
    CNembrill2& operator=(const CNembrill2&) = delete;

    // Runs before each map lookup in ForEachSurfaceUnderWindow, so the lookup uses the value
    // returned here, not the one the caller passed.
    UINT ResolveKey(UINT key) const;
    HWND ResolveWindow(HWND window) const;
    const SURFACE_INFO* Description(UINT key);
    void ReleaseKey(DEVICE_INFO2* device, UINT key);
    void DestroyKey(UINT key);
    void DestroyDevices(DEVICE_INFO2* devices);
    HRESULT CreateKeyOnDevice(DEVICE_INFO2* device, UINT key, int format, int width, int height);
    enum FrameOutcome { FRAME_DONE, FRAME_SKIPPED, FRAME_REFUSED };
    FrameOutcome WriteFrame(IDirectDrawSurface7* surface, const FRAME_CELL& cell, const BYTE* src,
                            const RECT* lockRect, HRESULT* hr);
    HRESULT Recover(UINT key);
    HRESULT PresentOnDevice(DEVICE_INFO2* device, const SURFACE_INFO& info, HWND window, const RECT* srcRect,
                            const RECT& dstClientRect);

    // Runs step(record, &result) on the key's record of every device under the window that
    // has a surface, until it returns false; a device without the key gives E_FAIL at once.
    template <typename Step>
    HRESULT ForEachSurfaceUnderWindow(HWND window, UINT key, Step step);

    // Picks the branch taken in DrawOnSurface. The two blend values share one path and differ only
    // when the mask is null.
    enum DrawOp { DRAW_FILL, DRAW_BORDER, DRAW_BLEND, DRAW_BLEND_MASKED };
    // Passed by reference only, so the incomplete type is enough here and the drawing source alone
    // needs the members.
    struct DRAW_REQUEST;
    HRESULT DrawOnSurfaces(HWND window, UINT key, const DRAW_REQUEST& request);
    // STEP_STOP ends the walk over the devices and the other two let it go on. STEP_NONE means the
    // surface was passed over with hr untouched, while STEP_CONTINUE means hr has been written.
    enum DrawStep { STEP_NONE, STEP_CONTINUE, STEP_STOP };
    DrawStep DrawOnSurface(IDirectDrawSurface7* surface, const DDSURFACEDESC2& desc, const DRAW_REQUEST& request,
                           HRESULT* hr);
    HRESULT Blend(HWND window, const BYTE* image, const RECT* rect, int alpha, const BYTE* mask, UINT key, DrawOp op);

    HRESULT m_hrEnum;
    // DrawOnSurfaces takes this before it reads m_pDevices and holds it until the last device is
    // done.
    CCriticalSection m_lock;
    MONITOR_RECT* m_pMonitorRects;
    // Head of a list linked through pNext. While it is null the drawing calls return E_FAIL.
    DEVICE_INFO2* m_pDevices;
    CSurfaceMap m_mapKeys;
    UINT m_defaultKey;
    HWND m_hDefaultWnd;
};

// Takes no lock itself, so the caller must hold m_lock, as DrawOnSurfaces does. The result is
// whatever a step wrote last: if the window spans two monitors and the steps write S_OK and then a
// failure, the caller gets the failure.
template <typename Step>
HRESULT CNembrill2::ForEachSurfaceUnderWindow(HWND window, UINT key, Step step)
{
    window = ResolveWindow(window);
    key = ResolveKey(key);
    // Stays the answer when no device lies under the window or no step writes a result.
    HRESULT hr = E_FAIL;
    for (DEVICE_INFO2* device = m_pDevices; device; device = device->pNext) {
        if (!IsWindowOnMonitor(window, device->hMonitor))
            continue;
        SURFACE_INFO* info;
        // Earlier devices in the list may already have been drawn on by now, and what they
        // received stays.
        if (!device->mapSurfaces.Lookup(key, info))
            return E_FAIL;
        // The null test must come first, because steps use pSurface unchecked. A record without a
        // surface leaves hr as it was.
        if (info->pSurface && !step(*info, &hr))
            break;
    }
    return hr;
}

#endif
