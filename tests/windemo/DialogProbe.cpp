/*
 * Runs a dialog on a second thread and lets the test thread look at it from outside. DialogThread
 * starts the thread at construction, polls for its visible dialog and, in its destructor, waits
 * for the thread to end. The free functions read the caption, client size and screen colours of a
 * window, and WriteSolidVideo makes the plain videos to play in one.
 */
#include "DialogProbe.h"

#include <cstring>
#include <utility>

#include "DemoAssets.h"
#include "DialogWindow.h"

DialogThread::DialogThread(std::function<void()> show) : m_show(std::move(show)), m_threadId(0)
{
    // The thread uses this object through the pointer, so m_show must be set before the start and
    // the object must outlive the thread.
    m_thread = CreateThread(nullptr, 0, Run, this, 0, &m_threadId);
}

// A thread that hangs has already failed its test; it is not waited for again.
DialogThread::~DialogThread()
{
    if (m_thread) {
        if (WaitForSingleObject(m_thread, kCloseBound) != WAIT_OBJECT_0)
            TerminateThread(m_thread, 1);
        CloseHandle(m_thread);
    }
}

DWORD WINAPI DialogThread::Run(void* self)
{
    CoInitialize(nullptr);
    static_cast<DialogThread*>(self)->m_show();
    CoUninitialize();
    return 0;
}

HWND DialogThread::WaitForDialog(DWORD milliseconds) const
{
    HWND dialog = FindVisibleDialog(m_threadId);
    for (DWORD waited = 0; !dialog && waited < milliseconds; waited += 10) {
        // The wait doubles as the 10 ms pause between looks, and stops early when the thread has
        // ended, since no dialog can appear after that.
        if (WaitForSingleObject(m_thread, 10) == WAIT_OBJECT_0)
            break;
        dialog = FindVisibleDialog(m_threadId);
    }
    return dialog;
}

bool DialogThread::WaitForEnd(DWORD milliseconds) const
{
    return WaitForSingleObject(m_thread, milliseconds) == WAIT_OBJECT_0;
}

std::string Caption(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

SIZE ClientSize(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

COLORREF ScreenColourAt(HWND window, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    // Reads the whole screen's device context, so a window lying on top would be seen instead.
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

COLORREF EmptyDialogColour()
{
    return GetSysColor(COLOR_3DFACE);
}

bool WriteSolidVideo(const char* path, int frames, COLORREF colour, COLORREF lastColour, int bitsPerPixel)
{
    // 24 bits give 3 bytes and 32 give 4; the pixel array below holds no more than that.
    const int bytesPerPixel = bitsPerPixel / 8;
    return WriteAvi(path, kDemoVideoWidth, kDemoVideoHeight, bitsPerPixel, frames, [&](int index, BYTE* rows) {
        // With a single frame, that frame is also the last and takes lastColour.
        const COLORREF fill = index == frames - 1 ? lastColour : colour;
        // Bitmap rows store blue first, while a COLORREF has red in its lowest byte.
        const BYTE pixel[4] = {GetBValue(fill), GetGValue(fill), GetRValue(fill), 0};
        for (int i = 0; i < kDemoVideoWidth * kDemoVideoHeight; ++i)
            std::memcpy(rows + i * bytesPerPixel, pixel, bytesPerPixel);
    });
}
