/*
 * Shows video frames in a window through DirectDraw, using a linked list of device records and
 * acting on those whose monitor the window touches. Init enumerates the devices and creates their
 * DirectDraw objects and primary surfaces; surface creation, frame drawing and presenting follow
 * in that order. Drawing repairs the surfaces when the window has moved to another monitor,
 * converts the frame into a locked surface, and tries to recover when locking fails. Calls without
 * an index work on surface 0, while the indexed ones record their surfaces in a bit mask so that
 * they can be rebuilt or restored together.
 */
#include "render/CNembrill.h"

#include <cstdlib>

#include "frame/Globals.h"
#include "framework/FaultGuard.h"
#include "render/PixelFormatTable.h"

namespace {

bool FitsSurfaceSize(int width, int height)
{
    return width <= MAX_SURFACE_SIZE && height <= MAX_SURFACE_SIZE;
}

} // namespace

// The surface a frame operation writes and how it repairs and recovers: DrawFrame works on
// surface 0, DrawFrameAt on an index with the *AllSurfaces repairs.
struct CNembrill::FRAME_TARGET {
    int index;
    bool indexed;
};

CNembrill::CNembrill()
    : m_pMonitorRects(nullptr), m_pDevices(nullptr), m_nSurfaceMask(0), m_nSurfaceHeight(), m_nSurfaceWidth(),
      m_hrEnum(S_OK), m_hWnd(nullptr), m_nWidth(0), m_nHeight(0), m_rcBlt(), m_nFormat(PF_RGB32),
      m_dwTotalVidMem(0), m_dwFreeVidMem(0), m_dwUsedVidMem(0)
{
}

CNembrill::~CNembrill()
{
    ReleaseAll();
}

// Asked anew on every call, so the answer follows the window as it moves. A failing GetWindowRect
// counts as not under the window.
bool CNembrill::IsUnderWindow(DEVICE_INFO* device)
{
    RECT rect;
    return GetWindowRect(m_hWnd, &rect) && IsRectOnMonitor(&rect, device->hMonitor, nullptr);
}

void CNembrill::ReleaseSurface(DEVICE_INFO* device, int index)
{
    // The device context goes back through the surface it belongs to, so this must happen before
    // the surface is released. Without a surface just the handle is forgotten.
    if (device->hDC[index]) {
        if (device->pSurface[index])
            device->pSurface[index]->ReleaseDC(device->hDC[index]);
        device->hDC[index] = nullptr;
    }
    ReleaseAndClear(device->pSurface[index]);
}

// Releases in reverse order of creation: the numbered surfaces, then the primary, and last the
// DirectDraw object that made them.
void CNembrill::ReleaseDeviceObjects(DEVICE_INFO* device)
{
    for (int index = 0; index < SURFACE_INDEX_COUNT; ++index)
        ReleaseSurface(device, index);
    ReleaseAndClear(device->pPrimary);
    ReleaseAndClear(device->pDD);
}

BOOL CNembrill::ReleaseAll()
{
    DEVICE_INFO* devices = m_pDevices;
    // The list head is cleared before the walk, so the object no longer points at records that are
    // being deleted. Each next pointer is read before its record goes.
    m_pDevices = nullptr;
    while (devices) {
        DEVICE_INFO* next = devices->pNext;
        ReleaseDeviceObjects(devices);
        DeleteDeviceRecord(devices);
        devices = next;
    }
    FreeMonitorRects(m_pMonitorRects);
    // The result is always 0 and says nothing about success.
    return 0;
}

// Keeps the device records but empties them. RepairDevices later recognises such a record by its
// null pDD and runs a reset when the window is over it.
BOOL CNembrill::ReleaseAllSurfaces()
{
    m_nSurfaceMask = 0;
    for (DEVICE_INFO* device = m_pDevices; device; device = device->pNext)
        ReleaseDeviceObjects(device);
    FreeMonitorRects(m_pMonitorRects);
    return 0;
}

