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

// Declarations of the ten exports for hosts of the platform's compiler that link
// NembrillV2.lib instead of looking the exports up (define NEMBRILL_IMPORTS first).
#if defined(NEMBRILL_IMPORTS) && defined(_MSC_VER)
__declspec(dllimport) void* __cdecl QZColor_Create(unsigned long code);
__declspec(dllimport) int __cdecl QZColor_Release(void* object, unsigned long code);
__declspec(dllimport) void* __cdecl QZFilter_Create(unsigned long code, int width, int height);
__declspec(dllimport) int __cdecl QZFilter_Release(void* object, unsigned long code);
__declspec(dllimport) void* __cdecl QZScaleAndTransform_Create(unsigned long code);
__declspec(dllimport) int __cdecl QZScaleAndTransform_Release(void* object, unsigned long code);
__declspec(dllimport) void* __cdecl QZScale_Create(unsigned long code);
__declspec(dllimport) int __cdecl QZScale_Release(void* object, unsigned long code);
__declspec(dllimport) void* __cdecl Nembrill_Create(unsigned long code);
__declspec(dllimport) int __cdecl Nembrill_Release(void* object, unsigned long code);
#endif

// Exceptions. Only the factories and IQZ_Filter::ShowDemo let exceptions out, and only
// these two:
// - QZFilter_Create throws the int -1 when the filter cannot be built: a width below 2,
//   a height below 1, or a buffer that cannot be allocated;
// - every factory, and ShowDemo while it builds its dialog, raises a CMemoryException*
//   when memory is exhausted.
// The release functions and the other operations throw nothing. When a factory throws,
// the library has already released the exports lock and freed the object it had begun to
// build.
//
// Both are raised as C++ exceptions of the platform's own compiler, as its throw raises
// them (the structured exception 0xE06D7363 with its throw information), so a host built
// with that compiler catches them with catch (int), catch (CMemoryException*),
// catch (CException*) or catch (...).
//
// The caught CMemoryException* points to the library's one memory-exception object, which
// lives as long as the library is loaded. The host disposes of it by letting the pointer
// go: it does not delete it and calls none of its members, destructor included (the
// object has the library's layout, not the host compiler's).
//
// A host built with mingw-w64's g++ (DWARF-2 unwinding) cannot catch them with try and
// catch: for it they are structured exceptions with the code 0xE06D7363, which end the
// process unless a structured-exception handler of its own takes them. Such a host passes
// the filter a size it can build and treats exhausted memory as fatal.

// Frame flags of the renderers' DrawFrame: bit 0 bottom-up source rows, bits 1-2 the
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

// The version-1 renderer (Nembrill_Create with NEMBRILL_VERSION): one window given to Init,
// on every monitor it covers one offscreen surface for the operations without an index and
// indexed surfaces 0-2 (surface 0 is the same surface); surfaces follow the window to the
// monitors it covers when a frame is drawn. Its first six slots are the IQZ_Color
// conversions; results are BOOL (1 success, 0 failure) unless another type is given. One
// object is used by one thread at a time.
class INembrill : public IQZ_Color {
public:
    virtual BOOL Init(HWND window, int width, int height) = 0;
    virtual BOOL ReleaseAll() = 0; // returns 0
    virtual BOOL Reset() = 0;
    virtual BOOL CreateSurface(PixelFormat format) = 0;
    virtual BOOL ResizeSurface(int width, int height) = 0;
    virtual BOOL RecreateSurface(PixelFormat format, int width, int height) = 0;
    // A width or height of 0 writes the size given to Init or the last Recreate.
    virtual BOOL DrawFrame(const BYTE* src, ScaleMode mode, DrawFlags flags, int width, int height) = 0;
    // A NULL source rectangle is the whole surface; a NULL destination the client rectangle.
    virtual BOOL Present(const RECT* srcRect, const RECT* dstClientRect) = 0;
    virtual BOOL PresentFast(int x, int y) = 0;
    virtual HDC GetSurfaceDC() = 0;
    virtual void ReleaseSurfaceDC() = 0;
    virtual BOOL FillColor(int r, int g, int b, RECT rect) = 0;
    virtual BOOL DrawBorder(RECT rect, int thickness, COLORREF color) = 0;
    // A negative bottom: the image rows are stored bottom-up.
    virtual BOOL BlendImage(const BYTE* image, int left, int top, int right, int bottom, int alpha) = 0;
    virtual BOOL BlendImageMasked(const BYTE* image, int left, int top, int right, int bottom, int alpha,
                                  const BYTE* mask) = 0;
    virtual BOOL RestoreSurfaces() = 0;
    virtual BOOL IsReady() = 0;
    virtual PixelFormat GetFormat() = 0; // the format asked for, before the desktop-format rule
    virtual BOOL IsYV12() = 0;
    virtual BOOL IsYUY2() = 0;
    virtual BOOL IsRGB() = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual HWND GetWindow() = 0;
    virtual BOOL ReleaseAllSurfaces() = 0; // returns 0; keeps the device records
    virtual BOOL ResetAllSurfaces() = 0;
    // Indexes are 0-2; another index gives FALSE (0, nothing) and does nothing.
    virtual BOOL CreateSurfaceAt(int index, PixelFormat format, int width, int height) = 0;
    virtual BOOL ResizeSurfaceAt(int index, int width, int height) = 0;
    virtual BOOL RecreateSurfaceAt(int index, PixelFormat format, int width, int height) = 0;
    virtual BOOL DrawFrameAt(int index, const BYTE* src, ScaleMode mode, DrawFlags flags, int width,
                             int height) = 0;
    // A destination index of -1 is the screen: dstRect is then a client rectangle (NULL: all of it).
    virtual BOOL BltSurface(int srcIndex, const RECT* srcRect, int dstIndex, const RECT* dstRect) = 0;
    virtual HDC GetSurfaceDCAt(int index) = 0;
    virtual void ReleaseSurfaceDCAt(int index) = 0;
    virtual BOOL FillColorAt(int index, int r, int g, int b, RECT rect) = 0;
    virtual BOOL DrawBorderAt(int index, RECT rect, int thickness, COLORREF color) = 0;
    virtual BOOL BlendImageAt(int index, const BYTE* image, int left, int top, int right, int bottom,
                              int alpha) = 0; // draws nothing, FALSE
    virtual BOOL BlendImageMaskedAt(int index, const BYTE* image, int left, int top, int right, int bottom,
                                    int alpha, const BYTE* mask) = 0; // draws nothing, FALSE
    virtual BOOL RestoreAllSurfaces() = 0;
    virtual BOOL IsReadyAllSurfaces() = 0;
    // reserved must be 0. Releases the DirectDraw objects (call Init again before drawing)
    // and hands out one rectangle per monitor. The list lives until the next ReleaseAll or
    // ReleaseAllSurfaces, including those that Init, Reset, GetMonitorRects, a failed
    // creation or a repairing DrawFrame run.
    virtual BOOL GetMonitorRects(int reserved, int ignored, MONITOR_RECT** out) = 0;

protected:
    ~INembrill() {}
};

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
