// Public header of NembrillV2.dll for host applications.
//
// Language: C++11 or later. The DLL is 32-bit x86. Every object is an abstract interface of
// pure virtual slots in declaration order, without a virtual destructor: only its release
// function destroys it.
//
// Objects: the ten exports are found with GetProcAddress by the decorated names or the
// ordinals below (or linked through NembrillV2.lib, see NEMBRILL_IMPORTS). A factory takes the
// interface version code of its class (nembrill/Types.h) and returns the object, to be cast
// to that interface, or NULL for any other code. The host owns the object until it passes the
// pointer back to the matching release function with the same code, which returns 1 after
// destroying it (1 also for NULL) and 0, leaving the object alone, for another code. Objects
// still alive when the library unloads are not destroyed. Failures of the factories: see
// Exceptions below.
//
// Threads: one process-wide lock serialises the ten exports, so any thread may create and
// release objects; the lock does not guard the objects. A version-2 renderer (INembrill2)
// locks itself and may be shared by several threads. Every other object (IQZ_Scale, IQZ_Color,
// IQZ_ScaleAndTransform, IQZ_Filter, INembrill) is used by one thread at a time; different
// objects are independent.
//
// Frames: a pointer to the first byte of the top row, a width in pixels, a height in rows and
// a pitch in bytes from the start of one row to the next. A pitch of 0 or less means packed
// rows (width x bytes per pixel: RGB565 and YUY2 2, RGB24 3, RGB32 4; YV12: a luma pitch of
// the width); a negative pitch is not a flip. A negative destination height flips the picture
// vertically. Layouts: RGB565 16-bit words (red in the top bits), RGB24 bytes B, G, R, RGB32
// bytes B, G, R, X, YUY2 pixel pairs Y0, U, Y1, V, YV12 a Y plane of height rows of pitch bytes
// followed by the V and then the U plane, height / 2 rows of pitch / 2 bytes each. The
// filter's row steps are the one exception: IQZ_Filter::Filter uses them as given.
//
// Names shared with other SDK headers: nembrill/Exceptions.h and nembrill/List.h declare
// CException, CMemoryException, CList, __POSITION and POSITION, the names of MFC's classes
// (afx.h, afxtempl.h), so a translation unit includes this header or MFC's, not both.
// nembrill/Types.h declares PixelFormat at global scope, the name GDI+ gives its own type:
// include this header before any `using namespace Gdiplus;`, and after that directive write
// ::PixelFormat or Gdiplus::PixelFormat. BYTE and BOOL are declared again with the types
// windows.h gives them.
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

// QZColor_Create builds an IQZ_Color for QZCOLOR_VERSION, QZFilter_Create an IQZ_Filter for
// QZFILTER_VERSION and frames of width x height, QZScaleAndTransform_Create an
// IQZ_ScaleAndTransform for QZSCALEANDTRANSFORM_VERSION, QZScale_Create an IQZ_Scale for
// QZSCALE_VERSION, Nembrill_Create an INembrill for NEMBRILL_VERSION and an INembrill2 for
// NEMBRILL2_VERSION; each *_Release takes the code its object was made with.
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

// Frame flags of the renderers' DrawFrame: bit 0 bottom-up source rows (the frame is written
// flipped), bits 1-2 the ScaleFilter (2 and 3 name no cell), bits 3-5 the DrawSource; the
// other bits are ignored.
typedef unsigned long DrawFlags;

enum : unsigned long {
    DRAW_BOTTOM_UP = 0x01,
    DRAW_FILTER_MASK = 0x06,
    DRAW_SOURCE_MASK = 0x38,
    DRAW_FILTER_SHIFT = 1,
    DRAW_SOURCE_SHIFT = 3,
};

// The pixel format of the frame handed to DrawFrame, in bits 3-5 of its flags. For the
// values 0, 6 and 7 the version-1 renderer takes its requested surface format as the
// source; the version-2 renderer refuses them.
enum DrawSource {
    DRAW_SOURCE_YUY2 = 1,
    DRAW_SOURCE_RGB32 = 2,
    DRAW_SOURCE_RGB24 = 3,
    DRAW_SOURCE_RGB565 = 4,
    DRAW_SOURCE_YV12 = 5,
};