// The callback appends to m_pDevices, so the list has to be empty beforehand; Init and
// GetMonitorRects call ReleaseAll first.
HRESULT CNembrill::EnumDevices()
{
    m_hrEnum = S_OK;
    const HRESULT hr = g_displayApi.pfnEnumerateExA(&CNembrill::EnumDevicesCallback, this,
                                                    DDENUM_ATTACHEDSECONDARYDEVICES);
    if (FAILED(hr))
        return hr;
    // An allocation failure inside the callback reaches this point through m_hrEnum, because the
    // enumeration itself can still report success.
    return m_hrEnum == E_OUTOFMEMORY ? E_FAIL : S_OK;
}

BOOL WINAPI CNembrill::EnumDevicesCallback(GUID* guid, LPSTR description, LPSTR, LPVOID context, HMONITOR monitor)
{
    // A static callback has no object of its own, so EnumDevices passes this as the context.
    CNembrill* renderer = static_cast<CNembrill*>(context);
    return AppendEnumeratedDevice(renderer->m_pDevices, renderer->m_hrEnum, guid, description, monitor);
}

// The error code is ignored here, so callers must report the failure through their own return
// value.
void CNembrill::OnError(HRESULT)
{
}

BOOL CNembrill::IsRectOnMonitor(const RECT* rc, HMONITOR monitor, RECT* out)
{
    return RectMeetsMonitor(rc, monitor, out);
}

BOOL CNembrill::Init(HWND window, int width, int height)
{
    // The window and size are stored before anything can fail, so Reset can later repeat Init with
    // the same values.
    m_hWnd = window;
    m_nWidth = width;
    m_nHeight = height;
    ReleaseAll();
    if (EnumDevices() != S_OK)
        return FALSE;
    if (m_pDevices && !FitsSurfaceSize(width, height)) {
        ReleaseAll();
        return FALSE;
    }
    const HRESULT hr = CreateDirectDrawObjects(m_pDevices, window);
    if (FAILED(hr)) {
        OnError(hr);
        ReleaseAll();
        return FALSE;
    }
    // With no devices in the list this returns FALSE, so an empty enumeration cannot lead to a
    // successful Init.
    if (!CreatePrimarySurfaces()) {
        ReleaseAll();
        return FALSE;
    }
    // No numbered surface exists after Init. ResetAllSurfaces relies on saving the mask before it
    // calls here.
    m_nSurfaceMask = 0;
    return TRUE;
}

BOOL CNembrill::CreatePrimarySurfaces()
{
    BOOL made = FALSE;
    // Records without a DirectDraw object are skipped, but a failure on any other one ends the
    // walk with FALSE, and Init then releases what the earlier devices received.
    for (DEVICE_INFO* device = m_pDevices; device; device = device->pNext) {
        if (!device->pDD)
            continue;
        DDSURFACEDESC2 desc = SurfaceDescription(DDSD_CAPS);
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY;
        HRESULT hr = device->pDD->CreateSurface(&desc, &device->pPrimary, nullptr);
        IDirectDrawClipper* clipper = nullptr;
        // Each step runs only if the one before succeeded, so one check after the clipper's
        // release covers all four calls.
        if (SUCCEEDED(hr))
            hr = device->pDD->CreateClipper(0, &clipper, nullptr);
        if (SUCCEEDED(hr))
            hr = clipper->SetHWnd(0, m_hWnd);
        if (SUCCEEDED(hr))
            hr = device->pPrimary->SetClipper(clipper);
        // The primary surface takes its own reference in SetClipper, so the local one is dropped
        // whether or not attaching worked.
        if (clipper)
            clipper->Release();
        if (FAILED(hr)) {
            OnError(hr);
            return FALSE;
        }
        made = TRUE;
    }
    return made;
}

// Rebuilds everything from the stored window, size and format. The device list is replaced, so
// record pointers held from before are invalid afterwards.
BOOL CNembrill::Reset()
{
    if (!Init(m_hWnd, m_nWidth, m_nHeight))
        return FALSE;
    return CreateSurface(static_cast<PixelFormat>(m_nFormat));
}

