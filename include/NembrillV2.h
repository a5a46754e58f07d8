// Public header of NembrillV2.dll for host applications.
//
// The library is used through ten exported functions, found with GetProcAddress by the
// decorated names or the ordinals below. Each factory returns an object behind an
// abstract interface; pass it back to the matching release function with the same code.
#ifndef NEMBRILLV2_H
#define NEMBRILLV2_H

#include <windows.h>

#include "nembrill/Exceptions.h"
#include "nembrill/List.h"
#include "nembrill/Types.h"

#define NEMBRILL_DLL_NAME "NembrillV2.dll"

typedef void* (__cdecl* PFN_QZ_CREATE)(unsigned long code);
typedef void* (__cdecl* PFN_QZFILTER_CREATE)(unsigned long code, int width, int height);
typedef int (__cdecl* PFN_QZ_RELEASE)(void* object, unsigned long code);

// Export names and ordinals.
#define QZCOLOR_CREATE_NAME "?QZColor_Create@@YAPAXK@Z"
#define QZCOLOR_RELEASE_NAME "?QZColor_Release@@YAHPAXK@Z"
#define QZFILTER_CREATE_NAME "?QZFilter_Create@@YAPAXKHH@Z"
#define QZFILTER_RELEASE_NAME "?QZFilter_Release@@YAHPAXK@Z"
#define QZSCALEANDTRANSFORM_CREATE_NAME "?QZScaleAndTransform_Create@@YAPAXK@Z"
#define QZSCALEANDTRANSFORM_RELEASE_NAME "?QZScaleAndTransform_Release@@YAHPAXK@Z"
#define QZSCALE_CREATE_NAME "?QZScale_Create@@YAPAXK@Z"
#define QZSCALE_RELEASE_NAME "?QZScale_Release@@YAHPAXK@Z"
#define NEMBRILL_CREATE_NAME "?Nembrill_Create@@YAPAXK@Z"
#define NEMBRILL_RELEASE_NAME "?Nembrill_Release@@YAHPAXK@Z"

enum {
    QZCOLOR_CREATE_ORDINAL = 1,
    QZCOLOR_RELEASE_ORDINAL = 2,
    QZFILTER_CREATE_ORDINAL = 3,
    QZFILTER_RELEASE_ORDINAL = 4,
    QZSCALEANDTRANSFORM_CREATE_ORDINAL = 5,
    QZSCALEANDTRANSFORM_RELEASE_ORDINAL = 6,
    QZSCALE_CREATE_ORDINAL = 7,
    QZSCALE_RELEASE_ORDINAL = 8,
    NEMBRILL_CREATE_ORDINAL = 9,
    NEMBRILL_RELEASE_ORDINAL = 10,
};

// Frame flags of INembrill2::DrawFrame: bit 0 bottom-up source rows, bits 1-2 the
// ScaleFilter, bits 3-5 the DrawSource; the other bits are ignored.
typedef unsigned long DrawFlags;

enum : unsigned long {
    DRAW_BOTTOM_UP = 0x01,
    DRAW_FILTER_MASK = 0x06,
    DRAW_SOURCE_MASK = 0x38,
    DRAW_FILTER_SHIFT = 1,
    DRAW_SOURCE_SHIFT = 3,
};

// The pixel format of the frame handed to DrawFrame, in bits 3-5 of its flags.
enum DrawSource {
    DRAW_SOURCE_YUY2 = 1,
    DRAW_SOURCE_RGB32 = 2,
    DRAW_SOURCE_RGB24 = 3,
    DRAW_SOURCE_RGB565 = 4,
    DRAW_SOURCE_YV12 = 5,
};

// Surface keys: 1 names the renderer's default surface; keys handed out lie in 2..511.
enum : unsigned int {
    DEFAULT_SURFACE_KEY = 1,
    FIRST_SURFACE_KEY = 2,
    MAX_SURFACE_KEY = 512,
};

// One monitor of the renderer's devices, in screen coordinates; the renderer owns the list.
struct MONITOR_RECT {
    RECT rcMonitor;
    MONITOR_RECT* pNext;
};

typedef CList<HDC, HDC> CSurfaceDCList;

// The version-2 renderer (Nembrill_Create with NEMBRILL2_VERSION): offscreen surfaces named
// by keys on every monitor, frames written through the conversion kernels and presented
// into a window. Its first six slots are the IQZ_Color conversions. Results are HRESULTs
// unless another type is given; a window of 0 stands for the one given to SetWindow.
class INembrill2 : public IQZ_Color {
public:
    virtual HRESULT ReleaseAll() = 0;
    // On a renderer that already has devices, Init releases them and makes them anew as
    // Rebuild does: the keys live on with their formats and sizes.
    virtual HRESULT Init() = 0;
    virtual HRESULT Rebuild() = 0;
    virtual HRESULT CreateSurface(PixelFormat format, int width, int height, UINT* outKey) = 0;
    virtual HRESULT ResizeSurface(int width, int height, UINT* key) = 0;
    virtual HRESULT RecreateSurface(PixelFormat format, int width, int height, UINT* key) = 0;
    virtual HRESULT DestroySurface(UINT key) = 0;
    virtual HRESULT RestoreSurface(UINT key) = 0;
    virtual HRESULT DrawFrame(HWND window, const BYTE* src, ScaleMode mode, DrawFlags flags,
                              const RECT* lockRect, UINT key) = 0;
    virtual HRESULT BltSurface(const RECT* srcRect, const RECT* dstRect, UINT srcKey, UINT dstKey) = 0;
    virtual HRESULT Present(HWND window, const RECT* srcRect, const RECT* dstClientRect, UINT key) = 0;
    virtual HRESULT GetSurfaceDCs(HWND window, CSurfaceDCList* list, UINT key) = 0;
    virtual HRESULT ReleaseSurfaceDCs(CSurfaceDCList* list, UINT key) = 0;
    virtual HRESULT FillColor(HWND window, int r, int g, int b, const RECT* rect, UINT key) = 0;
    virtual HRESULT DrawBorder(HWND window, const RECT* rect, int thickness, COLORREF color, UINT key) = 0;
    virtual HRESULT BlendImage(HWND window, const BYTE* image, const RECT* rect, int alpha, UINT key) = 0;
    virtual HRESULT BlendImageMasked(HWND window, const BYTE* image, const RECT* rect, int alpha,
                                     const BYTE* mask, UINT key) = 0;
    // The list stays valid until the next GetMonitorRects or ReleaseAll, from any thread.
    virtual MONITOR_RECT* GetMonitorRects() = 0;
    virtual HRESULT Reserved(DWORD a, DWORD b, DWORD c) = 0;
    virtual BOOL IsReady(UINT key) = 0;
    virtual PixelFormat GetFormat(UINT key) = 0;
    virtual BOOL IsYV12(UINT key) = 0;
    virtual BOOL IsYUY2(UINT key) = 0;
    virtual BOOL IsRGB(UINT key) = 0;
    virtual int GetWidth(UINT key) = 0;
    virtual int GetHeight(UINT key) = 0;
    virtual HRESULT SetWindow(HWND window) = 0;
    virtual HWND GetWindow() = 0;

protected:
    ~INembrill2() {}
};

#endif
