// A window object over an HWND: thin wrappers of the Win32 window calls.
#ifndef NEMBRILL_FRAMEWORK_WINDOW_H
#define NEMBRILL_FRAMEWORK_WINDOW_H

#include <windows.h>

#include "framework/Object.h"

class CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() : m_hWnd(nullptr) {}
    // Destroys a window that is still open.
    ~CWnd() override;

    // Destroys the window and detaches it; FALSE when there is none.
    virtual BOOL DestroyWindow();

    void SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
    }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    HDC GetDC() { return ::GetDC(m_hWnd); }
    int ReleaseDC(HDC dc) { return ::ReleaseDC(m_hWnd, dc); }

    HWND m_hWnd;
};

#endif