BOOL CNembrill::ResetAllSurfaces()
{
    // Init sets the mask to zero, so it is saved here and put back before the loop that reads it.
    const int mask = m_nSurfaceMask;
    if (!Init(m_hWnd, m_nWidth, m_nHeight))
        return FALSE;
    m_nSurfaceMask = mask;
    // Goes from the highest index down and rebuilds each marked surface at its recorded size. TRUE
    // means that Init succeeded; a surface that cannot be made ends the loop without changing the
    // result.
    for (int index = SURFACE_INDEX_COUNT - 1; index >= 0; --index) {
        if ((mask & (1 << index))
            && !CreateSurfaceAt(index, static_cast<PixelFormat>(m_nFormat), m_nSurfaceWidth[index],
                                m_nSurfaceHeight[index]))
            break;
    }
    return TRUE;
}

int CNembrill::DesktopFormat(DEVICE_INFO* device)
{
    // Held until the function returns, so the depth query and the write to the record happen under
    // one lock.
    CSingleLock lock(&g_desktopDepthLock, TRUE);
    HDC dc = ::GetDC(m_hWnd);
    device->nBitsPerPixel = g_displayApi.pfnGetDeviceCaps(dc, BITSPIXEL);
    ::ReleaseDC(m_hWnd, dc);
    // Any depth other than 16 or 24 maps to PF_RGB32, and so does a depth of 8.
    switch (device->nBitsPerPixel) {
    case 16: return PF_RGB565;
    case 24: return PF_RGB24;
    default: return PF_RGB32;
    }
}

BOOL CNembrill::CreateSurface(PixelFormat format)
{
    return CreateSurfaces(0, format, m_nWidth, m_nHeight, false);
}

BOOL CNembrill::CreateSurfaceAt(int index, PixelFormat format, int width, int height)
{
    if (!IsSurfaceIndex(index))
        return FALSE;
    // Zero stands for the stored size, separately for each dimension: with a stored size of 640 x
    // 480, a request for 0 x 240 makes a 640 x 240 surface.
    return CreateSurfaces(index, format, width ? width : m_nWidth, height ? height : m_nHeight, true);
}

// Surface [index] on every device under the window. The indexed form records the size and
// the index, and a failure releases the surfaces only; otherwise it releases everything.
BOOL CNembrill::CreateSurfaces(int index, PixelFormat format, int width, int height, bool indexed)
{
    // Checked before m_nFormat is assigned, so an unknown format leaves the current one in place.
    if (!HasPixelFormatRow(format))
        return FALSE;
    m_nFormat = format;
    if (!m_pDevices)
        return FALSE;
    int created = format;
    BOOL made = FALSE;
    for (DEVICE_INFO* device = m_pDevices; device; device = device->pNext) {
        if (!IsUnderWindow(device))
            continue;
        if (indexed) {
            m_nSurfaceWidth[index] = width;
            m_nSurfaceHeight[index] = height;
        }
        // Tested before ReleaseSurface, so an oversized request leaves the existing surface on
        // this device alone.
        if (!FitsSurfaceSize(width, height))
            return FALSE;
        ReleaseSurface(device, index);
        // An RGB request is replaced by the format of the desktop, and the replacement carries
        // over to the next device. m_nFormat keeps what was asked for, while device->nFormat
        // records what was made.
        if (IsRgbRequest(created))
            created = DesktopFormat(device);
        if (!device->pDD)
            continue;
        const HRESULT hr = CreateSurfaceClearedIfLocked(device->pDD, created, width, height, &device->pSurface[index]);
        if (FAILED(hr)) {
            OnError(hr);
            if (indexed)
                ReleaseAllSurfaces();
            else
                ReleaseAll();
            return FALSE;
        }
        if (indexed)
            m_nSurfaceMask |= 1 << index;
        // There is one format per device, not per surface, so the latest creation decides it for
        // all indexes. WriteFrame compares the locked surface with this value and refuses a
        // mismatch.
        device->nFormat = created;
        made = TRUE;
    }
    // FALSE also when no device was under the window, even though nothing failed.
    return made;
}

