/*
 * Keeps DirectDraw surfaces under numeric keys, with one copy per display device, writes frames
 * into them and blits them to a window on the monitors it covers. Two sets of records work
 * together: m_mapKeys holds one description (format, width, height) per key, and the device
 * records hold the DirectDraw objects made from it, so the objects can be thrown away and built
 * again from the descriptions. The usual order is SetWindow, Init, CreateSurface, then DrawFrame
 * and Present, because surfaces can be created only once a device list exists. When drawing fails,
 * Recover either restores the surfaces or rebuilds the devices. Methods holding m_lock call others
 * that take it again, so it must be a lock that the same thread can re-enter.
 */
#include "render/CNembrill2.h"

#include "render/PixelFormatTable.h"
#include "render/SurfaceDrawing.h"

namespace {

// Serves both for the descriptions in m_mapKeys and for the per-device entries. The record comes
// from AfxAlloc and must be freed with AfxFree; CMemoryException passes through to the caller.
SURFACE_INFO* NewSurfaceInfo(int format, int width, int height)
{
    SURFACE_INFO* info = static_cast<SURFACE_INFO*>(AfxAlloc(sizeof(SURFACE_INFO)));
    // The zeroed pointers carry meaning later: a null pRgbSurface selects the direct path in
    // PresentOnDevice, and a null hDC means no device context is out.
    ZeroMemory(info, sizeof(SURFACE_INFO));
    info->nFormat = format;
    info->nWidth = width;
    info->nHeight = height;
    return info;
}

} // namespace

CNembrill2::CNembrill2()
    : m_hrEnum(S_OK), m_pMonitorRects(nullptr), m_pDevices(nullptr), m_mapKeys(10), m_defaultKey(DEFAULT_SURFACE_KEY),
      m_hDefaultWnd(nullptr)
{
    // The table size is also the upper bound of the search in FindFreeSurfaceKey, so it has to
    // stay equal to MAX_SURFACE_KEY. It is set here because an MFC map must be sized before its
    // first entry.
    m_mapKeys.InitHashTable(MAX_SURFACE_KEY);
}

CNembrill2::~CNembrill2()
{
    ReleaseAll();
}

// Turns the DEFAULT_SURFACE_KEY marker into the key that the last CreateSurface or RecreateSurface
// call without a key pointer stored. Until there has been one, the marker itself comes back.
UINT CNembrill2::ResolveKey(UINT key) const
{
    return key == DEFAULT_SURFACE_KEY ? m_defaultKey : key;
}

HWND CNembrill2::ResolveWindow(HWND window) const
{
    return window ? window : m_hDefaultWnd;
}

// Returns the record owned by m_mapKeys, or null for an unknown key. The pointer is good only
// while the lock is held, since DestroyKey and ReleaseAll free the record.
const SURFACE_INFO* CNembrill2::Description(UINT key)
{
    SURFACE_INFO* description = nullptr;
    m_mapKeys.Lookup(ResolveKey(key), description);
    return description;
}

void CNembrill2::ReleaseKey(DEVICE_INFO2* device, UINT key)
{
    SURFACE_INFO* info;
    if (!device->mapSurfaces.Lookup(key, info))
        return;
    // A device context still handed out belongs to the surface, so it goes back before the surface
    // is released.
    if (info->hDC) {
        info->pSurface->ReleaseDC(info->hDC);
        info->hDC = nullptr;
    }
    ReleaseAndClear(info->pRgbSurface);
    ReleaseAndClear(info->pSurface);
    AfxFree(info);
    device->mapSurfaces.RemoveKey(key);
}

