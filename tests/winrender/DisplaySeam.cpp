/*
 * Stands between the renderer and DirectDraw, GDI and the display-settings calls by swapping
 * function pointers in g_displayApi. Creation calls still reach the real system, but the objects
 * come back in wrappers that record calls, inject failures and alter some answers. One global
 * state carries both the test's instructions and the recorded results. ScopedDisplaySeam clears
 * that state, saves the table and installs its hooks, and its destructor puts the saved table
 * back. The display-settings fakes are installed separately, before the first test, and stay in
 * place with or without a seam.
 */
#include "winrender/DisplaySeam.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "render/DisplayApi.h"

namespace {

// Shared by the hooks and wrappers without a lock. Wrapped objects also update it when they die,
// so they should be released before another seam resets it.
DisplaySeamState g_state;
// The table as it was when the seam was installed; hooks must call through this copy, since
// g_displayApi leads back to them.
DISPLAY_API g_systemApi;

const GUID kFakeDeviceGuid = {0x4e656d62, 0x7269, 0x6c6c, {0x44, 0x65, 0x76, 0x69, 0x63, 0x65, 0, 0}};
const UINT_PTR kFakeMonitorBase = 0x4e0000;

GUID FakeDeviceGuid(size_t index)
{
    GUID guid = kFakeDeviceGuid;
    // Only the last byte differs between fake devices: index 0 gives 1 and index 2 gives 3.
    // IsFakeDevice therefore compares just the first seven bytes of Data4.
    guid.Data4[7] = static_cast<BYTE>(index + 1);
    return guid;
}

bool IsFakeDevice(const GUID* guid)
{
    // A null GUID is DirectDraw's name for the primary display driver, so it counts as a real
    // device and is passed on as it is.
    return guid && std::memcmp(guid->Data4, kFakeDeviceGuid.Data4, 7) == 0 && guid->Data1 == kFakeDeviceGuid.Data1;
}

HMONITOR FakeMonitor(size_t index)
{
    // The index can be recovered by subtracting the base: index 2 gives 0x4e0002. The value is no
    // real monitor handle, so only hooked calls can answer for it.
    return reinterpret_cast<HMONITOR>(kFakeMonitorBase + index);
}

// Uses up one planned failure. A count of 2 makes the next two calls fail and lets the third
// through; zero or a negative count injects nothing.
bool TakeInjection(int& count)
{
    if (count <= 0)
        return false;
    --count;
    return true;
}

// Passes surface calls to the real surface and adds recording and injected failures to a few of
// them. It keeps no reference count of its own: the inner object's count decides when the wrapper
// dies, so the last Release has to come through the wrapper.
class WrappedSurface final : public IDirectDrawSurface7 {
public:
    // Takes over the reference that the creating call returned, hence no AddRef. The list holds
    // the inner pointer, the same identity that the Blt records use.
    explicit WrappedSurface(IDirectDrawSurface7* inner) : m_inner(inner) { g_state.liveSurfaces.push_back(inner); }
    ~WrappedSurface()
    {
        std::vector<IDirectDrawSurface7*>& live = g_state.liveSurfaces;
        // When this runs from Release, the inner surface is already gone; its pointer is only
        // compared here, not followed.
        live.erase(std::remove(live.begin(), live.end(), m_inner), live.end());
    }