BOOL CNembrill::RecreateSurface(PixelFormat format, int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
    // Releases the surface on all devices, including those the window has left, because
    // CreateSurface replaces it only on devices under the window.
    for (DEVICE_INFO* device = m_pDevices; device; device = device->pNext)
        ReleaseSurface(device, 0);
    return CreateSurface(format);
}

BOOL CNembrill::RecreateSurfaceAt(int index, PixelFormat format, int width, int height)
{
    if (!IsSurfaceIndex(index))
        return FALSE;
    // The new size becomes the object's stored size too, which DrawFrameOn uses when it is called
    // without one.
    m_nWidth = width;
    m_nHeight = height;
    for (DEVICE_INFO* device = m_pDevices; device; device = device->pNext)
        ReleaseSurface(device, index);
    return CreateSurfaceAt(index, format, width, height);
}

BOOL CNembrill::ResizeSurface(int width, int height)
{
    return RecreateSurface(static_cast<PixelFormat>(m_nFormat), width, height);
}

BOOL CNembrill::ResizeSurfaceAt(int index, int width, int height)
{
    return RecreateSurfaceAt(index, static_cast<PixelFormat>(m_nFormat), width, height);
}

BOOL CNembrill::DrawFrame(const BYTE* src, ScaleMode mode, DrawFlags flags, int width, int height)
{
    return DrawFrameOn({0, false}, src, mode, flags, width, height);
}

BOOL CNembrill::DrawFrameAt(int index, const BYTE* src, ScaleMode mode, DrawFlags flags, int width, int height)
{
    // The index is used directly to subscript pSurface further on, so it has to be checked before
    // the target is built.
    if (!IsSurfaceIndex(index))
        return FALSE;
    return DrawFrameOn({index, true}, src, mode, flags, width, height);
}

// The surfaces follow the window: a device under it without objects is reset, one under it
// without the surface gets it, one away from it that holds the surface loses it (the
// re-creation makes the surface under the window only). After a repair the walk starts
// again at the second record of the new list. False when a repair fails.
bool CNembrill::RepairDevices(const FRAME_TARGET& target)
{
    DEVICE_INFO* device = m_pDevices;
    while (device) {
        const bool under = IsUnderWindow(device);
        // A device that has its DirectDraw object but no primary surface matches neither repair
        // case and is passed over.
        const bool ready = device->pDD && device->pPrimary;
        const bool hasSurface = device->pSurface[target.index] != nullptr;
        BOOL repaired;
        if (under && !device->pDD)
            repaired = target.indexed ? ResetAllSurfaces() : Reset();
        else if (ready && under != hasSurface)
            repaired = target.indexed ? RecreateSurfaceAt(target.index, static_cast<PixelFormat>(m_nFormat), m_nWidth,
                                                          m_nHeight)
                                      : RecreateSurface(static_cast<PixelFormat>(m_nFormat), m_nWidth, m_nHeight);
        else {
            device = device->pNext;
            continue;
        }
        if (!repaired)
            return false;
        // A reset deletes the old records, so device may dangle and the walk has to restart from
        // m_pDevices. An empty list ends it.
        device = m_pDevices ? m_pDevices->pNext : nullptr;
    }
    return true;
}

