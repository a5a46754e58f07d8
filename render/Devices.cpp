/*
 * Creates offscreen surfaces in video memory and clears them, allocates and frees the device
 * records, and moves rectangles between client, screen and monitor coordinates. Both public
 * surface creators go through CreateOffscreen, then lock the new surface and clear its rows, and
 * they part ways when that Lock fails. For a frame, DecodeFrameCell turns draw flags into a table
 * cell, SurfaceTableFormat names the destination format, and ConvertFrameInto calls the kernel
 * those indices select. The monitor functions rest on MonitorRect, which needs the function
 * pointer in g_displayApi to be set before it gets a monitor handle.
 */
#include "render/Devices.h"

#include <cstring>

#include "render/PixelFormatTable.h"

namespace {

const BYTE kYuy2Black[4] = {16, 128, 16, 128};

// Pairs AfxAlloc with placement new so that DeleteDeviceRecord can undo both steps. If the
// constructor throws, the memory is freed before the exception travels on.
template <typename Record>
Record* ConstructRecord()
{
    void* memory = AfxAlloc(sizeof(Record));
    try {
        return new (memory) Record();
    } catch (...) {
        AfxFree(memory);
        throw;
    }
}

// FOURCC layouts of two bytes per pixel in Y, U, Y, V order or a reordering of it: a YUY2
// frame fits them byte for byte.
bool IsPacked422(DWORD fourCC)
{
    return fourCC == MAKEFOURCC('Y', 'U', 'Y', '2') || fourCC == MAKEFOURCC('U', 'Y', 'V', 'Y');
}

HRESULT CreateOffscreen(IDirectDraw7* dd, int format, int width, int height, IDirectDrawSurface7** out)
{
    *out = nullptr;
    // The row test must precede the use of format as an index into g_pixelFormatTable.
    if (!dd || !HasPixelFormatRow(format))
        return E_FAIL;
    DDSURFACEDESC2 desc = SurfaceDescription(DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT);
    desc.dwHeight = height;
    desc.dwWidth = width;
    // Asking for video memory outright makes creation fail when there is none left, with no
    // fallback to system memory.
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    desc.ddpfPixelFormat = g_pixelFormatTable[format];
    const HRESULT hr = dd->CreateSurface(&desc, out, nullptr);
    if (FAILED(hr))
        *out = nullptr;
    return hr;
}

} // namespace

DEVICE_INFO2::DEVICE_INFO2()
    : guidDevice(GUID()), hMonitor(nullptr), pDD(nullptr), pPrimary(nullptr), pClipper(nullptr),
      mapSurfaces(10), pNext(nullptr), nDesktopFormat(PF_NONE)
{
    szDescription[0] = '\0';
    // The hash table must be sized before the first surface is inserted.
    mapSurfaces.InitHashTable(MAX_SURFACE_KEY);
}

DDSURFACEDESC2 SurfaceDescription(DWORD flags)
{
    DDSURFACEDESC2 desc;
    ZeroMemory(&desc, sizeof(desc));
    // DirectDraw rejects a description whose dwSize is not set.
    desc.dwSize = sizeof(desc);
    desc.dwFlags = flags;
    return desc;
}

// The unnamed parameter only selects the overload. This record is zeroed and not constructed, so
// its pointers and handles start as null, which the drawing code tests for.
DEVICE_INFO* NewDeviceRecord(DEVICE_INFO*)
{
    DEVICE_INFO* record = static_cast<DEVICE_INFO*>(AfxAlloc(sizeof(DEVICE_INFO)));
    ZeroMemory(record, sizeof(DEVICE_INFO));
    return record;
}

// This record holds a map, so it needs its constructor and zeroed memory would not do.
DEVICE_INFO2* NewDeviceRecord(DEVICE_INFO2*)
{
    return ConstructRecord<DEVICE_INFO2>();
}

// Frees the record's memory alone. Surfaces and other objects it refers to must be released
// beforehand.
void DeleteDeviceRecord(DEVICE_INFO* record)
{
    AfxFree(record);
}