    // The cast holds only for surfaces that WrappedDirectDraw::CreateSurface returned. Null stays
    // null, as a colour fill has no source.
    static IDirectDrawSurface7* Inner(IDirectDrawSurface7* surface)
    {
        return surface ? static_cast<WrappedSurface*>(surface)->m_inner : nullptr;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        // The pointer handed out belongs to the inner object, so calls made through it bypass the
        // records and the injected failures.
        return m_inner->QueryInterface(riid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        return m_inner->AddRef();
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG count = m_inner->Release();
        if (count == 0) {
            // Noted before the wrapper is deleted: the last reference went while a device context
            // from GetDC had not been given back.
            if (m_dcOut)
                ++g_state.releasedHoldingDC;
            delete this;
        }
        return count;
    }
    // Records the call first, then applies any injected failure, so blits that fail are in the
    // list too.
    HRESULT STDMETHODCALLTYPE Blt(LPRECT dstRect, LPDIRECTDRAWSURFACE7 source, LPRECT srcRect, DWORD flags,
                                  LPDDBLTFX fx) override
    {
        // A null rectangle means the whole surface. The record keeps a flag beside the copy, so
        // null can be told from a rectangle of zeros.
        const RECT none = {};
        g_state.blts.push_back({m_inner, Inner(source), dstRect != nullptr, dstRect ? *dstRect : none,
                                srcRect != nullptr, srcRect ? *srcRect : none});
        // Checked before the fault, and a call uses up only one of them: with both counts at 1,
        // the first blit reports a lost surface and the second faults.
        if (TakeInjection(g_state.failBlts))
            return DDERR_SURFACELOST;
        // Writing through null raises a real access violation inside the call; volatile keeps the
        // compiler from dropping the write.
        if (TakeInjection(g_state.faultingBlts))
            *static_cast<volatile int*>(nullptr) = 0;
        // DirectDraw knows only its own surfaces, so the source has to be unwrapped before it is
        // passed down.
        return m_inner->Blt(dstRect, Inner(source), srcRect, flags, fx);
    }
    HRESULT STDMETHODCALLTYPE BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE7 source, LPRECT srcRect,
                                      DWORD trans) override
    {
        return m_inner->BltFast(x, y, Inner(source), srcRect, trans);
    }
    HRESULT STDMETHODCALLTYPE Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event) override
    {
        // Fails before the real lock is taken, so the surface stays unlocked and the caller owes
        // no Unlock.
        if (TakeInjection(g_state.failLocks))
            return DDERR_SURFACELOST;
        return m_inner->Lock(rect, desc, flags, event);
    }
    HRESULT STDMETHODCALLTYPE Restore() override
    {
        // Counts attempts, including those the real surface then refuses.
        ++g_state.restores;
        return m_inner->Restore();
    }
    HRESULT STDMETHODCALLTYPE AddAttachedSurface(LPDIRECTDRAWSURFACE7 lpDDSAttachedSurface) override
    {
        return m_inner->AddAttachedSurface(lpDDSAttachedSurface);
    }
    HRESULT STDMETHODCALLTYPE AddOverlayDirtyRect(LPRECT lpRect) override
    {
        return m_inner->AddOverlayDirtyRect(lpRect);
    }
    HRESULT STDMETHODCALLTYPE BltBatch(LPDDBLTBATCH lpDDBltBatch, DWORD dwCount, DWORD dwFlags) override
    {
        return m_inner->BltBatch(lpDDBltBatch, dwCount, dwFlags);
    }
    HRESULT STDMETHODCALLTYPE DeleteAttachedSurface(DWORD dwFlags, LPDIRECTDRAWSURFACE7 lpDDSAttachedSurface) override
    {
        return m_inner->DeleteAttachedSurface(dwFlags, lpDDSAttachedSurface);
    }
    HRESULT STDMETHODCALLTYPE EnumAttachedSurfaces(LPVOID lpContext, LPDDENUMSURFACESCALLBACK7 lpEnumSurfacesCallback) override
    {
        return m_inner->EnumAttachedSurfaces(lpContext, lpEnumSurfacesCallback);
    }
    HRESULT STDMETHODCALLTYPE EnumOverlayZOrders(DWORD dwFlags, LPVOID lpContext, LPDDENUMSURFACESCALLBACK7 lpfnCallback) override
    {
        return m_inner->EnumOverlayZOrders(dwFlags, lpContext, lpfnCallback);
    }
    HRESULT STDMETHODCALLTYPE Flip(LPDIRECTDRAWSURFACE7 lpDDSurfaceTargetOverride, DWORD dwFlags) override
    {
        return m_inner->Flip(lpDDSurfaceTargetOverride, dwFlags);
    }
    HRESULT STDMETHODCALLTYPE GetAttachedSurface(LPDDSCAPS2 lpDDSCaps, LPDIRECTDRAWSURFACE7 *lplpDDAttachedSurface) override
    {
        // The attached surface comes back unwrapped: it is missing from liveSurfaces and must not
        // be used as the source of a wrapped blit, because Inner would cast it to the wrong type.
        return m_inner->GetAttachedSurface(lpDDSCaps, lplpDDAttachedSurface);
    }
    HRESULT STDMETHODCALLTYPE GetBltStatus(DWORD dwFlags) override
    {
        return m_inner->GetBltStatus(dwFlags);
    }
    HRESULT STDMETHODCALLTYPE GetCaps(LPDDSCAPS2 lpDDSCaps) override
    {
        return m_inner->GetCaps(lpDDSCaps);
    }
    HRESULT STDMETHODCALLTYPE GetClipper(LPDIRECTDRAWCLIPPER *lplpDDClipper) override
    {
        return m_inner->GetClipper(lplpDDClipper);
    }
    HRESULT STDMETHODCALLTYPE GetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) override
    {
        return m_inner->GetColorKey(dwFlags, lpDDColorKey);
    }
    HRESULT STDMETHODCALLTYPE GetDC(HDC *lphDC) override
    {
        const HRESULT hr = m_inner->GetDC(lphDC);
        // Set only on success, as a failed GetDC leaves nothing to give back.
        if (SUCCEEDED(hr))
            m_dcOut = true;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE GetFlipStatus(DWORD dwFlags) override
    {
        return m_inner->GetFlipStatus(dwFlags);
    }
    HRESULT STDMETHODCALLTYPE GetOverlayPosition(LPLONG lplX, LPLONG lplY) override
    {
        return m_inner->GetOverlayPosition(lplX, lplY);
    }
    HRESULT STDMETHODCALLTYPE GetPalette(LPDIRECTDRAWPALETTE *lplpDDPalette) override
    {
        return m_inner->GetPalette(lplpDDPalette);
    }
    HRESULT STDMETHODCALLTYPE GetPixelFormat(LPDDPIXELFORMAT lpDDPixelFormat) override
    {
        return m_inner->GetPixelFormat(lpDDPixelFormat);
    }
    // Asks the real surface first and then changes selected fields, so a test can pretend to have
    // another desktop depth or overlay format without switching the display mode.
    HRESULT STDMETHODCALLTYPE GetSurfaceDesc(LPDDSURFACEDESC2 lpDDSurfaceDesc) override
    {
        const HRESULT hr = m_inner->GetSurfaceDesc(lpDDSurfaceDesc);
        if (FAILED(hr))
            return hr;
        DDPIXELFORMAT& format = lpDDSurfaceDesc->ddpfPixelFormat;
        // Zero leaves the real depth alone. With 16, the primary surface reports 16 bits per pixel
        // while other surfaces keep their own; the colour masks are not touched.
        if (g_state.desktopBits && (lpDDSurfaceDesc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE))
            format.dwRGBBitCount = g_state.desktopBits;
        // The exact comparison picks out formats described by a FourCC alone; RGB surfaces keep
        // their description.
        if (g_state.offscreenFourCC && format.dwFlags == DDPF_FOURCC)
            format.dwFourCC = g_state.offscreenFourCC;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTDRAW lpDD, LPDDSURFACEDESC2 lpDDSurfaceDesc) override
    {
        return m_inner->Initialize(lpDD, lpDDSurfaceDesc);
    }
    HRESULT STDMETHODCALLTYPE IsLost() override
    {
        return m_inner->IsLost();
    }
    HRESULT STDMETHODCALLTYPE ReleaseDC(HDC hDC) override
    {
        const HRESULT hr = m_inner->ReleaseDC(hDC);
        // Cleared only on success: after a failed ReleaseDC the context still counts as out, and
        // Release will report it.
        if (SUCCEEDED(hr))
            m_dcOut = false;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE SetClipper(LPDIRECTDRAWCLIPPER lpDDClipper) override
    {
        return m_inner->SetClipper(lpDDClipper);
    }
    HRESULT STDMETHODCALLTYPE SetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) override
    {
        return m_inner->SetColorKey(dwFlags, lpDDColorKey);
    }
    HRESULT STDMETHODCALLTYPE SetOverlayPosition(LONG lX, LONG lY) override
    {
        return m_inner->SetOverlayPosition(lX, lY);
    }
    HRESULT STDMETHODCALLTYPE SetPalette(LPDIRECTDRAWPALETTE lpDDPalette) override
    {
        return m_inner->SetPalette(lpDDPalette);
    }
    HRESULT STDMETHODCALLTYPE Unlock(LPRECT lpSurfaceData) override
    {
        return m_inner->Unlock(lpSurfaceData);
    }
    HRESULT STDMETHODCALLTYPE UpdateOverlay(LPRECT lpSrcRect, LPDIRECTDRAWSURFACE7 lpDDDestSurface, LPRECT lpDestRect, DWORD dwFlags, LPDDOVERLAYFX lpDDOverlayFx) override
    {
        return m_inner->UpdateOverlay(lpSrcRect, lpDDDestSurface, lpDestRect, dwFlags, lpDDOverlayFx);
    }
    HRESULT STDMETHODCALLTYPE UpdateOverlayDisplay(DWORD dwFlags) override
    {
        return m_inner->UpdateOverlayDisplay(dwFlags);
    }
    HRESULT STDMETHODCALLTYPE UpdateOverlayZOrder(DWORD dwFlags, LPDIRECTDRAWSURFACE7 lpDDSReference) override
    {
        return m_inner->UpdateOverlayZOrder(dwFlags, lpDDSReference);
    }
    HRESULT STDMETHODCALLTYPE GetDDInterface(LPVOID *lplpDD) override
    {
        return m_inner->GetDDInterface(lplpDD);
    }
    HRESULT STDMETHODCALLTYPE PageLock(DWORD dwFlags) override
    {
        return m_inner->PageLock(dwFlags);
    }
    HRESULT STDMETHODCALLTYPE PageUnlock(DWORD dwFlags) override
    {
        return m_inner->PageUnlock(dwFlags);
    }
    HRESULT STDMETHODCALLTYPE SetSurfaceDesc(LPDDSURFACEDESC2 lpDDSD, DWORD dwFlags) override
    {
        return m_inner->SetSurfaceDesc(lpDDSD, dwFlags);
    }
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID tag, LPVOID pData, DWORD cbSize, DWORD dwFlags) override
    {
        return m_inner->SetPrivateData(tag, pData, cbSize, dwFlags);
    }
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID tag, LPVOID pBuffer, LPDWORD pcbBufferSize) override
    {
        return m_inner->GetPrivateData(tag, pBuffer, pcbBufferSize);
    }
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID tag) override
    {
        return m_inner->FreePrivateData(tag);
    }
    HRESULT STDMETHODCALLTYPE GetUniquenessValue(LPDWORD pValue) override
    {
        return m_inner->GetUniquenessValue(pValue);
    }
    HRESULT STDMETHODCALLTYPE ChangeUniquenessValue() override
    {
        return m_inner->ChangeUniquenessValue();
    }
    HRESULT STDMETHODCALLTYPE SetPriority(DWORD prio) override
    {
        return m_inner->SetPriority(prio);
    }
    HRESULT STDMETHODCALLTYPE GetPriority(LPDWORD prio) override
    {
        return m_inner->GetPriority(prio);
    }
    HRESULT STDMETHODCALLTYPE SetLOD(DWORD lod) override
    {
        return m_inner->SetLOD(lod);
    }
    HRESULT STDMETHODCALLTYPE GetLOD(LPDWORD lod) override
    {
        return m_inner->GetLOD(lod);
    }

