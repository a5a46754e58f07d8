// The system calls of the demonstration dialog and its language table that a test program
// replaces, reached through one table.
#ifndef NEMBRILL_DEMO_DEMOAPI_H
#define NEMBRILL_DEMO_DEMOAPI_H

#include <windows.h>
#include <vfw.h>

struct DEMO_API {
    LANGID(WINAPI* pfnGetSystemDefaultLangID)();
    HRESULT(WINAPI* pfnCoCreateInstance)(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* out);
    HANDLE(WINAPI* pfnCreateThread)(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize,
                                    LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags, LPDWORD threadId);
    DWORD(WINAPI* pfnGetModuleFileNameA)(HMODULE module, LPSTR fileName, DWORD size);
    LPVOID(WINAPI* pfnAVIStreamGetFrame)(PGETFRAME frames, LONG position);
    HRESULT(WINAPI* pfnAVIStreamGetFrameClose)(PGETFRAME frames);
};

// Starts out with the system's functions.
extern DEMO_API g_demoApi;

#endif