// Writes one frame into surface [index] of a device, checked against the locked surface:
// the size must fit it and its format must be the one the record says it has.
CNembrill::FrameOutcome CNembrill::WriteFrame(DEVICE_INFO* device, int index, const FRAME_CELL* cell,
                                              const BYTE* src, int width, int height, HRESULT* hr)
{
    IDirectDrawSurface7* surface = device->pSurface[index];
    DDSURFACEDESC2 desc = SurfaceDescription(DDSD_HEIGHT | DDSD_WIDTH);
    if (FAILED(surface->GetSurfaceDesc(&desc)))
        return FRAME_SKIPPED;
    const DWORD formatFlags = desc.ddpfPixelFormat.dwFlags;
    // The flags must equal one of these values exactly, so a surface with any additional flag is
    // skipped.
    if (formatFlags != DDPF_FOURCC && formatFlags != DDPF_RGB)
        return FRAME_SKIPPED;
    DDSURFACEDESC2 locked = SurfaceDescription(0);
    *hr = surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr);
    // The error code goes back through hr, where RecoverFrame uses it to tell a lost surface from
    // other failures.
    if (FAILED(*hr))
        return FRAME_LOCK_FAILED;
    FrameOutcome outcome = FRAME_WRITTEN;
    // A null src still locks and unlocks the surface and counts as written, which tests the
    // surface without changing its pixels.
    if (src) {
        // Height may be negative and is compared by magnitude, so -480 fits a surface 480 lines
        // high. The width must be positive.
        const bool fits = width > 0 && width <= static_cast<int>(locked.dwWidth) && height != 0
            && std::abs(height) <= static_cast<int>(locked.dwHeight);
        const PixelFormat destination = static_cast<PixelFormat>(device->nFormat);
        if (fits && MatchesPixelFormatRow(locked.ddpfPixelFormat, destination))
            ConvertFrameInto(*this, *cell, src, destination, locked, width, height);
        else
            outcome = FRAME_REFUSED;
    }
    // Written and refused frames both arrive here, so a successful lock is always paired with an
    // unlock.
    surface->Unlock(nullptr);
    return outcome;
}

BOOL CNembrill::DrawFrameOn(const FRAME_TARGET& target, const BYTE* src, ScaleMode mode, DrawFlags flags, int width,
                            int height)
{
    FRAME_CELL cell = {};
    // The format and mode are decoded before any device is touched. Without src the cell stays
    // zeroed, and WriteFrame does not read it.
    if (src && !DecodeFrameCell(flags, mode, m_nFormat, &cell))
        return FALSE;
    if (!m_pDevices && target.indexed)
        return FALSE;
    if (!RepairDevices(target))
        return FALSE;
    // If either value is zero both are replaced, so a call with 640 x 0 uses the stored width as
    // well.
    if (!width || !height) {
        width = m_nWidth;
        height = m_nHeight;
    }
    BOOL written = FALSE;
    bool refused = false;
    HRESULT hr = E_FAIL;
    DEVICE_INFO* failed = nullptr;
    // Stops at the first device that cannot be locked, leaving its record in failed and its error
    // code in hr.
    for (DEVICE_INFO* device = m_pDevices; device && !failed; device = device->pNext) {
        if (!IsUnderWindow(device) || !device->pSurface[target.index])
            continue;
        switch (WriteFrame(device, target.index, &cell, src, width, height, &hr)) {
        case FRAME_WRITTEN: written = TRUE; break;
        case FRAME_REFUSED: refused = true; break;
        case FRAME_LOCK_FAILED: failed = device; break;
        case FRAME_SKIPPED: break;
        }
    }
    // A refusal outweighs success elsewhere: when one monitor took the frame and another refused
    // it, the result is FALSE and no recovery is tried.
    if (refused)
        return FALSE;
    // One written device is enough for TRUE, even if a later one could not be locked. Recovery
    // runs only when no device took or refused the frame.
    if (written)
        return TRUE;
    return RecoverFrame(target, failed, hr);
}

// Always returns FALSE, because the frame is not drawn again here; a later draw call uses whatever
// was recovered.
BOOL CNembrill::RecoverFrame(const FRAME_TARGET& target, DEVICE_INFO* failedDevice, HRESULT hr)
{
    if (target.indexed) {
        if (failedDevice && hr == DDERR_SURFACELOST) {
            const HRESULT test = failedDevice->pDD->TestCooperativeLevel();
            // When the device is usable again, restoring its surfaces is enough. After a display
            // mode change they no longer match the screen and have to be rebuilt.
            if (SUCCEEDED(test))
                RestoreAllSurfaces();
            else if (test == DDERR_WRONGMODE)
                ResetAllSurfaces();
            else
                OnError(test);
        } else {
            OnError(hr);
        }
        return FALSE;
    }
    // Remembered now because hr is overwritten below with the cooperative level of the first
    // device that has a DirectDraw object.
    const bool lost = failedDevice && hr == DDERR_SURFACELOST;
    DEVICE_INFO* first = m_pDevices;
    while (first && !first->pDD)
        first = first->pNext;
    if (first)
        hr = first->pDD->TestCooperativeLevel();
    // A mode change leads to a reset whether or not a surface was lost. A lost surface whose
    // device is still unusable is left for a later call, without reporting an error.
    if (hr == DDERR_WRONGMODE)
        Reset();
    else if (lost && SUCCEEDED(hr))
        RestoreSurfaces();
    else if (!lost)
        OnError(hr);
    return FALSE;
}

