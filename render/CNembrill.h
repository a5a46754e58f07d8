// The version-1 renderer: one window, on every monitor it covers one offscreen surface for
// the operations without an index plus indexed surfaces 0-2 (0 is the same surface),
// written through the engine's kernel table and presented into the window. Its bases are
// INembrill (first) and the engine CQZ_Scale. It has no lock: one thread at a time.
#ifndef NEMBRILL_RENDER_CNEMBRILL_H
#define NEMBRILL_RENDER_CNEMBRILL_H

#include "NembrillV2.h"
#include "engine/CQZ_Color.h"
#include "render/Devices.h"
#include "render/SurfaceDrawing.h"

class CNembrill : public CQZ_ColorForwarding<INembrill> {
public:
    CNembrill();
    ~CNembrill();

    BOOL Init(HWND window, int width, int height) override;
    BOOL ReleaseAll() override;
    BOOL Reset() override;
    BOOL CreateSurface(PixelFormat format) override;
    BOOL ResizeSurface(int width, int height) override;
    BOOL RecreateSurface(PixelFormat format, int width, int height) override;
    BOOL DrawFrame(const BYTE* src, ScaleMode mode, DrawFlags flags, int width, int height) override;
    BOOL Present(const RECT* srcRect, const RECT* dstClientRect) override;
    BOOL PresentFast(int x, int y) override;
    HDC GetSurfaceDC() override;
    void ReleaseSurfaceDC() override;
    BOOL FillColor(int r, int g, int b, RECT rect) override;
    BOOL DrawBorder(RECT rect, int thickness, COLORREF color) override;
    BOOL BlendImage(const BYTE* image, int left, int top, int right, int bottom, int alpha) override;
    BOOL BlendImageMasked(const BYTE* image, int left, int top, int right, int bottom, int alpha,
                          const BYTE* mask) override;
    BOOL RestoreSurfaces() override;
    BOOL IsReady() override;
    PixelFormat GetFormat() override;
    BOOL IsYV12() override;
    BOOL IsYUY2() override;
    BOOL IsRGB() override;
    int GetWidth() override;
    int GetHeight() override;
    HWND GetWindow() override;
    BOOL ReleaseAllSurfaces() override;
    BOOL ResetAllSurfaces() override;
    BOOL CreateSurfaceAt(int index, PixelFormat format, int width, int height) override;
    BOOL ResizeSurfaceAt(int index, int width, int height) override;
    BOOL RecreateSurfaceAt(int index, PixelFormat format, int width, int height) override;
    BOOL DrawFrameAt(int index, const BYTE* src, ScaleMode mode, DrawFlags flags, int width, int height) override;
    BOOL BltSurface(int srcIndex, const RECT* srcRect, int dstIndex, const RECT* dstRect) override;
    HDC GetSurfaceDCAt(int index) override;
    void ReleaseSurfaceDCAt(int index) override;
    BOOL FillColorAt(int index, int r, int g, int b, RECT rect) override;
    BOOL DrawBorderAt(int index, RECT rect, int thickness, COLORREF color) override;
    BOOL BlendImageAt(int index, const BYTE* image, int left, int top, int right, int bottom, int alpha) override;
    BOOL BlendImageMaskedAt(int index, const BYTE* image, int left, int top, int right, int bottom, int alpha,
                            const BYTE* mask) override;
    BOOL RestoreAllSurfaces() override;
    BOOL IsReadyAllSurfaces() override;
    BOOL GetMonitorRects(int reserved, int ignored, MONITOR_RECT** out) override;

    virtual HRESULT EnumDevices();
    // Receives the failing DirectDraw results; does nothing.
    virtual void OnError(HRESULT hr);
    virtual BOOL QueryVideoMemory();
    // Places the first display device that is not the primary one to the right of the
    // screen's width, through the registry settings.
    virtual BOOL ExtendDesktop();
    virtual BOOL CreatePrimarySurfaces();
    virtual BOOL IsRectOnMonitor(const RECT* rc, HMONITOR monitor, RECT* out);

    static BOOL WINAPI EnumDevicesCallback(GUID* guid, LPSTR description, LPSTR driverName, LPVOID context,
                                           HMONITOR monitor);

private:
    CNembrill(const CNembrill&) = delete;
    CNembrill& operator=(const CNembrill&) = delete;

    bool IsUnderWindow(DEVICE_INFO* device);
    void ReleaseSurface(DEVICE_INFO* device, int index);
    void ReleaseDeviceObjects(DEVICE_INFO* device);
    int DesktopFormat(DEVICE_INFO* device);
    BOOL CreateSurfaces(int index, PixelFormat format, int width, int height, bool indexed);

    struct FRAME_TARGET;
    BOOL DrawFrameOn(const FRAME_TARGET& target, const BYTE* src, ScaleMode mode, DrawFlags flags, int width,
                     int height);
    bool RepairDevices(const FRAME_TARGET& target);
    enum FrameOutcome { FRAME_WRITTEN, FRAME_SKIPPED, FRAME_REFUSED, FRAME_LOCK_FAILED };
    FrameOutcome WriteFrame(DEVICE_INFO* device, int index, const FRAME_CELL* cell, const BYTE* src, int width,
                            int height, HRESULT* hr);
    BOOL RecoverFrame(const FRAME_TARGET& target, DEVICE_INFO* failedDevice, HRESULT hr);
    HDC TakeSurfaceDC(int index);
    void GiveBackSurfaceDCs(int index);

    // The indexed fill and border answer at once for an index outside 0-2 (FALSE) and on a
    // minimised window (TRUE, nothing drawn).
    bool AnswersIndexedDrawing(int index, BOOL* result);
    BOOL FillOn(int index, int r, int g, int b, const RECT& rect);
    BOOL BorderOn(int index, const RECT& rect, int thickness, COLORREF color);
    // The device's surface if its size holds the rectangle, with its pixel format.
    IDirectDrawSurface7* SurfaceHolding(DEVICE_INFO* device, int index, const RECT& rect, DDPIXELFORMAT* format);
    BOOL Blend(const BYTE* image, int left, int top, int right, int bottom, int alpha, const BYTE* mask,
               bool masked);
    bool BlendOnDevice(DEVICE_INFO* device, const BYTE* image, const RECT& rect, bool bottomUp, int alpha,
                       const BYTE* mask, bool masked);

protected:
    MONITOR_RECT* m_pMonitorRects;
    DEVICE_INFO* m_pDevices;
    int m_nSurfaceMask;
    int m_nSurfaceHeight[SURFACE_INDEX_COUNT];
    int m_nSurfaceWidth[SURFACE_INDEX_COUNT];
    HRESULT m_hrEnum;
    HWND m_hWnd;
    int m_nWidth;
    int m_nHeight;
    RECT m_rcBlt;
    int m_nFormat;
    DWORD m_dwTotalVidMem;
    DWORD m_dwFreeVidMem;
    DWORD m_dwUsedVidMem;
};

#endif