// Takes a list the caller has already detached from m_pDevices, so the member never points at
// records being freed. Surfaces, clipper and primary surface go before the DirectDraw object that
// created them.
void CNembrill2::DestroyDevices(DEVICE_INFO2* devices)
{
    while (devices) {
        // The link is read first because the record is gone by the end of the pass.
        DEVICE_INFO2* next = devices->pNext;
        for (UINT key = 0; key < MAX_SURFACE_KEY; ++key)
            ReleaseKey(devices, key);
        ReleaseAndClear(devices->pClipper);
        ReleaseAndClear(devices->pPrimary);
        ReleaseAndClear(devices->pDD);
        DeleteDeviceRecord(devices);
        devices = next;
    }
}

// Drops the descriptions as well as the devices, so after this nothing is left for Rebuild to
// recreate; Rebuild therefore calls DestroyDevices when it wants to keep them. The default window
// and m_defaultKey stay as they are. The result 1 passes SUCCEEDED but is not equal to S_OK.
HRESULT CNembrill2::ReleaseAll()
{
    CSingleLock lock(&m_lock, TRUE);
    DEVICE_INFO2* devices = m_pDevices;
    m_pDevices = nullptr;
    DestroyDevices(devices);
    for (UINT key = 0; key < MAX_SURFACE_KEY; ++key) {
        SURFACE_INFO* description;
        if (m_mapKeys.Lookup(key, description)) {
            AfxFree(description);
            m_mapKeys.RemoveKey(key);
        }
    }
    FreeMonitorRects(m_pMonitorRects);
    return 1;
}

// The callback can only return a BOOL, so its own error travels through m_hrEnum, which is cleared
// first and returned when the enumeration call itself succeeds.
HRESULT CNembrill2::EnumDevices()
{
    m_hrEnum = S_OK;
    const HRESULT hr = g_displayApi.pfnEnumerateExA(&CNembrill2::EnumDevicesCallback, this,
                                                    DDENUM_ATTACHEDSECONDARYDEVICES);
    return FAILED(hr) ? hr : m_hrEnum;
}

BOOL WINAPI CNembrill2::EnumDevicesCallback(GUID* guid, LPSTR description, LPSTR, LPVOID context,
                                            HMONITOR monitor)
{
    CNembrill2* renderer = static_cast<CNembrill2*>(context);
    return AppendEnumeratedDevice(renderer->m_pDevices, renderer->m_hrEnum, guid, description, monitor);
}

BOOL CNembrill2::IsRectOnMonitor(const RECT* rc, HMONITOR monitor, RECT* out)
{
    return RectMeetsMonitor(rc, monitor, out);
}

HRESULT CNembrill2::Init()
{
    CSingleLock lock(&m_lock, TRUE);
    // An existing list means the devices are to be made anew. Rebuild sets m_pDevices to null
    // before it calls back here, which is what ends this mutual recursion.
    if (m_pDevices)
        return Rebuild();
    HRESULT hr = EnumDevices();
    if (FAILED(hr))
        return hr;
    hr = CreateDirectDrawObjects(m_pDevices, m_hDefaultWnd);
    if (FAILED(hr)) {
        ReleaseAll();
        return hr;
    }
    hr = CreatePrimarySurfaces(m_hDefaultWnd);
    if (FAILED(hr))
        ReleaseAll();
    return hr;
}