BOOL CNembrill::Present(const RECT* srcRect, const RECT* dstClientRect)
{
    if (!m_pDevices)
        return FALSE;
    // Declared outside the block because dstClientRect may point to it until the last device has
    // been handled.
    RECT client;
    if (!dstClientRect) {
        if (!GetClientRect(m_hWnd, &client))
            return FALSE;
        dstClientRect = &client;
    }
    BOOL presented = FALSE;
    for (DEVICE_INFO* device = m_pDevices; device; device = device->pNext) {
        if (!IsUnderWindow(device))
            continue;
        // Client coordinates are translated for each monitor, so m_rcBlt ends up holding the
        // rectangle of the last device under the window.
        m_rcBlt = ClientRectToMonitor(m_hWnd, *dstClientRect, device->hMonitor);
        if (!device->pDD || !device->pPrimary || !device->pSurface[0])
            continue;
        const HRESULT hr =
            device->pPrimary->Blt(&m_rcBlt, device->pSurface[0], const_cast<RECT*>(srcRect), DDBLT_WAIT, nullptr);
        // A lost surface ends the walk with the result of the restore, so TRUE can also mean that
        // the surfaces were restored and nothing was copied to this device.
        if (hr == DDERR_SURFACELOST)
            return RestoreSurfaces();
        if (FAILED(hr))
            OnError(hr);
        else
            presented = TRUE;
    }
    return presented;
}

BOOL CNembrill::PresentFast(int x, int y)
{
    if (!m_pDevices)
        return FALSE;
    BOOL presented = FALSE;
    for (DEVICE_INFO* device = m_pDevices; device; device = device->pNext) {
        // IsReady covers all devices under the window, so the primary and surface 0 used below
        // exist, and one incomplete device holds back the others too.
        if (!IsUnderWindow(device) || !IsReady())
            continue;
        // Any failure ends the call at once, whereas Present reports it and continues with the
        // next device.
        if (FAILED(device->pPrimary->BltFast(x, y, device->pSurface[0], nullptr, DDBLTFAST_WAIT)))
            return FALSE;
        presented = TRUE;
    }
    return presented;
}

namespace {

// Carries the arguments and the result of one blit through the single void pointer that
// RunCatchingFaults passes on.
struct SURFACE_BLT {
    IDirectDrawSurface7* target;
    RECT* dstRect;
    IDirectDrawSurface7* source;
    RECT* srcRect;
    HRESULT hr;
};

void BltBetweenSurfaces(void* context)
{
    SURFACE_BLT* blt = static_cast<SURFACE_BLT*>(context);
    blt->hr = blt->target->Blt(blt->dstRect, blt->source, blt->srcRect, DDBLT_WAIT, nullptr);
}

} // namespace