// Surface keys: 1 names the renderer's default surface; keys handed out lie in 2..511, the
// lowest free one first, so at most 510 live at once.
enum : unsigned int {
    DEFAULT_SURFACE_KEY = 1,
    FIRST_SURFACE_KEY = 2,
    MAX_SURFACE_KEY = 512,
};

// One monitor of the renderer's devices, in screen coordinates (a device that reports no
// monitor, as a lone display driver does, covers the whole screen); the renderer owns the
// list, the host only reads it.
struct MONITOR_RECT {
    RECT rcMonitor;
    MONITOR_RECT* pNext;
};

// The list that INembrill2's device-context operations fill: the host owns the list object,
// the HDCs in it stay the renderer's (nembrill/List.h).
typedef CList<HDC, HDC> CSurfaceDCList;

// Drawing on the renderers' surfaces (FillColor, DrawBorder, BlendImage, BlendImageMasked):
// fill colours count the low 8 bits of r, g and b; border colours are COLORREFs. RGB
// surfaces are framed by thickness nested one-pixel frames; YUY2 surfaces are written in
// whole pixel pairs, the border thickness rounded up to even. Blends take a packed image of
// the rectangle's size, YUY2 on a YUY2 surface (its rectangle starting on an even left) and
// bytes B, G, R on an RGB one; each byte becomes (dst x (255 - alpha) + src x alpha) >> 8
// with the low 16 bits of alpha (meant as 0-255) and the fourth byte of an RGB32 pixel 0;
// RGB565 pixels are replaced, not blended. A masked blend writes where the mask byte (one per
// pixel, packed rows of the rectangle's width; for a YUY2 pair the byte of its first pixel)
// is non-zero, and nothing with a NULL mask.