// Gives the devices that have a DirectDraw object a primary surface with a clipper, and notes the
// desktop's pixel format. The first failure ends the loop and leaves the objects made so far for
// the caller to release, as Init does through ReleaseAll. With no usable device the result stays
// E_FAIL.
HRESULT CNembrill2::CreatePrimarySurfaces(HWND window)
{
    CSingleLock lock(&m_lock, TRUE);
    HRESULT hr = E_FAIL;
    for (DEVICE_INFO2* device = m_pDevices; device; device = device->pNext) {
        if (!device->pDD)
            continue;
        DDSURFACEDESC2 desc = SurfaceDescription(DDSD_CAPS);
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY;
        hr = device->pDD->CreateSurface(&desc, &device->pPrimary, nullptr);
        if (FAILED(hr))
            return hr;
        hr = device->pDD->CreateClipper(0, &device->pClipper, nullptr);
        if (FAILED(hr))
            return hr;
        // Without a window the clipper is still created and attached; Present sets the window on
        // it before blitting.
        if (window) {
            hr = device->pClipper->SetHWnd(0, window);
            if (FAILED(hr))
                return hr;
        }
        hr = device->pPrimary->SetClipper(device->pClipper);
        if (FAILED(hr))
            return hr;
        DDSURFACEDESC2 primary = SurfaceDescription(DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT);
        if (SUCCEEDED(device->pPrimary->GetSurfaceDesc(&primary))) {
            // The format is chosen by bit count alone: 32 bits per pixel gives PF_RGB32, for
            // example. Another depth, or a failed query, leaves nDesktopFormat unchanged and is
            // not treated as an error.
            switch (primary.ddpfPixelFormat.dwRGBBitCount) {
            case 16: device->nDesktopFormat = PF_RGB565; break;
            case 24: device->nDesktopFormat = PF_RGB24; break;
            case 32: device->nDesktopFormat = PF_RGB32; break;
            default: break;
            }
        }
    }
    return hr;
}

HRESULT CNembrill2::CreateOffscreenSurface(IDirectDraw7* dd, PixelFormat format, int width, int height,
                                           IDirectDrawSurface7** out)
{
    CSingleLock lock(&m_lock, TRUE);
    return CreateClearedSurface(dd, format, width, height, out);
}

// Builds the surfaces of one key on one device and hands the record to the device's map. On
// failure everything made here is released again and the map has no new entry, so callers need to
// undo only the other devices.
HRESULT CNembrill2::CreateKeyOnDevice(DEVICE_INFO2* device, UINT key, int format, int width, int height)
{
    SURFACE_INFO* info;
    try {
        info = NewSurfaceInfo(format, width, height);
    } catch (CMemoryException*) {
        return E_FAIL;
    }
    HRESULT hr = S_OK;
    // A YUY2 key gets a second surface of the same size in the desktop format. PresentOnDevice
    // converts into it before going to the screen.
    if (format == PF_YUY2)
        hr = CreateOffscreenSurface(device->pDD, static_cast<PixelFormat>(device->nDesktopFormat), width, height,
                                    &info->pRgbSurface);
    if (SUCCEEDED(hr))
        hr = CreateOffscreenSurface(device->pDD, static_cast<PixelFormat>(format), width, height, &info->pSurface);
    if (SUCCEEDED(hr)) {
        // Inserting into the map can run out of memory after the surfaces exist, in which case the
        // cleanup below still owns them.
        try {
            device->mapSurfaces.SetAt(key, info);
            return hr;
        } catch (CMemoryException*) {
            hr = E_FAIL;
        }
    }
    ReleaseAndClear(info->pRgbSurface);
    ReleaseAndClear(info->pSurface);
    AfxFree(info);
    return hr;
}

// Replaces the device objects while keeping the descriptions, then creates the described surfaces
// under their old keys, so keys held by callers remain valid. The new surfaces are cleared and do
// not hold the earlier pictures. If Init fails, the descriptions are dropped too.
HRESULT CNembrill2::Rebuild()
{
    CSingleLock lock(&m_lock, TRUE);
    DEVICE_INFO2* devices = m_pDevices;
    m_pDevices = nullptr;
    DestroyDevices(devices);
    HRESULT hr = Init();
    if (FAILED(hr)) {
        ReleaseAll();
        return hr;
    }
    for (DEVICE_INFO2* device = m_pDevices; device; device = device->pNext) {
        for (UINT key = 0; key < MAX_SURFACE_KEY; ++key) {
            SURFACE_INFO* description;
            if (!m_mapKeys.Lookup(key, description))
                continue;
            hr = CreateKeyOnDevice(device, key, description->nFormat, description->nWidth, description->nHeight);
            if (FAILED(hr))
                break;
        }
    }
    if (FAILED(hr))
        ReleaseAll();
    return hr;
}