// A dstIndex of -1 means the primary surface, with dstRect in client coordinates. Other values
// name a numbered surface, with dstRect in that surface's own pixels.
BOOL CNembrill::BltSurface(int srcIndex, const RECT* srcRect, int dstIndex, const RECT* dstRect)
{
    if (!IsSurfaceIndex(srcIndex) || (dstIndex != -1 && !IsSurfaceIndex(dstIndex)))
        return FALSE;
    RECT client;
    // Only the primary gets the client area as its default. For a numbered surface a null
    // rectangle goes on to DirectDraw, which takes it as the whole surface.
    if (dstIndex == -1 && !dstRect) {
        if (!GetClientRect(m_hWnd, &client))
            return FALSE;
        dstRect = &client;
    }
    BOOL blitted = FALSE;
    for (DEVICE_INFO* device = m_pDevices; device; device = device->pNext) {
        IDirectDrawSurface7* source = device->pSurface[srcIndex];
        IDirectDrawSurface7* target = dstIndex == -1 ? device->pPrimary : device->pSurface[dstIndex];
        if (!IsUnderWindow(device) || !device->pDD || !source || !target)
            continue;
        HRESULT hr;
        if (dstIndex == -1) {
            m_rcBlt = ClientRectToMonitor(m_hWnd, *dstRect, device->hMonitor);
            hr = target->Blt(&m_rcBlt, source, const_cast<RECT*>(srcRect), DDBLT_WAIT, nullptr);
        } else {
            SURFACE_BLT blt = {target, const_cast<RECT*>(dstRect), source, const_cast<RECT*>(srcRect), E_FAIL};
            // When the guarded call reports failure, this device is skipped and blt.hr is not
            // looked at.
            if (!RunCatchingFaults(&BltBetweenSurfaces, &blt))
                continue;
            hr = blt.hr;
        }
        if (hr == DDERR_SURFACELOST)
            return RestoreAllSurfaces();
        if (SUCCEEDED(hr))
            blitted = TRUE;
    }
    return blitted;
}

BOOL CNembrill::RestoreSurfaces()
{
    BOOL restored = FALSE;
    for (DEVICE_INFO* device = m_pDevices; device; device = device->pNext) {
        if (!IsUnderWindow(device) || !IsReady())
            continue;
        // Both surfaces exist because IsReady has checked them. Restoring brings back the surface
        // memory but not its pixels, so a new frame has to be drawn afterwards.
        HRESULT hr = device->pPrimary->Restore();
        if (SUCCEEDED(hr))
            hr = device->pSurface[0]->Restore();
        if (FAILED(hr)) {
            OnError(hr);
            return FALSE;
        }
        restored = TRUE;
    }
    return restored;
}

BOOL CNembrill::RestoreAllSurfaces()
{
    BOOL restored = FALSE;
    for (DEVICE_INFO* device = m_pDevices; device; device = device->pNext) {
        if (!IsUnderWindow(device) || !IsReady())
            continue;
        // A primary that cannot be restored skips only this device, while RestoreSurfaces gives up
        // altogether.
        if (FAILED(device->pPrimary->Restore()))
            continue;
        // Visits the recorded indexes from the top down and stops at the first that fails. The
        // device still counts as restored, because its primary was.
        for (int index = SURFACE_INDEX_COUNT - 1; index >= 0; --index) {
            if (!(m_nSurfaceMask & (1 << index)) || !device->pSurface[index])
                continue;
            if (FAILED(device->pSurface[index]->Restore()))
                break;
        }
        restored = TRUE;
    }
    return restored;
}

// Each device under the window must have its DirectDraw object, primary and surface 0. With none
// under the window, or an empty list, the answer is FALSE.
BOOL CNembrill::IsReady()
{
    BOOL under = FALSE;
    for (DEVICE_INFO* device = m_pDevices; device; device = device->pNext) {
        if (!IsUnderWindow(device))
            continue;
        if (!device->pDD || !device->pPrimary || !device->pSurface[0])
            return FALSE;
        under = TRUE;
    }
    return under;
}

BOOL CNembrill::IsReadyAllSurfaces()
{
    BOOL ready = FALSE;
    for (DEVICE_INFO* device = m_pDevices; device; device = device->pNext) {
        // Incomplete devices are ignored here, whereas IsReady fails on them; at least one
        // complete device must be under the window.
        if (!IsUnderWindow(device) || !device->pDD || !device->pPrimary)
            continue;
        for (int index = 0; index < SURFACE_INDEX_COUNT; ++index) {
            // Only recorded indexes count, so with an empty mask a complete device is ready
            // without any numbered surface.
            if ((m_nSurfaceMask & (1 << index)) && !device->pSurface[index])
                return FALSE;
        }
        ready = TRUE;
    }
    return ready;
}