void DeleteDeviceRecord(DEVICE_INFO2* record)
{
    // Memory from AfxAlloc does not get its destructor run by AfxFree, so it is called by hand, or
    // the map's own storage would leak.
    record->~DEVICE_INFO2();
    AfxFree(record);
}

bool IsNullGuid(const GUID& guid)
{
    static const GUID kNull = {};
    return std::memcmp(&guid, &kNull, sizeof(GUID)) == 0;
}

RECT MonitorRect(HMONITOR monitor)
{
    // Without a monitor handle the rectangle is that of the primary screen.
    RECT rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (monitor) {
        MONITORINFO info = {};
        info.cbSize = sizeof(info);
        g_displayApi.pfnGetMonitorInfoA(monitor, &info);
        rect = info.rcMonitor;
    }
    return rect;
}

void FreeMonitorRects(MONITOR_RECT*& list)
{
    while (list) {
        // The link has to be read before the node is freed. The caller's pointer ends as null, so
        // a second call does nothing.
        MONITOR_RECT* next = list->pNext;
        AfxFree(list);
        list = next;
    }
}

// The result in out is moved to the monitor's origin but not clipped: {1900, 100, 2000, 200} on a
// monitor starting at 1920, 0 becomes {-20, 100, 80, 200}. When the two do not meet, out is left
// untouched.
BOOL RectMeetsMonitor(const RECT* rc, HMONITOR monitor, RECT* out)
{
    const RECT monitorRect = MonitorRect(monitor);
    RECT common;
    const POINT topLeft = {rc->left, rc->top};
    // IntersectRect reports nothing for an empty rectangle, so such a one counts by its top left
    // corner.
    const BOOL on = IntersectRect(&common, rc, &monitorRect)
        || (IsRectEmpty(rc) && PtInRect(&monitorRect, topLeft));
    if (on && out) {
        *out = *rc;
        OffsetRect(out, -monitorRect.left, -monitorRect.top);
    }
    return on;
}

bool IsWindowOnMonitor(HWND window, HMONITOR monitor)
{
    RECT rect;
    // If GetWindowRect fails, the window counts as being on no monitor.
    return GetWindowRect(window, &rect) && RectMeetsMonitor(&rect, monitor, nullptr);
}

RECT ClientRectToMonitor(HWND window, const RECT& clientRect, HMONITOR monitor)
{
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    const RECT monitorRect = MonitorRect(monitor);
    RECT rect = clientRect;
    // With the client origin at screen 2000, 150 and the monitor at 1920, 0, the rectangle moves
    // by 80, 150.
    OffsetRect(&rect, origin.x - monitorRect.left, origin.y - monitorRect.top);
    return rect;
}

void ClearSurfaceRows(BYTE* bits, LONG pitch, int format, int width, int height)
{
    // Whole pixel pairs of 4 bytes: a width of 5 takes 3 pairs, 12 bytes. The next line caps this
    // at the pitch, so a row cannot spill into the next one.
    const LONG yuy2Bytes = (width + 1) / 2 * 4;
    const LONG rowBytes = format == PF_YUY2 && yuy2Bytes < pitch ? yuy2Bytes : pitch;
    for (int y = 0; y < height; ++y) {
        BYTE* row = bits + static_cast<ptrdiff_t>(pitch) * y;
        // Zero bytes are not black in YUY2, because U and V have their neutral value at 128. The
        // other formats are simply zeroed over the full pitch.
        if (format == PF_YUY2) {
            for (LONG i = 0; i < rowBytes; ++i)
                row[i] = kYuy2Black[i & 3];
        } else {
            std::memset(row, 0, rowBytes);
        }
    }
}

