/*
 * Finds a thread's dialog by enumerating its top-level windows and stopping at the first visible
 * one of the standard dialog class, whose handle the callback stores through its LPARAM.
 */
#include "DialogWindow.h"

#include <cstring>

namespace {

BOOL CALLBACK TakeVisibleDialog(HWND window, LPARAM found)
{
    char className[16] = {};
    GetClassNameA(window, className, sizeof(className));
    // "#32770" is the class name Windows gives to dialog boxes.
    if (IsWindowVisible(window) && std::strcmp(className, "#32770") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND FindVisibleDialog(DWORD threadId)
{
    HWND dialog = nullptr;
    EnumThreadWindows(threadId, TakeVisibleDialog, reinterpret_cast<LPARAM>(&dialog));
    return dialog;
}
