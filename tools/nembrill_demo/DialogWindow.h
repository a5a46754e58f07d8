// The demonstration dialog as another thread sees it.
#ifndef NEMBRILL_DEMO_DIALOGWINDOW_H
#define NEMBRILL_DEMO_DIALOGWINDOW_H

#include <windows.h>

// The visible dialog window of a thread, or NULL.
HWND FindVisibleDialog(DWORD threadId);

#endif