// The version-1 renderer (Nembrill_Create with NEMBRILL_VERSION): one window, given to Init;
// on every monitor the window covers ("under the window": the window rectangle meets the
// monitor) one offscreen surface for the operations without an index, and indexed surfaces
// 0-2 (surface 0 is the same surface). Its first six slots are the IQZ_Color conversions;
// results are BOOL (1 success, 0 failure) unless another type is given. Sizes over 2048 are
// refused. An RGB request (PF_RGB555, PF_RGB565, PF_RGB24, PF_RGB32) makes surfaces in the
// desktop depth (16 bits PF_RGB565, 24 PF_RGB24, any other PF_RGB32); YUV formats are kept.
// New surfaces are black when they can be locked. A creation that DirectDraw refuses runs
// ReleaseAll (CreateSurface) or ReleaseAllSurfaces (CreateSurfaceAt): Init again. One
// object is used by one thread at a time. Order of use: Init, CreateSurface or
// CreateSurfaceAt, per frame DrawFrame and Present, Nembrill_Release.
//
// Frame writes (DrawFrame, DrawFrameAt): the kernel cell [flags' filter][flags' source]
// [surface format][mode] converts the frame into the surface. width x height is the size
// written (0 in either: the stored size, see DrawFrame; a negative height or
// DRAW_BOTTOM_UP flips, both together do not); the source rows are packed and the source is
// that size times the mode's factors. SCALE_ANY writes nothing here (no any-ratio tables).
class INembrill : public IQZ_Color {
public:
    // Stores the window and size and runs ReleaseAll, then makes a DirectDraw device, primary
    // surface and clipper per monitor. FALSE when enumeration fails, or, with everything
    // released again, when there is no monitor, a size is over 2048 or a DirectDraw call fails.
    virtual BOOL Init(HWND window, int width, int height) = 0;
    // Releases the surfaces (held device contexts included), primary surfaces and DirectDraw
    // objects, deletes the device records and frees the monitor list; keeps the window, size
    // and format.
    virtual BOOL ReleaseAll() = 0; // returns 0
    // Init with the stored window and size, then CreateSurface with the stored format.
    virtual BOOL Reset() = 0;
    // Stores the format (GetFormat), then makes surface 0 at the stored size on every device
    // under the window, replacing one it had. TRUE when a device got it; FALSE for a format
    // outside PF_RGB555..PF_YV12 (not stored), before Init, or when no device got one.
    virtual BOOL CreateSurface(PixelFormat format) = 0;
    // RecreateSurface with the stored format.
    virtual BOOL ResizeSurface(int width, int height) = 0;
    // Stores width x height as the renderer's size, releases surface 0 on every device, then
    // CreateSurface(format).
    virtual BOOL RecreateSurface(PixelFormat format, int width, int height) = 0;
    // First the surfaces follow the window: a device under it without DirectDraw objects is
    // Reset, one under it without surface 0 gets it, one away from it loses it (both by
    // RecreateSurface with the stored format and size). Then the frame is written into surface
    // 0 of every device under the window. TRUE when a device was written (a NULL src only
    // locks and unlocks). FALSE when a repair fails, a src comes with flags or a mode that name
    // no cell, the size does not fit a surface, a surface is not in its recorded format, or
    // nothing was written (before Init too); a lost surface is then restored, a changed
    // display mode Reset.
    // A width or height of 0 writes the size given to Init or the last Recreate.
    virtual BOOL DrawFrame(const BYTE* src, ScaleMode mode, DrawFlags flags, int width, int height) = 0;
    // Blits surface 0 onto the screen of every device under the window. A NULL source
    // rectangle is the whole surface; a NULL destination the client rectangle. TRUE when a
    // device was presented; FALSE before Init or when none was; a lost surface returns the
    // result of RestoreSurfaces.
    virtual BOOL Present(const RECT* srcRect, const RECT* dstClientRect) = 0;
    // Copies the whole surface 0 unscaled to (x, y) of each monitor under the window, in that
    // monitor's coordinates. TRUE when a device was copied; FALSE before Init, when IsReady is
    // FALSE, or at the first failing copy.
    virtual BOOL PresentFast(int x, int y) = 0;
    // A device context of surface 0 on the first device under the window that has it; 0 when
    // there is none or it cannot be had. It is the renderer's: give it back with
    // ReleaseSurfaceDC (releasing the surface also releases it).
    virtual HDC GetSurfaceDC() = 0;
    // Gives back the device contexts of surface 0 on every device.
    virtual void ReleaseSurfaceDC() = 0;
    // Fills rect of surface 0 on every device under the window whose surface holds it (YUY2
    // from left rounded down to even). TRUE when the last device handled was filled; FALSE
    // when none was.
    virtual BOOL FillColor(int r, int g, int b, RECT rect) = 0;
    // Frames rect of surface 0 on every device under the window whose surface holds it. TRUE
    // when a device was framed; FALSE when none was, or at once, on a YUY2 surface, when the
    // band does not fit in rect or its pixel pairs span more than the stored width.
    virtual BOOL DrawBorder(RECT rect, int thickness, COLORREF color) = 0;
    // Blends into the rectangle (left, top, right, |bottom|) of surface 0 on every device
    // under the window. A negative bottom: the image rows are stored bottom-up. TRUE when a
    // device was drawn; FALSE for a NULL image, an empty rectangle or one outside the stored
    // size, before Init, or when no device was drawn.
    virtual BOOL BlendImage(const BYTE* image, int left, int top, int right, int bottom, int alpha) = 0;
    // As BlendImage through the mask; image and mask rows are read top-down, so a negative
    // bottom gives FALSE.
    virtual BOOL BlendImageMasked(const BYTE* image, int left, int top, int right, int bottom, int alpha,
                                  const BYTE* mask) = 0;
    // Restores the primary surface and surface 0 of every device under the window, when
    // IsReady holds. TRUE when a device was restored; FALSE at the first failure or when none
    // was.
    virtual BOOL RestoreSurfaces() = 0;
    // TRUE when a device is under the window and every device under it has its DirectDraw
    // object, primary surface and surface 0.
    virtual BOOL IsReady() = 0;
    virtual PixelFormat GetFormat() = 0; // the format asked for, before the desktop-format rule
    // GetFormat is PF_YV12; PF_YUY2; PF_RGB555, PF_RGB565, PF_RGB24 or PF_RGB32.
    virtual BOOL IsYV12() = 0;
    virtual BOOL IsYUY2() = 0;
    virtual BOOL IsRGB() = 0;
    // The size of Init or of the last RecreateSurface, RecreateSurfaceAt or Resize.
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // The window of Init.
    virtual HWND GetWindow() = 0;
    // As ReleaseAll, but the device records stay (a frame write or Init makes their objects
    // anew) and the indexed surfaces are forgotten.
    virtual BOOL ReleaseAllSurfaces() = 0; // returns 0; keeps the device records
    // Init with the stored window and size, then CreateSurfaceAt for the indexed surfaces 2, 1,
    // 0 that existed, with their sizes and the stored format, stopping at the first failure.
    // TRUE once Init succeeded.
    virtual BOOL ResetAllSurfaces() = 0;
    // Indexes are 0-2; another index gives FALSE (0, nothing) and does nothing.
    // CreateSurfaceAt is CreateSurface for surface index at width x height (0: the stored
    // width or height), kept for ResetAllSurfaces.
    virtual BOOL CreateSurfaceAt(int index, PixelFormat format, int width, int height) = 0;
    // RecreateSurfaceAt with the stored format.
    virtual BOOL ResizeSurfaceAt(int index, int width, int height) = 0;
    // Stores width x height as the renderer's size, releases surface index on every device,
    // then CreateSurfaceAt.
    virtual BOOL RecreateSurfaceAt(int index, PixelFormat format, int width, int height) = 0;
    // DrawFrame on surface index; its repairs are ResetAllSurfaces and RecreateSurfaceAt, and
    // after a lost surface the device whose lock failed decides between RestoreAllSurfaces and
    // ResetAllSurfaces. FALSE before Init.
    virtual BOOL DrawFrameAt(int index, const BYTE* src, ScaleMode mode, DrawFlags flags, int width,
                             int height) = 0;
    // Blits surface srcIndex (srcRect; NULL: all of it) into surface dstIndex at dstRect on
    // every device under the window that holds both. TRUE when a device blitted; FALSE when
    // none did (a fault inside a surface-to-surface blit counts as none); a lost surface
    // returns the result of RestoreAllSurfaces.
    // A destination index of -1 is the screen: dstRect is then a client rectangle (NULL: all of it).
    virtual BOOL BltSurface(int srcIndex, const RECT* srcRect, int dstIndex, const RECT* dstRect) = 0;
    // GetSurfaceDC and ReleaseSurfaceDC for surface index.
    virtual HDC GetSurfaceDCAt(int index) = 0;
    virtual void ReleaseSurfaceDCAt(int index) = 0;
    // FillColor and DrawBorder on surface index; TRUE at once, drawing nothing, while the
    // window is minimised.
    virtual BOOL FillColorAt(int index, int r, int g, int b, RECT rect) = 0;
    virtual BOOL DrawBorderAt(int index, RECT rect, int thickness, COLORREF color) = 0;
    virtual BOOL BlendImageAt(int index, const BYTE* image, int left, int top, int right, int bottom,
                              int alpha) = 0; // draws nothing, FALSE
    virtual BOOL BlendImageMaskedAt(int index, const BYTE* image, int left, int top, int right, int bottom,
                                    int alpha, const BYTE* mask) = 0; // draws nothing, FALSE
    // Restores, on every device under the window while IsReady holds, the primary surface and
    // then the indexed surfaces 2, 1, 0 that exist. TRUE when a device's primary surface was
    // restored.
    virtual BOOL RestoreAllSurfaces() = 0;
    // TRUE when a device under the window has its DirectDraw object and primary surface and
    // no such device lacks an indexed surface that was created.
    virtual BOOL IsReadyAllSurfaces() = 0;
    // reserved must be 0. Releases the DirectDraw objects (call Init again before drawing)
    // and hands out one rectangle per monitor. The list lives until the next ReleaseAll or
    // ReleaseAllSurfaces, including those that Init, Reset, GetMonitorRects, a failed
    // creation or a repairing DrawFrame run. FALSE, touching nothing, for a non-zero reserved
    // or a NULL out; FALSE when enumeration or memory fails or no device is found.
    virtual BOOL GetMonitorRects(int reserved, int ignored, MONITOR_RECT** out) = 0;

protected:
    ~INembrill() {}
};