private:
    // Kept alive by the callers' references; the wrapper adds none.
    IDirectDrawSurface7* m_inner;
    bool m_dcOut = false;
};

// Wraps the real DirectDraw object so that surfaces created through it are wrapped as well. Like
// WrappedSurface, it lives exactly as long as the inner reference count is above zero.
class WrappedDirectDraw final : public IDirectDraw7 {
public:
    WrappedDirectDraw(IDirectDraw7* inner, size_t index) : m_inner(inner), m_index(index)
    {
        ++g_state.liveDirectDraws;
    }
    // Together with the constructor this keeps a count of objects alive, which shows a test
    // whether one was left unreleased.
    ~WrappedDirectDraw() { --g_state.liveDirectDraws; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        return m_inner->QueryInterface(riid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        return m_inner->AddRef();
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG count = m_inner->Release();
        if (count == 0)
            delete this;
        return count;
    }
    HRESULT STDMETHODCALLTYPE CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE7* surface,
                                            IUnknown* outer) override
    {
        // Refused before DirectDraw is asked, so the out pointer is left as the caller set it.
        if (TakeInjection(g_state.failSurfaceCreations))
            return DDERR_OUTOFVIDEOMEMORY;
        const HRESULT hr = m_inner->CreateSurface(desc, surface, outer);
        // The real pointer is replaced in place, so the caller holds only the wrapper, and its one
        // reference passes to it.
        if (SUCCEEDED(hr))
            *surface = new WrappedSurface(*surface);
        return hr;
    }
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags) override
    {
        // Kept per DirectDraw object and in call order, and recorded before the call, so refused
        // levels appear as well.
        g_state.cooperativeLevels[m_index].push_back(flags);
        return m_inner->SetCooperativeLevel(window, flags);
    }
    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override
    {
        // Injected answers are counted too: with wrongModeTests at 3, the fourth test is the first
        // to reach the real object, and the count is then 4.
        ++g_state.cooperativeTests;
        if (TakeInjection(g_state.wrongModeTests))
            return DDERR_WRONGMODE;
        return m_inner->TestCooperativeLevel();
    }
    HRESULT STDMETHODCALLTYPE Compact() override
    {
        return m_inner->Compact();
    }
    HRESULT STDMETHODCALLTYPE CreateClipper(DWORD dwFlags, LPDIRECTDRAWCLIPPER *lplpDDClipper, IUnknown *pUnkOuter) override
    {
        return m_inner->CreateClipper(dwFlags, lplpDDClipper, pUnkOuter);
    }
    HRESULT STDMETHODCALLTYPE CreatePalette(DWORD dwFlags, LPPALETTEENTRY lpColorTable, LPDIRECTDRAWPALETTE *lplpDDPalette, IUnknown *pUnkOuter) override
    {
        return m_inner->CreatePalette(dwFlags, lpColorTable, lplpDDPalette, pUnkOuter);
    }
    HRESULT STDMETHODCALLTYPE DuplicateSurface(LPDIRECTDRAWSURFACE7 lpDDSurface, LPDIRECTDRAWSURFACE7 *lplpDupDDSurface) override
    {
        // The copy is not wrapped, so it does not show up in liveSurfaces and its calls are not
        // recorded.
        return m_inner->DuplicateSurface(lpDDSurface, lplpDupDDSurface);
    }
    HRESULT STDMETHODCALLTYPE EnumDisplayModes(DWORD dwFlags, LPDDSURFACEDESC2 lpDDSurfaceDesc, LPVOID lpContext, LPDDENUMMODESCALLBACK2 lpEnumModesCallback) override
    {
        return m_inner->EnumDisplayModes(dwFlags, lpDDSurfaceDesc, lpContext, lpEnumModesCallback);
    }
    HRESULT STDMETHODCALLTYPE EnumSurfaces(DWORD dwFlags, LPDDSURFACEDESC2 lpDDSD, LPVOID lpContext, LPDDENUMSURFACESCALLBACK7 lpEnumSurfacesCallback) override
    {
        return m_inner->EnumSurfaces(dwFlags, lpDDSD, lpContext, lpEnumSurfacesCallback);
    }
    HRESULT STDMETHODCALLTYPE FlipToGDISurface() override
    {
        return m_inner->FlipToGDISurface();
    }
    HRESULT STDMETHODCALLTYPE GetCaps(LPDDCAPS lpDDDriverCaps, LPDDCAPS lpDDHELCaps) override
    {
        return m_inner->GetCaps(lpDDDriverCaps, lpDDHELCaps);
    }
    HRESULT STDMETHODCALLTYPE GetDisplayMode(LPDDSURFACEDESC2 lpDDSurfaceDesc) override
    {
        return m_inner->GetDisplayMode(lpDDSurfaceDesc);
    }
    HRESULT STDMETHODCALLTYPE GetFourCCCodes(LPDWORD lpNumCodes, LPDWORD lpCodes) override
    {
        return m_inner->GetFourCCCodes(lpNumCodes, lpCodes);
    }
    HRESULT STDMETHODCALLTYPE GetGDISurface(LPDIRECTDRAWSURFACE7 *lplpGDIDDSurface) override
    {
        return m_inner->GetGDISurface(lplpGDIDDSurface);
    }
    HRESULT STDMETHODCALLTYPE GetMonitorFrequency(LPDWORD lpdwFrequency) override
    {
        return m_inner->GetMonitorFrequency(lpdwFrequency);
    }
    HRESULT STDMETHODCALLTYPE GetScanLine(LPDWORD lpdwScanLine) override
    {
        return m_inner->GetScanLine(lpdwScanLine);
    }
    HRESULT STDMETHODCALLTYPE GetVerticalBlankStatus(WINBOOL *lpbIsInVB) override
    {
        return m_inner->GetVerticalBlankStatus(lpbIsInVB);
    }
    HRESULT STDMETHODCALLTYPE Initialize(GUID *lpGUID) override
    {
        return m_inner->Initialize(lpGUID);
    }
    HRESULT STDMETHODCALLTYPE RestoreDisplayMode() override
    {
        return m_inner->RestoreDisplayMode();
    }
    HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP, DWORD dwRefreshRate, DWORD dwFlags) override
    {
        return m_inner->SetDisplayMode(dwWidth, dwHeight, dwBPP, dwRefreshRate, dwFlags);
    }
    HRESULT STDMETHODCALLTYPE WaitForVerticalBlank(DWORD dwFlags, HANDLE hEvent) override
    {
        return m_inner->WaitForVerticalBlank(dwFlags, hEvent);
    }
    HRESULT STDMETHODCALLTYPE GetAvailableVidMem(LPDDSCAPS2 lpDDCaps, LPDWORD lpdwTotal, LPDWORD lpdwFree) override
    {
        return m_inner->GetAvailableVidMem(lpDDCaps, lpdwTotal, lpdwFree);
    }
    HRESULT STDMETHODCALLTYPE GetSurfaceFromDC(HDC hdc, LPDIRECTDRAWSURFACE7 *pSurf) override
    {
        return m_inner->GetSurfaceFromDC(hdc, pSurf);
    }
    HRESULT STDMETHODCALLTYPE RestoreAllSurfaces() override
    {
        return m_inner->RestoreAllSurfaces();
    }
    HRESULT STDMETHODCALLTYPE GetDeviceIdentifier(LPDDDEVICEIDENTIFIER2 pDDDI, DWORD dwFlags) override
    {
        return m_inner->GetDeviceIdentifier(pDDDI, dwFlags);
    }
    HRESULT STDMETHODCALLTYPE StartModeTest(LPSIZE pModes, DWORD dwNumModes, DWORD dwFlags) override
    {
        return m_inner->StartModeTest(pModes, dwNumModes, dwFlags);
    }
    HRESULT STDMETHODCALLTYPE EvaluateMode(DWORD dwFlags, DWORD *pTimeout) override
    {
        return m_inner->EvaluateMode(dwFlags, pTimeout);
    }