// This is the requested format. The one actually used for an RGB request is kept in each device
// record.
PixelFormat CNembrill::GetFormat()
{
    return static_cast<PixelFormat>(m_nFormat);
}

BOOL CNembrill::IsYV12()
{
    return m_nFormat == PF_YV12;
}

BOOL CNembrill::IsYUY2()
{
    return m_nFormat == PF_YUY2;
}

BOOL CNembrill::IsRGB()
{
    return IsRgbRequest(m_nFormat);
}

int CNembrill::GetWidth()
{
    return m_nWidth;
}

int CNembrill::GetHeight()
{
    return m_nHeight;
}

HWND CNembrill::GetWindow()
{
    return m_hWnd;
}

BOOL CNembrill::GetMonitorRects(int reserved, int, MONITOR_RECT** out)
{
    if (!out || reserved)
        return FALSE;
    // Discards the devices and all their surfaces to enumerate afresh, so Init has to run again
    // before anything can be drawn.
    ReleaseAll();
    if (EnumDevices() != S_OK || !m_pDevices)
        return FALSE;
    if (!BuildMonitorRects(m_pDevices, m_pMonitorRects))
        return FALSE;
    *out = m_pMonitorRects;
    // The returned list still belongs to this object: ReleaseAll and ReleaseAllSurfaces free it,
    // so callers must neither free it nor keep it beyond those calls.
    return TRUE;
}

BOOL CNembrill::QueryVideoMemory()
{
    // Only the first device in the list is queried, whichever monitor the window is on.
    if (!m_pDevices || !m_pDevices->pDD)
        return FALSE;
    DDSCAPS2 caps = {};
    caps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
    DWORD total = 0;
    DWORD free = 0;
    if (FAILED(m_pDevices->pDD->GetAvailableVidMem(&caps, &total, &free)))
        return FALSE;
    // The three fields change together and only after a successful query. A total of 64 with 40
    // free gives 24 used.
    m_dwTotalVidMem = total;
    m_dwFreeVidMem = free;
    m_dwUsedVidMem = total - free;
    return TRUE;
}

BOOL CNembrill::ExtendDesktop()
{
    HDC screen = ::GetDC(nullptr);
    // The width of the primary screen, used below as the distance to shift the second display.
    const int width = g_displayApi.pfnGetDeviceCaps(screen, HORZRES);
    ::ReleaseDC(nullptr, screen);
    for (DWORD index = 0;; ++index) {
        DISPLAY_DEVICEA device = {};
        device.cb = sizeof(device);
        // The end of the adapter list means there was no secondary display to move, which counts
        // as success.
        if (!g_displayApi.pfnEnumDisplayDevicesA(nullptr, index, &device, 0))
            return TRUE;
        DEVMODEA mode = {};
        mode.dmSize = sizeof(mode);
        // Read before the test for the primary display, so missing settings on any adapter reached
        // end the call with FALSE.
        if (!g_displayApi.pfnEnumDisplaySettingsA(device.DeviceName, ENUM_REGISTRY_SETTINGS, &mode))
            return FALSE;
        if (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE)
            continue;
        // Moves the display right by the primary's width: a stored x of 0 becomes 1920 on a screen
        // 1920 pixels wide.
        mode.dmPosition.x += width;
        // Naming only the position keeps the other values in mode, such as the resolution, from
        // being applied.
        mode.dmFields = DM_POSITION;
        const LONG changed = g_displayApi.pfnChangeDisplaySettingsExA(device.DeviceName, &mode, nullptr,
                                                                      CDS_UPDATEREGISTRY | CDS_NORESET, nullptr);
        // The call above only writes the new position to the registry; this one, with a null mode,
        // makes Windows apply it.
        const LONG applied = g_displayApi.pfnChangeDisplaySettingsA(nullptr, 0);
        // Returns after the first display that is not the primary, so one call moves one display
        // at most.
        return changed == DISP_CHANGE_SUCCESSFUL && applied == DISP_CHANGE_SUCCESSFUL;
    }
}