// Returns the lowest key without a description, or MAX_SURFACE_KEY when all are taken. The key is
// not reserved until CreateSurface stores its description, so the lock has to be held from the
// search to that point.
UINT CNembrill2::FindFreeSurfaceKey()
{
    CSingleLock lock(&m_lock, TRUE);
    SURFACE_INFO* description;
    for (UINT key = FIRST_SURFACE_KEY; key < m_mapKeys.GetHashTableSize(); ++key) {
        if (!m_mapKeys.Lookup(key, description))
            return key;
    }
    return MAX_SURFACE_KEY;
}

// Creates the surface on all devices or on none. The description is stored only after the last
// device succeeded, and a failure at any stage removes the key from the devices again. With outKey
// the caller receives the key; with null the new surface becomes the default one.
HRESULT CNembrill2::CreateSurface(PixelFormat format, int width, int height, UINT* outKey)
{
    CSingleLock lock(&m_lock, TRUE);
    const UINT key = FindFreeSurfaceKey();
    if (key >= MAX_SURFACE_KEY || !m_pDevices)
        return E_FAIL;
    SURFACE_INFO* description;
    try {
        description = NewSurfaceInfo(format, width, height);
    } catch (CMemoryException*) {
        return E_FAIL;
    }
    HRESULT hr = E_FAIL;
    for (DEVICE_INFO2* device = m_pDevices; device; device = device->pNext) {
        // Exactly MAX_SURFACE_SIZE is still accepted in either direction.
        if (width > MAX_SURFACE_SIZE || height > MAX_SURFACE_SIZE) {
            hr = E_FAIL;
            break;
        }
        // An RGB request is replaced by the device's desktop format. The description keeps that
        // concrete format, so GetFormat, ResizeSurface and Rebuild work with it and not with the
        // request.
        if (IsRgbRequest(description->nFormat))
            description->nFormat = device->nDesktopFormat;
        hr = CreateKeyOnDevice(device, key, description->nFormat, width, height);
        if (FAILED(hr))
            break;
    }
    if (SUCCEEDED(hr)) {
        try {
            m_mapKeys.SetAt(key, description);
        } catch (CMemoryException*) {
            hr = E_FAIL;
        }
    }
    if (FAILED(hr)) {
        // Devices the loop never reached have no entry for this key, and ReleaseKey returns at
        // once for them.
        for (DEVICE_INFO2* device = m_pDevices; device; device = device->pNext)
            ReleaseKey(device, key);
        AfxFree(description);
        return hr;
    }
    if (outKey)
        *outKey = key;
    else
        m_defaultKey = key;
    return hr;
}

HRESULT CNembrill2::ResizeSurface(int width, int height, UINT* key)
{
    CSingleLock lock(&m_lock, TRUE);
    SURFACE_INFO* description;
    if (!m_mapKeys.Lookup(key ? *key : m_defaultKey, description))
        return E_FAIL;
    return RecreateSurface(static_cast<PixelFormat>(description->nFormat), width, height, key);
}

// Creates the new surface before destroying the old one, so a failure leaves the old surface and
// its key usable. For a moment both exist, which takes a free key and memory for two. The key
// changes on success: the caller's variable, or m_defaultKey when key is null, is updated.
HRESULT CNembrill2::RecreateSurface(PixelFormat format, int width, int height, UINT* key)
{
    CSingleLock lock(&m_lock, TRUE);
    UINT newKey;
    // Passing &newKey keeps CreateSurface from changing m_defaultKey, which is still needed below
    // to find the old surface.
    HRESULT hr = CreateSurface(format, width, height, &newKey);
    if (FAILED(hr))
        return hr;
    DestroyKey(key ? *key : m_defaultKey);
    if (key)
        *key = newKey;
    else
        m_defaultKey = newKey;
    return S_OK;
}

// Succeeds for an unknown key as well, since there is then nothing to remove.
HRESULT CNembrill2::DestroySurface(UINT key)
{
    CSingleLock lock(&m_lock, TRUE);
    DestroyKey(ResolveKey(key));
    return S_OK;
}