private:
    IDirectDraw7* m_inner;
    // Position of this object's list in cooperativeLevels, valid as long as the state is not
    // reset.
    size_t m_index;
};

// Carries the caller's own callback and context through the system's enumeration, whose single
// context pointer is taken up by this struct.
struct ForwardedEnumeration {
    LPDDENUMCALLBACKEXA callback;
    LPVOID context;
    // Lets through only the entry for the primary driver, the one with a null GUID.
    bool nullGuidOnly;
    // Remembers that the caller ended the enumeration, which the system's return value does not
    // tell.
    bool stopped;
};

BOOL WINAPI ForwardDevice(GUID* guid, LPSTR description, LPSTR driver, LPVOID context, HMONITOR monitor)
{
    ForwardedEnumeration* forwarded = static_cast<ForwardedEnumeration*>(context);
    // Returning TRUE skips the real device without ending the enumeration.
    if (forwarded->nullGuidOnly && guid)
        return TRUE;
    if (!forwarded->callback(guid, description, driver, forwarded->context, monitor)) {
        forwarded->stopped = true;
        return FALSE;
    }
    return TRUE;
}

// Lists the system's devices first and the test's monitors after them. With two fake monitors the
// callback sees the null GUID entry, then the fake GUID ending in 1 with monitor 0x4e0000, then
// the one ending in 2 with 0x4e0001.
HRESULT WINAPI SeamEnumerateExA(LPDDENUMCALLBACKEXA callback, LPVOID context, DWORD flags)
{
    // Fake monitors replace the real ones, so any entry in the list also turns on the null GUID
    // filter.
    ForwardedEnumeration forwarded = {callback, context, g_state.primaryDriverOnly || !g_state.monitors.empty(),
                                      false};
    const HRESULT hr = g_systemApi.pfnEnumerateExA(&ForwardDevice, &forwarded, flags);
    // A caller that has said stop must not be called again for the fake monitors.
    if (FAILED(hr) || forwarded.stopped)
        return hr;
    // Writable arrays, since the callback takes non-const strings.
    char description[] = "Test monitor";
    char driver[] = "display";
    for (size_t i = 0; i < g_state.monitors.size(); ++i) {
        // Lives only for this pass of the loop, so a callback that wants to keep the GUID has to
        // copy it, not the pointer.
        GUID guid = FakeDeviceGuid(i);
        if (!callback(&guid, description, driver, context, FakeMonitor(i)))
            break;
    }
    return hr;
}

