// The library's process-wide objects.
#ifndef NEMBRILL_FRAME_GLOBALS_H
#define NEMBRILL_FRAME_GLOBALS_H

#include "framework/SyncObjects.h"
#include "framework/WinApp.h"

class CNembrillApp : public CWinApp {
public:
    CNembrillApp();
    ~CNembrillApp();
};

extern CCriticalSection g_demoLock;
extern CCriticalSection g_desktopDepthLock;
extern CNembrillApp theApp;
// Held by ConstructForCode and ReleaseForCode, so objects are built and destroyed by one thread at
// a time.
extern CCriticalSection g_exportLock;

#endif
