/*
 * Destroys the window at most once per handle, because DestroyWindow clears m_hWnd even on
 * failure.
 */
#include "framework/Window.h"

IMPLEMENT_DYNAMIC(CWnd, CObject)

CWnd::~CWnd()
{
    if (m_hWnd)
        CWnd::DestroyWindow();
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    const BOOL destroyed = ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    return destroyed;
}
