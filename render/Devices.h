// The per-device records of the renderers and the steps both renderers share: enumeration,
// DirectDraw objects, cleared offscreen surfaces, monitors, and the frame flags.
#ifndef NEMBRILL_RENDER_DEVICES_H
#define NEMBRILL_RENDER_DEVICES_H

#include <windows.h>
#include <ddraw.h>

#include <new>

#include "NembrillV2.h"
#include "engine/CQZ_Scale.h"
#include "framework/Map.h"
#include "framework/Memory.h"
#include "render/DisplayApi.h"

enum { SURFACE_INDEX_COUNT = 3, MAX_SURFACE_SIZE = 2048 };

inline bool IsSurfaceIndex(int index)
{
    return index >= 0 && index < SURFACE_INDEX_COUNT;
}

// One device of a CNembrill; zero-filled when made.
struct DEVICE_INFO {
    GUID guidDevice;
    char szDescription[256];
    HMONITOR hMonitor;
    IDirectDraw7* pDD;
    IDirectDrawSurface7* pPrimary;
    IDirectDrawSurface7* pSurface[SURFACE_INDEX_COUNT];
    HDC hDC[SURFACE_INDEX_COUNT];
    DEVICE_INFO* pNext;
    int nFormat;
    int nBitsPerPixel;
};

// One keyed surface of a CNembrill2 on one device (or, in the key map, its description).
struct SURFACE_INFO {
    int nFormat;
    int nWidth;
    int nHeight;
    IDirectDrawSurface7* pSurface;
    IDirectDrawSurface7* pRgbSurface;
    HDC hDC;
};

typedef CMap<UINT, UINT, SURFACE_INFO*, SURFACE_INFO*> CSurfaceMap;

// One device of a CNembrill2.
struct DEVICE_INFO2 {
    DEVICE_INFO2();

    GUID guidDevice;
    char szDescription[256];
    HMONITOR hMonitor;
    IDirectDraw7* pDD;
    IDirectDrawSurface7* pPrimary;
    IDirectDrawClipper* pClipper;
    CSurfaceMap mapSurfaces;
    DEVICE_INFO2* pNext;
    int nDesktopFormat;
};

