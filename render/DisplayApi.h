// The DirectDraw entry points, the monitor query and the display-settings services the
// renderers call, reached through one table so a test program can put forwarding wrappers
// or recording fakes in front of them.
#ifndef NEMBRILL_RENDER_DISPLAYAPI_H
#define NEMBRILL_RENDER_DISPLAYAPI_H

#include <windows.h>
#include <ddraw.h>

struct DISPLAY_API {
    HRESULT(WINAPI* pfnEnumerateExA)(LPDDENUMCALLBACKEXA callback, LPVOID context, DWORD flags);
    HRESULT(WINAPI* pfnCreateEx)(GUID* guid, LPVOID* out, REFIID iid, IUnknown* outer);
    BOOL(WINAPI* pfnGetMonitorInfoA)(HMONITOR monitor, LPMONITORINFO info);
    int(WINAPI* pfnGetDeviceCaps)(HDC dc, int index);
    BOOL(WINAPI* pfnEnumDisplayDevicesA)(LPCSTR device, DWORD index, PDISPLAY_DEVICEA out, DWORD flags);
    BOOL(WINAPI* pfnEnumDisplaySettingsA)(LPCSTR device, DWORD mode, DEVMODEA* out);
    LONG(WINAPI* pfnChangeDisplaySettingsExA)(LPCSTR device, DEVMODEA* mode, HWND window, DWORD flags, LPVOID param);
    LONG(WINAPI* pfnChangeDisplaySettingsA)(DEVMODEA* mode, DWORD flags);
};

// Starts out with the system's functions.
extern DISPLAY_API g_displayApi;

#endif
