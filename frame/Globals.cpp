#include "frame/Globals.h"

CNembrillApp::CNembrillApp() : CWinApp(nullptr)
{
    OutputDebugStringA("CNembrill::NembrillV2.dll initializing\n");
}

CNembrillApp::~CNembrillApp()
{
    OutputDebugStringA("CNembrill::NembrillV2.dll ExitInstance\n");
}

// Constructed in this order at load, destroyed in the reverse order at unload.
CCriticalSection g_demoLock;
CCriticalSection g_desktopDepthLock;
CNembrillApp theApp;
CCriticalSection g_exportLock;