// A fake device has no driver behind it, so the primary one is created in its place. The result is
// treated as an IDirectDraw7, which is the interface the caller must ask for.
HRESULT WINAPI SeamCreateEx(GUID* guid, LPVOID* out, REFIID iid, IUnknown* outer)
{
    IDirectDraw7* inner = nullptr;
    const HRESULT hr = g_systemApi.pfnCreateEx(IsFakeDevice(guid) ? nullptr : guid,
                                               reinterpret_cast<LPVOID*>(&inner), iid, outer);
    if (FAILED(hr))
        return hr;
    // Added only after a successful creation, so the indexes follow the order of the objects that
    // were really made. The first gets 0.
    g_state.cooperativeLevels.emplace_back();
    *out = new WrappedDirectDraw(inner, g_state.cooperativeLevels.size() - 1);
    return hr;
}

BOOL WINAPI SeamGetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info)
{
    // Runs before the monitor list is read, so the hook can change the list in the middle of an
    // operation and this same call already reports the change.
    if (g_state.onMonitorInfo)
        g_state.onMonitorInfo();
    // Unsigned on purpose of the check below: a real handle under the base wraps to a huge number
    // and, like one past the list, goes to the system.
    const UINT_PTR index = reinterpret_cast<UINT_PTR>(monitor) - kFakeMonitorBase;
    if (index >= g_state.monitors.size())
        return g_systemApi.pfnGetMonitorInfoA(monitor, info);
    info->rcMonitor = g_state.monitors[index];
    // The work area equals the whole monitor, as if no taskbar took any space.
    info->rcWork = g_state.monitors[index];
    // The first monitor in the list is the primary one, whatever its rectangle.
    info->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

int WINAPI SeamGetDeviceCaps(HDC dc, int index)
{
    // Zero in either setting means no override, and the query goes to the real device context.
    if (index == BITSPIXEL && g_state.desktopBits)
        return static_cast<int>(g_state.desktopBits);
    if (index == HORZRES && g_state.horzRes)
        return g_state.horzRes;
    return g_systemApi.pfnGetDeviceCaps(dc, index);
}

BOOL WINAPI FakeEnumDisplayDevicesA(LPCSTR, DWORD index, PDISPLAY_DEVICEA out, DWORD)
{
    // FALSE past the last entry ends the caller's loop. A wrong cb is refused as well, so a caller
    // that forgets to set the size finds no devices.
    if (index >= g_state.displayDevices.size() || out->cb != sizeof(DISPLAY_DEVICEA))
        return FALSE;
    const DisplayDeviceFake& device = g_state.displayDevices[index];
    // Cuts a long name to fit and always terminates it.
    lstrcpynA(out->DeviceName, device.name, sizeof(out->DeviceName));
    out->StateFlags = device.stateFlags;
    return TRUE;
}

BOOL WINAPI FakeEnumDisplaySettingsA(LPCSTR name, DWORD mode, DEVMODEA* out)
{
    // Only the stored registry settings are faked; a request for the current or a numbered mode
    // fails.
    if (g_state.failRegistryRead || mode != ENUM_REGISTRY_SETTINGS || out->dmSize != sizeof(DEVMODEA))
        return FALSE;
    for (const DisplayDeviceFake& device : g_state.displayDevices) {
        // The first device with this exact name answers, so names in the list should be unique.
        if (lstrcmpA(device.name, name) == 0) {
            out->dmPosition = device.registryPosition;
            out->dmFields = DM_POSITION | DM_PELSWIDTH | DM_PELSHEIGHT;
            return TRUE;
        }
    }
    return FALSE;
}

// Puts both kinds of settings call into one form. A null device becomes an empty name, while a
// null mode keeps a flag of its own, so it can be told from a mode at position 0, 0 with no
// fields.
SettingsChange Recorded(LPCSTR device, const DEVMODEA* mode, DWORD flags)
{
    const POINTL none = {};
    return {device ? device : "", mode != nullptr, mode ? mode->dmPosition : none, mode ? mode->dmFields : 0, flags};
}

LONG WINAPI FakeChangeDisplaySettingsExA(LPCSTR device, DEVMODEA* mode, HWND, DWORD flags, LPVOID)
{
    // Both change functions add to the same list, so a test can check the order in which settings
    // were stored per device and then applied.
    g_state.settingsChanges.push_back(Recorded(device, mode, flags));
    return g_state.changeResult;
}

LONG WINAPI FakeChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags)
{
    g_state.settingsChanges.push_back(Recorded(nullptr, mode, flags));
    // Has its own result, so a test can let the per-device changes succeed and only this call
    // fail.
    return g_state.applyResult;
}