HRESULT CreateClearedSurface(IDirectDraw7* dd, int format, int width, int height, IDirectDrawSurface7** out)
{
    HRESULT hr = CreateOffscreen(dd, format, width, height, out);
    if (FAILED(hr))
        return hr;
    DDSURFACEDESC2 locked = SurfaceDescription(0);
    hr = (*out)->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr);
    if (FAILED(hr)) {
        // The caller gets either a cleared surface or none when the Lock fails. A failing Unlock
        // further down is returned as well, but then the surface stays in *out.
        ReleaseAndClear(*out);
        return hr;
    }
    ClearSurfaceRows(static_cast<BYTE*>(locked.lpSurface), locked.lPitch, format, width, height);
    return (*out)->Unlock(nullptr);
}

HRESULT CreateSurfaceClearedIfLocked(IDirectDraw7* dd, int format, int width, int height,
                                     IDirectDrawSurface7** out)
{
    const HRESULT hr = CreateOffscreen(dd, format, width, height, out);
    if (FAILED(hr))
        return hr;
    DDSURFACEDESC2 locked = SurfaceDescription(0);
    // Clearing is optional here: if the Lock fails, the surface is kept uncleared and success is
    // returned. The size comes from the locked description and not from the arguments.
    if (SUCCEEDED((*out)->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr))) {
        ClearSurfaceRows(static_cast<BYTE*>(locked.lpSurface), locked.lPitch, format,
                         static_cast<int>(locked.dwWidth), static_cast<int>(locked.dwHeight));
        (*out)->Unlock(nullptr);
    }
    return hr;
}

bool DecodeFrameCell(DrawFlags flags, ScaleMode mode, int fallbackSource, FRAME_CELL* cell)
{
    static const PixelFormat kSourceFormats[8] = {PF_NONE,   PF_YUY2, PF_RGB32, PF_RGB24,
                                                  PF_RGB565, PF_YV12, PF_NONE,  PF_NONE};
    const unsigned filter = (flags & DRAW_FILTER_MASK) >> DRAW_FILTER_SHIFT;
    int source = kSourceFormats[(flags & DRAW_SOURCE_MASK) >> DRAW_SOURCE_SHIFT];
    // PF_NONE in the table means that the flags name no source format, so the caller's fallback is
    // used.
    if (source == PF_NONE)
        source = fallbackSource;
    // These bounds protect the table lookup in ConvertFrameInto. The cast to unsigned turns a
    // negative mode into a large number, so one comparison catches both ends. On false the cell is
    // not written.
    if (filter > FILTER_AVERAGE || source < 0 || source >= PF_NONE || static_cast<unsigned>(mode) > SCALE_ANY)
        return false;
    cell->filter = static_cast<ScaleFilter>(filter);
    cell->source = static_cast<PixelFormat>(source);
    cell->mode = mode;
    cell->bottomUp = (flags & DRAW_BOTTOM_UP) != 0;
    return true;
}

// Checks no index itself. DecodeFrameCell has bounded filter, source and mode, but the caller
// answers for destination, since SurfaceTableFormat can return PF_NONE. A negative height tells
// the kernel that the source is bottom-up.
void ConvertFrameInto(const CQZ_Scale& engine, const FRAME_CELL& cell, const BYTE* src, PixelFormat destination,
                      const DDSURFACEDESC2& locked, int width, int height)
{
    engine.m_kernelTable[cell.filter][cell.source][destination][cell.mode](
        engine, src, 0, static_cast<BYTE*>(locked.lpSurface), width, cell.bottomUp ? -height : height, locked.lPitch);
}

PixelFormat SurfaceTableFormat(const DDPIXELFORMAT& format)
{
    if (format.dwFlags == DDPF_FOURCC)
        return IsPacked422(format.dwFourCC) ? PF_YUY2 : PF_NONE;
    // The flags must equal DDPF_RGB exactly, so a palettised surface, which carries a further
    // flag, ends as PF_NONE.
    if (format.dwFlags == DDPF_RGB) {
        switch (format.dwRGBBitCount) {
        case 16: return PF_RGB565;
        case 24: return PF_RGB24;
        case 32: return PF_RGB32;
        default: break;
        }
    }
    return PF_NONE;
}