void CNembrill2::DestroyKey(UINT key)
{
    for (DEVICE_INFO2* device = m_pDevices; device; device = device->pNext)
        ReleaseKey(device, key);
    SURFACE_INFO* description;
    if (m_mapKeys.Lookup(key, description)) {
        AfxFree(description);
        m_mapKeys.RemoveKey(key);
    }
}

// Restores the primary surface and the key's surfaces on each device, stopping at the first
// failure. DirectDraw gives back the memory but not the picture, so the contents have to be drawn
// again. E_FAIL remains if no device had anything to restore.
HRESULT CNembrill2::RestoreSurface(UINT key)
{
    CSingleLock lock(&m_lock, TRUE);
    key = ResolveKey(key);
    HRESULT hr = E_FAIL;
    for (DEVICE_INFO2* device = m_pDevices; device; device = device->pNext) {
        if (device->pPrimary) {
            hr = device->pPrimary->Restore();
            if (FAILED(hr))
                return hr;
        }
        SURFACE_INFO* info;
        if (!device->mapSurfaces.Lookup(key, info))
            continue;
        IDirectDrawSurface7* surfaces[2] = {info->pSurface, info->pRgbSurface};
        for (IDirectDrawSurface7* surface : surfaces) {
            if (!surface)
                continue;
            hr = surface->Restore();
            if (FAILED(hr))
                return hr;
        }
    }
    return hr;
}

// Writes one frame into one surface. FRAME_DONE means *hr holds the result, good or bad; with
// FRAME_SKIPPED and FRAME_REFUSED nothing was locked and *hr shows only that the description could
// be read. With a null src the surface is just locked and unlocked.
CNembrill2::FrameOutcome CNembrill2::WriteFrame(IDirectDrawSurface7* surface, const FRAME_CELL& cell,
                                                const BYTE* src, const RECT* lockRect, HRESULT* hr)
{
    DDSURFACEDESC2 desc = SurfaceDescription(DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT);
    *hr = surface->GetSurfaceDesc(&desc);
    if (FAILED(*hr))
        return FRAME_DONE;
    const DWORD formatFlags = desc.ddpfPixelFormat.dwFlags;
    // This compares the whole flag word, so a format with an additional flag, such as RGB with
    // alpha pixels, is skipped too.
    if (formatFlags != DDPF_FOURCC && formatFlags != DDPF_RGB)
        return FRAME_SKIPPED;
    const PixelFormat destination = SurfaceTableFormat(desc.ddpfPixelFormat);
    if (src && destination == PF_NONE)
        return FRAME_REFUSED;
    // YUY2 stores two pixels in four bytes with shared colour values. A rectangle starting at x =
    // 3 would begin in the middle of the pair 2 and 3.
    if (destination == PF_YUY2 && lockRect && !StartsOnPixelPair(*lockRect))
        return FRAME_REFUSED;
    DDSURFACEDESC2 locked = SurfaceDescription(0);
    *hr = surface->Lock(const_cast<RECT*>(lockRect), &locked, DDLOCK_WAIT, nullptr);
    if (FAILED(*hr))
        return FRAME_DONE;
    if (src) {
        // Lock returns a pointer to the rectangle's own top left corner, so the frame is fitted to
        // the rectangle: {10, 20, 330, 260} is written as 320 x 240. Without a rectangle the whole
        // surface counts.
        const int width = lockRect ? RectWidth(*lockRect) : static_cast<int>(desc.dwWidth);
        const int height = lockRect ? RectHeight(*lockRect) : static_cast<int>(desc.dwHeight);
        ConvertFrameInto(*this, cell, src, destination, locked, width, height);
    }
    *hr = surface->Unlock(const_cast<RECT*>(lockRect));
    return FRAME_DONE;
}