// The version-2 renderer (Nembrill_Create with NEMBRILL2_VERSION): offscreen surfaces named
// by keys on every monitor, frames written through the conversion kernels and presented
// into a window. Its first six slots are the IQZ_Color conversions. Results are HRESULTs
// unless another type is given; a window of 0 stands for the one given to SetWindow.
// A result is S_OK, DirectDraw's code of the last step performed, or E_FAIL when no step
// decided. A key of DEFAULT_SURFACE_KEY stands for the default key, the last one made without
// a key pointer (BltSurface takes its keys as given; ResizeSurface and RecreateSurface take
// a NULL pointer for the default key and *key as given). Every surface is made on every
// device, black; an RGB request (PF_RGB555, PF_RGB565, PF_RGB24, PF_RGB32) takes the desktop
// format.
// Threads: every slot from ReleaseAll on takes the renderer's re-entrant lock, except Reserved
// and GetWindow; the six conversions keep no state. Order of use: SetWindow, Init,
// CreateSurface, per frame DrawFrame and Present (drawing between them), ReleaseAll or
// Nembrill_Release.
class INembrill2 : public IQZ_Color {
public:
    // Releases every surface (held device contexts included), clipper, primary surface and
    // DirectDraw object, forgets every key and frees the monitor list. Returns 1.
    virtual HRESULT ReleaseAll() = 0;
    // A DirectDraw device, primary surface and clipper per monitor, with the SetWindow window.
    // S_OK; the enumeration's failure; E_FAIL without a monitor; DirectDraw's failure. A
    // failure after the enumeration runs ReleaseAll (the keys are forgotten).
    // On a renderer that already has devices, Init releases them and makes them anew as
    // Rebuild does: the keys live on with their formats and sizes.
    virtual HRESULT Init() = 0;
    // Releases the devices, runs Init and re-creates every key's surfaces with its stored
    // format and size. A key that fails on a device ends that device's keys. Returns the last
    // step's result; a failing Init, or failing last step, runs ReleaseAll.
    virtual HRESULT Rebuild() = 0;
    // Makes a surface of width x height on every device (a PF_YUY2 key also gets an RGB copy
    // for Present) and writes its key to *outKey, or makes it the default key for a NULL
    // outKey. S_OK; E_FAIL before Init, for a size over 2048, a format outside
    // PF_RGB555..PF_YV12, an RGB or YUY2 request on a desktop of neither 16, 24 nor 32 bits, no
    // free key or no memory; DirectDraw's failure. A failure leaves no key behind.
    virtual HRESULT CreateSurface(PixelFormat format, int width, int height, UINT* outKey) = 0;
    // RecreateSurface with the key's format; E_FAIL for an unknown key.
    virtual HRESULT ResizeSurface(int width, int height, UINT* key) = 0;
    // CreateSurface into a new key, then DestroySurface of the old one; the new key is written
    // back to *key (or becomes the default key): use it from then on. S_OK; on failure
    // CreateSurface's result, the old key kept.
    virtual HRESULT RecreateSurface(PixelFormat format, int width, int height, UINT* key) = 0;
    // Releases the key's surfaces and forgets it; an unknown key is ignored. Returns S_OK; the
    // default key keeps its value.
    virtual HRESULT DestroySurface(UINT key) = 0;
    // Restores every primary surface and the key's surfaces. S_OK; the first failing
    // Restore's code; E_FAIL without devices.
    virtual HRESULT RestoreSurface(UINT key) = 0;
    // Writes the frame into the key's surface on every device under the window through the
    // cell [flags' filter][flags' source][surface format][mode]. The frame fills lockRect (NULL:
    // the surface): the packed source is that size times the mode's factors; DRAW_BOTTOM_UP
    // flips; SCALE_ANY writes nothing. S_OK when written (a NULL src only locks and unlocks).
    // E_FAIL at once for an unknown key, a src with flags or a mode that name no cell or on a
    // surface format without a cell, or a YUY2 lockRect with an odd left. A failing read, lock
    // or unlock gives its code. When no device took the frame (none under the window, a key
    // missing on one) or a surface was lost, the recovery decides: TestCooperativeLevel of the
    // first device (without one: Rebuild), then RestoreSurface(key) on success, Rebuild on a
    // changed display mode, else that failure; so S_OK can come back with nothing drawn.
    virtual HRESULT DrawFrame(HWND window, const BYTE* src, ScaleMode mode, DrawFlags flags,
                              const RECT* lockRect, UINT key) = 0;
    // Blits srcKey's surface (srcRect) into dstKey's (dstRect) on every device; NULL rectangles
    // are whole surfaces. The last blit's result; E_FAIL without devices or for a key missing
    // on a device; a lost surface gives RestoreSurface(dstKey)'s result.
    virtual HRESULT BltSurface(const RECT* srcRect, const RECT* dstRect, UINT srcKey, UINT dstKey) = 0;
    // Blits the key's surface (srcRect; NULL: all of it; a PF_YUY2 key through its RGB copy)
    // onto the screen at dstClientRect, client coordinates of the window (NULL: the client
    // area), on every device under the window. The last blit's result; E_FAIL when no device
    // is under the window, for a key missing on one, or when the client area cannot be read;
    // the clipper's failure at once; a lost surface gives RestoreSurface(key)'s result.
    virtual HRESULT Present(HWND window, const RECT* srcRect, const RECT* dstClientRect, UINT key) = 0;
    // Appends to the host's list one device context of the key's surface per device under the
    // window and holds them until ReleaseSurfaceDCs (or until the surface is released); the
    // host does not release them itself. S_OK; E_FAIL for a NULL list, without a device under
    // the window, for a key missing on one or without memory; GetDC's failure at once (what
    // was appended stays held: call ReleaseSurfaceDCs all the same).
    virtual HRESULT GetSurfaceDCs(HWND window, CSurfaceDCList* list, UINT key) = 0;
    // Gives back the key's device contexts on every device, then empties the whole list.
    // S_OK; E_FAIL for a NULL list or when none was held; ReleaseDC's failure at once (the
    // list is emptied all the same).
    virtual HRESULT ReleaseSurfaceDCs(CSurfaceDCList* list, UINT key) = 0;
    // FillColor to BlendImageMasked draw on the key's surface of every device under the
    // window; rect is not checked (DirectDraw refuses one outside the surface) and YUY2 fills
    // and borders round it out to even pixels. The last step's result; E_FAIL for a NULL
    // rect, before Init, when no device is under the window or for a key missing on one.
    virtual HRESULT FillColor(HWND window, int r, int g, int b, const RECT* rect, UINT key) = 0;
    // A YUY2 rect narrower or lower than two bands is filled.
    virtual HRESULT DrawBorder(HWND window, const RECT* rect, int thickness, COLORREF color, UINT key) = 0;
    // Image rows are read top-down. E_FAIL also for a NULL image or a YUY2 rect with an odd left.
    virtual HRESULT BlendImage(HWND window, const BYTE* image, const RECT* rect, int alpha, UINT key) = 0;
    virtual HRESULT BlendImageMasked(HWND window, const BYTE* image, const RECT* rect, int alpha,
                                     const BYTE* mask, UINT key) = 0;
    // One rectangle per monitor; NULL on failure or without monitors. A renderer with devices
    // is rebuilt first (a failure runs ReleaseAll); one without is only enumerated (Init then
    // rebuilds). The list stays valid until the next GetMonitorRects or ReleaseAll, from any
    // thread, including the ReleaseAll that a failing Init or Rebuild (DrawFrame's recovery
    // too) and Nembrill_Release run.
    virtual MONITOR_RECT* GetMonitorRects() = 0;
    virtual HRESULT Reserved(DWORD a, DWORD b, DWORD c) = 0; // does nothing, E_FAIL
    // TRUE when there is a device and every device has its DirectDraw object, primary surface
    // and the key's surface.
    virtual BOOL IsReady(UINT key) = 0;
    // The key's format after the desktop-format rule; PF_NONE for an unknown key.
    virtual PixelFormat GetFormat(UINT key) = 0;
    // GetFormat is PF_YV12; PF_YUY2; PF_RGB565, PF_RGB24 or PF_RGB32.
    virtual BOOL IsYV12(UINT key) = 0;
    virtual BOOL IsYUY2(UINT key) = 0;
    virtual BOOL IsRGB(UINT key) = 0;
    // The key's size; 0 for an unknown key.
    virtual int GetWidth(UINT key) = 0;
    virtual int GetHeight(UINT key) = 0;
    // Stores the window that a window of 0 stands for and that Init binds; returns 1.
    virtual HRESULT SetWindow(HWND window) = 0;
    // The SetWindow window, 0 before it.
    virtual HWND GetWindow() = 0;

protected:
    ~INembrill2() {}
};

#endif