template <typename Interface>
void ReleaseAndClear(Interface*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

DDSURFACEDESC2 SurfaceDescription(DWORD flags);

// Records: made with the framework's allocator (raising its memory exception), deleted here.
DEVICE_INFO* NewDeviceRecord(DEVICE_INFO*);
DEVICE_INFO2* NewDeviceRecord(DEVICE_INFO2*);
void DeleteDeviceRecord(DEVICE_INFO* record);
void DeleteDeviceRecord(DEVICE_INFO2* record);

bool IsNullGuid(const GUID& guid);

// One device reported to an enumeration callback: a first record for the primary display
// driver (all-zero GUID) gives way to the device after it. FALSE ends the enumeration, with
// E_OUTOFMEMORY in status when no record could be made.
template <typename Record>
BOOL AppendEnumeratedDevice(Record*& head, HRESULT& status, const GUID* guid, LPCSTR description,
                            HMONITOR monitor)
{
    if (head && IsNullGuid(head->guidDevice)) {
        Record* rest = head->pNext;
        DeleteDeviceRecord(head);
        head = rest;
    }
    Record* record;
    try {
        record = NewDeviceRecord(static_cast<Record*>(nullptr));
    } catch (CMemoryException*) {
        status = E_OUTOFMEMORY;
        return FALSE;
    }
    if (guid)
        record->guidDevice = *guid;
    lstrcpynA(record->szDescription, description ? description : "", sizeof(record->szDescription));
    record->hMonitor = monitor;
    Record** tail = &head;
    while (*tail)
        tail = &(*tail)->pNext;
    *tail = record;
    return TRUE;
}

// A DirectDraw object for every record, at the normal cooperative level with the window;
// the first record also takes the window as focus window. Ends at the first failure.
template <typename Record>
HRESULT CreateDirectDrawObjects(Record* head, HWND window)
{
    HRESULT hr = S_OK;
    for (Record* device = head; device; device = device->pNext) {
        GUID* guid = IsNullGuid(device->guidDevice) ? nullptr : &device->guidDevice;
        hr = g_displayApi.pfnCreateEx(guid, reinterpret_cast<LPVOID*>(&device->pDD), IID_IDirectDraw7, nullptr);
        if (FAILED(hr))
            return hr;
        if (device == head) {
            hr = device->pDD->SetCooperativeLevel(window, DDSCL_SETFOCUSWINDOW);
            if (FAILED(hr))
                return hr;
        }
        hr = device->pDD->SetCooperativeLevel(window, DDSCL_NORMAL);
        if (FAILED(hr))
            return hr;
    }
    return hr;
}

// The monitor of a device in screen coordinates; monitor 0 is the whole screen.
RECT MonitorRect(HMONITOR monitor);

// Frees a monitor list and empties the pointer.
void FreeMonitorRects(MONITOR_RECT*& list);

// A new list (in `list`, which must be empty) with the monitor rectangle of every record;
// false, with the list empty again, when memory runs out.
template <typename Record>
bool BuildMonitorRects(const Record* head, MONITOR_RECT*& list)
{
    MONITOR_RECT** tail = &list;
    for (const Record* device = head; device; device = device->pNext) {
        try {
            *tail = static_cast<MONITOR_RECT*>(AfxAlloc(sizeof(MONITOR_RECT)));
        } catch (CMemoryException*) {
            FreeMonitorRects(list);
            return false;
        }
        (*tail)->rcMonitor = MonitorRect(device->hMonitor);
        (*tail)->pNext = nullptr;
        tail = &(*tail)->pNext;
    }
    return true;
}

// Whether rc meets the monitor (an empty rc by its top-left corner); out, when given,
// receives rc in the monitor's coordinates.
BOOL RectMeetsMonitor(const RECT* rc, HMONITOR monitor, RECT* out);

// Whether the window's rectangle lies on the monitor; FALSE when it cannot be read.
bool IsWindowOnMonitor(HWND window, HMONITOR monitor);

// A rectangle of the window's client area in the coordinates of the monitor's primary surface.
RECT ClientRectToMonitor(HWND window, const RECT& clientRect, HMONITOR monitor);

// Clears locked rows to black: YUY2 pairs to 16, 128, 16, 128, every other format to zero.
// Writes no byte past a row's pitch.
void ClearSurfaceRows(BYTE* bits, LONG pitch, int format, int width, int height);

// One offscreen surface in video memory, cleared; on a failed lock it is released again.
HRESULT CreateClearedSurface(IDirectDraw7* dd, int format, int width, int height, IDirectDrawSurface7** out);

// One offscreen surface in video memory, cleared over the size its lock reports; a failed
// lock leaves it uncleared and still made.
HRESULT CreateSurfaceClearedIfLocked(IDirectDraw7* dd, int format, int width, int height,
                                     IDirectDrawSurface7** out);

// The kernel-table indices a frame write takes from the flags; false when they name no cell.
struct FRAME_CELL {
    ScaleFilter filter;
    PixelFormat source;
    ScaleMode mode;
    bool bottomUp;
};
// A DrawSource of 0, 6 or 7 stands for `fallbackSource` (PF_NONE: refused).
bool DecodeFrameCell(DrawFlags flags, ScaleMode mode, int fallbackSource, FRAME_CELL* cell);

// Converts a frame into locked surface memory through the engine's cell for the destination
// format: `width` x `height` pixels, the height negated for bottom-up sources, the source
// rows tightly packed.
void ConvertFrameInto(const CQZ_Scale& engine, const FRAME_CELL& cell, const BYTE* src, PixelFormat destination,
                      const DDSURFACEDESC2& locked, int width, int height);

// The destination index of a surface's pixel format: a packed 4:2:2 FOURCC (YUY2, UYVY)
// is PF_YUY2, RGB goes by bit count; PF_NONE when the format names no cell (planar FOURCCs
// among them: a YUY2 frame does not fit them).
PixelFormat SurfaceTableFormat(const DDPIXELFORMAT& format);

#endif
