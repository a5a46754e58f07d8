// The DirectDraw entry points and the monitor query the renderers call, reached through
// one table so a test program can put forwarding wrappers in front of them.
#ifndef NEMBRILL_RENDER_DISPLAYAPI_H
#define NEMBRILL_RENDER_DISPLAYAPI_H

#include <windows.h>
#include <ddraw.h>

struct DISPLAY_API {
    HRESULT(WINAPI* pfnEnumerateExA)(LPDDENUMCALLBACKEXA callback, LPVOID context, DWORD flags);
    HRESULT(WINAPI* pfnCreateEx)(GUID* guid, LPVOID* out, REFIID iid, IUnknown* outer);
    BOOL(WINAPI* pfnGetMonitorInfoA)(HMONITOR monitor, LPMONITORINFO info);
};

// Starts out with the system's functions.
extern DISPLAY_API g_displayApi;

#endif