// Only the first device is asked for its state. Success leads to restoring the key's surfaces, and
// a changed display mode to a full rebuild, because objects made for the old mode cannot be
// restored. Other errors go back to the caller, who can try again with a later frame. A list that
// was merely enumerated has no DirectDraw object and is rebuilt.
HRESULT CNembrill2::Recover(UINT key)
{
    const HRESULT hr = m_pDevices && m_pDevices->pDD ? m_pDevices->pDD->TestCooperativeLevel() : Rebuild();
    if (SUCCEEDED(hr))
        return RestoreSurface(key);
    if (hr == DDERR_WRONGMODE)
        return Rebuild();
    return hr;
}

// Draws into the key's surface on the devices under the window. After E_FAIL or a lost surface it
// returns the result of Recover without writing the frame again, so success can also mean that
// only the surfaces are back.
HRESULT CNembrill2::DrawFrame(HWND window, const BYTE* src, ScaleMode mode, DrawFlags flags, const RECT* lockRect,
                              UINT key)
{
    CSingleLock lock(&m_lock, TRUE);
    FRAME_CELL cell = {};
    if ((src && !DecodeFrameCell(flags, mode, PF_NONE, &cell)) || !Description(key))
        return E_FAIL;
    // Kept apart from the result because a refused frame leaves a success code in written, which
    // would pass for a drawn frame. A refusal also bypasses Recover, as restoring surfaces would
    // not change an unsuitable format or rectangle.
    bool refused = false;
    const HRESULT hr = ForEachSurfaceUnderWindow(window, key, [&](SURFACE_INFO& info, HRESULT* result) {
        HRESULT written;
        const FrameOutcome outcome = WriteFrame(info.pSurface, cell, src, lockRect, &written);
        if (outcome == FRAME_SKIPPED)
            return true;
        refused = outcome == FRAME_REFUSED;
        if (!refused)
            *result = written;
        return !refused && SUCCEEDED(written);
    });
    if (refused)
        return E_FAIL;
    if (hr != E_FAIL && hr != DDERR_SURFACELOST)
        return hr;
    return Recover(ResolveKey(key));
}

// Copies between two keys separately on each device. A key absent from one device ends the call
// with E_FAIL, though devices earlier in the list may already have been copied.
HRESULT CNembrill2::BltSurface(const RECT* srcRect, const RECT* dstRect, UINT srcKey, UINT dstKey)
{
    CSingleLock lock(&m_lock, TRUE);
    HRESULT hr = E_FAIL;
    for (DEVICE_INFO2* device = m_pDevices; device; device = device->pNext) {
        SURFACE_INFO* source;
        SURFACE_INFO* destination;
        if (!device->mapSurfaces.Lookup(srcKey, source) || !device->mapSurfaces.Lookup(dstKey, destination))
            return E_FAIL;
        if (!source->pSurface || !destination->pSurface)
            continue;
        hr = destination->pSurface->Blt(const_cast<RECT*>(dstRect), source->pSurface, const_cast<RECT*>(srcRect),
                                        DDBLT_WAIT, nullptr);
        // The result becomes that of the restore; the blit is not repeated.
        if (hr == DDERR_SURFACELOST)
            hr = RestoreSurface(dstKey);
    }
    return hr;
}

