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

// Exceptions. Only the factories let exceptions out, and only these two:
// - QZFilter_Create throws the int -1 when the filter cannot be built: a width below 2,
//   a height below 1, or a buffer that cannot be allocated;
// - every factory raises a CMemoryException* when memory is exhausted.
// The release functions and the interfaces' operations throw nothing. When a factory
// throws, the library has already released the exports lock and freed the object it had
// begun to build.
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
