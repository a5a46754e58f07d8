#include "framework/WinApp.h"

namespace {
CWinApp* g_app = nullptr;
HINSTANCE g_moduleInstance = nullptr;
} // namespace

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName), m_hInstance(nullptr)
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

HINSTANCE AfxGetInstanceHandle()
{
    return g_moduleInstance;
}

// The runtime constructs the module's static objects, the application among them, before
// this runs at attach, and destroys them after it runs at detach.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    CWinApp* app = g_app;
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        g_moduleInstance = instance;
        if (app) {
            app->m_hInstance = instance;
            return app->InitInstance();
        }
        return TRUE;
    case DLL_PROCESS_DETACH:
        if (app)
            app->ExitInstance();
        return TRUE;
    default:
        return TRUE;
    }
}