// Without an RGB surface the picture goes straight to the primary surface. Otherwise it is
// converted from YUY2 first, and the sizes decide whether scaling happens before or after the
// conversion.
HRESULT CNembrill2::PresentOnDevice(DEVICE_INFO2* device, const SURFACE_INFO& info, HWND window,
                                    const RECT* srcRect, const RECT& dstClientRect)
{
    RECT dst = ClientRectToMonitor(window, dstClientRect, device->hMonitor);
    RECT* source = const_cast<RECT*>(srcRect);
    if (!info.pRgbSurface)
        return device->pPrimary->Blt(&dst, info.pSurface, source, DDBLT_WAIT, nullptr);
    // The RGB surface is as large as the YUY2 one, so a larger target does not fit into it. A 640
    // x 480 surface shown at 1280 x 720 is converted at its own size and then stretched on the way
    // to the screen.
    if (info.nWidth < RectWidth(dst) || info.nHeight < RectHeight(dst)) {
        const HRESULT hr = info.pRgbSurface->Blt(source, info.pSurface, source, DDBLT_WAIT, nullptr);
        if (FAILED(hr))
            return hr;
        return device->pPrimary->Blt(&dst, info.pRgbSurface, source, DDBLT_WAIT, nullptr);
    }
    // Here the target fits: a 1920 x 1080 surface shown at 1280 x 720 is scaled during conversion
    // into the corner {0, 0, 1280, 720}, then copied to the screen at equal size.
    RECT origin = {0, 0, RectWidth(dst), RectHeight(dst)};
    const HRESULT hr = info.pRgbSurface->Blt(&origin, info.pSurface, source, DDBLT_WAIT, nullptr);
    if (FAILED(hr))
        return hr;
    return device->pPrimary->Blt(&dst, info.pRgbSurface, &origin, DDBLT_WAIT, nullptr);
}

// Blits the key's surface to each monitor the window touches; a window on none of them gives
// E_FAIL. A null dstClientRect stands for the whole client area. After a lost surface the result
// is that of the restore, and the picture is not shown until the next call.
HRESULT CNembrill2::Present(HWND window, const RECT* srcRect, const RECT* dstClientRect, UINT key)
{
    CSingleLock lock(&m_lock, TRUE);
    window = ResolveWindow(window);
    key = ResolveKey(key);
    RECT client;
    if (!dstClientRect) {
        if (!GetClientRect(window, &client))
            return E_FAIL;
        dstClientRect = &client;
    }
    HRESULT hr = E_FAIL;
    for (DEVICE_INFO2* device = m_pDevices; device; device = device->pNext) {
        if (!IsWindowOnMonitor(window, device->hMonitor))
            continue;
        if (!device->pClipper)
            return E_FAIL;
        // The device has one clipper for all windows, so it is pointed at this call's window
        // before the blit.
        hr = device->pClipper->SetHWnd(0, window);
        if (FAILED(hr))
            return hr;
        SURFACE_INFO* info;
        if (!device->mapSurfaces.Lookup(key, info))
            return E_FAIL;
        if (!info->pSurface || !device->pPrimary)
            continue;
        hr = PresentOnDevice(device, *info, window, srcRect, *dstClientRect);
        if (hr == DDERR_SURFACELOST)
            hr = RestoreSurface(key);
    }
    return hr;
}

// Hands out one device context per surface under the window and also notes it in hDC, from where
// ReleaseSurfaceDCs and ReleaseKey return it. If a later device fails, the contexts already
// obtained stay in the list until ReleaseSurfaceDCs is called.
HRESULT CNembrill2::GetSurfaceDCs(HWND window, CSurfaceDCList* list, UINT key)
{
    CSingleLock lock(&m_lock, TRUE);
    if (!list || !m_pDevices)
        return E_FAIL;
    return ForEachSurfaceUnderWindow(window, key, [list](SURFACE_INFO& info, HRESULT* hr) {
        HDC dc = nullptr;
        *hr = info.pSurface->GetDC(&dc);
        if (FAILED(*hr))
            return false;
        try {
            list->AddTail(dc);
        } catch (CMemoryException*) {
            // The context is in neither the list nor hDC yet, so this is the last place that can
            // return it.
            info.pSurface->ReleaseDC(dc);
            *hr = E_FAIL;
            return false;
        }
        info.hDC = dc;
        return true;
    });
}

