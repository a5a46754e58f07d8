// The application object and the DLL start-up that drives it.
#ifndef NEMBRILL_FRAMEWORK_WINAPP_H
#define NEMBRILL_FRAMEWORK_WINAPP_H

#include <windows.h>

class CWinApp {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }

    LPCSTR m_pszAppName;
    HINSTANCE m_hInstance;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();

#endif