// Puts the display-settings fakes in front of the system's before the first test runs, so
// no test of this program moves the real monitors.
class DisplaySettingsFakes : public ::testing::Environment {
public:
    // googletest runs this before the first test and owns the registered object. Nothing undoes
    // it, so the fakes remain until the program ends.
    void SetUp() override
    {
        g_displayApi.pfnEnumDisplayDevicesA = &FakeEnumDisplayDevicesA;
        g_displayApi.pfnEnumDisplaySettingsA = &FakeEnumDisplaySettingsA;
        g_displayApi.pfnChangeDisplaySettingsExA = &FakeChangeDisplaySettingsExA;
        g_displayApi.pfnChangeDisplaySettingsA = &FakeChangeDisplaySettingsA;
    }
};

::testing::Environment* const g_displaySettingsFakes = ::testing::AddGlobalTestEnvironment(new DisplaySettingsFakes);

} // namespace

// Gives tests the handle that the enumeration reports for a fake monitor. It is computed from the
// index alone, without a look at the list.
HMONITOR SeamMonitor(size_t index)
{
    return FakeMonitor(index);
}

// Only one seam may exist at a time: a second would save the first one's hooks as the system
// table, and SeamGetDeviceCaps, for example, would then call itself.
ScopedDisplaySeam::ScopedDisplaySeam()
{
    // Clears records and planned failures left by an earlier test, so instructions have to be set
    // after construction.
    g_state = DisplaySeamState();
    // Must come before the assignments below. The copy already contains the display-settings
    // fakes, so restoring it keeps them.
    g_systemApi = g_displayApi;
    g_displayApi.pfnEnumerateExA = &SeamEnumerateExA;
    g_displayApi.pfnCreateEx = &SeamCreateEx;
    g_displayApi.pfnGetMonitorInfoA = &SeamGetMonitorInfoA;
    g_displayApi.pfnGetDeviceCaps = &SeamGetDeviceCaps;
}

ScopedDisplaySeam::~ScopedDisplaySeam()
{
    // Restores the whole table, so other entries a test replaced while the seam was alive go back
    // as well.
    g_displayApi = g_systemApi;
}

DisplaySeamState& ScopedDisplaySeam::State()
{
    return g_state;
}