// Goes by the hDC noted on all devices and not by the list or the window, so a window moved to
// another monitor in the meantime makes no difference. The list is emptied even when a release
// fails. E_FAIL also results if no context was out.
HRESULT CNembrill2::ReleaseSurfaceDCs(CSurfaceDCList* list, UINT key)
{
    CSingleLock lock(&m_lock, TRUE);
    if (!list)
        return E_FAIL;
    key = ResolveKey(key);
    HRESULT hr = E_FAIL;
    for (DEVICE_INFO2* device = m_pDevices; device; device = device->pNext) {
        SURFACE_INFO* info;
        if (!device->mapSurfaces.Lookup(key, info) || !info->hDC)
            continue;
        hr = info->pSurface->ReleaseDC(info->hDC);
        if (FAILED(hr))
            break;
        info->hDC = nullptr;
    }
    list->RemoveAll();
    return hr;
}

// Refreshes the devices and returns a newly built array. The renderer owns it: the next call or
// ReleaseAll frees it, so callers must not keep it.
MONITOR_RECT* CNembrill2::GetMonitorRects()
{
    CSingleLock lock(&m_lock, TRUE);
    if (m_pDevices) {
        m_hrEnum = Rebuild();
        if (FAILED(m_hrEnum)) {
            ReleaseAll();
            return nullptr;
        }
    } else {
        // This only enumerates and creates no DirectDraw objects. A later Init finds the list and
        // goes through Rebuild, which enumerates again.
        m_hrEnum = EnumDevices();
        if (FAILED(m_hrEnum)) {
            DEVICE_INFO2* devices = m_pDevices;
            m_pDevices = nullptr;
            DestroyDevices(devices);
            return nullptr;
        }
    }
    FreeMonitorRects(m_pMonitorRects);
    BuildMonitorRects(m_pDevices, m_pMonitorRects);
    return m_pMonitorRects;
}

HRESULT CNembrill2::Reserved(DWORD, DWORD, DWORD)
{
    return E_FAIL;
}

// Requires the surface on every device, including monitors the window does not touch. It checks
// that the objects exist, not whether DirectDraw has lost them.
BOOL CNembrill2::IsReady(UINT key)
{
    CSingleLock lock(&m_lock, TRUE);
    if (!m_pDevices)
        return FALSE;
    key = ResolveKey(key);
    for (DEVICE_INFO2* device = m_pDevices; device; device = device->pNext) {
        SURFACE_INFO* info;
        if (!device->pDD || !device->pPrimary || !device->mapSurfaces.Lookup(key, info) || !info->pSurface)
            return FALSE;
    }
    return TRUE;
}

// Answers from the description, without asking a device; an unknown key gives PF_NONE, just as
// GetWidth and GetHeight give 0.
PixelFormat CNembrill2::GetFormat(UINT key)
{
    CSingleLock lock(&m_lock, TRUE);
    const SURFACE_INFO* description = Description(key);
    return description ? static_cast<PixelFormat>(description->nFormat) : PF_NONE;
}

BOOL CNembrill2::IsYV12(UINT key)
{
    return GetFormat(key) == PF_YV12;
}

BOOL CNembrill2::IsYUY2(UINT key)
{
    return GetFormat(key) == PF_YUY2;
}

BOOL CNembrill2::IsRGB(UINT key)
{
    const PixelFormat format = GetFormat(key);
    return format == PF_RGB565 || format == PF_RGB24 || format == PF_RGB32;
}

int CNembrill2::GetWidth(UINT key)
{
    CSingleLock lock(&m_lock, TRUE);
    const SURFACE_INFO* description = Description(key);
    return description ? description->nWidth : 0;
}

int CNembrill2::GetHeight(UINT key)
{
    CSingleLock lock(&m_lock, TRUE);
    const SURFACE_INFO* description = Description(key);
    return description ? description->nHeight : 0;
}

// Stores the window used when a call passes null. The clippers are not touched, since Present sets
// them itself. Like ReleaseAll it returns 1, so test the result with SUCCEEDED.
HRESULT CNembrill2::SetWindow(HWND window)
{
    CSingleLock lock(&m_lock, TRUE);
    m_hDefaultWnd = window;
    return 1;
}

HWND CNembrill2::GetWindow()
{
    return m_hDefaultWnd;
}
