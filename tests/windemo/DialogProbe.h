// Looking at a dialog that another thread runs: finding it, its caption, client size and
// what the screen shows in it, and waiting for the thread to end; and plain test videos.
#ifndef NEMBRILL_TESTS_WINDEMO_DIALOGPROBE_H
#define NEMBRILL_TESTS_WINDEMO_DIALOGPROBE_H

#include <windows.h>

#include <functional>
#include <string>

// Far above the two seconds wine on Xvfb takes to destroy a window: a hang check.
const DWORD kCloseBound = 20000;

// Runs `show` on a thread of its own with COM initialised.
class DialogThread {
public:
    explicit DialogThread(std::function<void()> show);
    ~DialogThread();
    DialogThread(const DialogThread&) = delete;
    DialogThread& operator=(const DialogThread&) = delete;

    // The visible dialog of the thread, or NULL when none appears within the time.
    HWND WaitForDialog(DWORD milliseconds = 10000) const;
    // True when the thread ended within the time.
    bool WaitForEnd(DWORD milliseconds = kCloseBound) const;

private:
    static DWORD WINAPI Run(void* self);

    std::function<void()> m_show;
    HANDLE m_thread;
    DWORD m_threadId;
};

std::string Caption(HWND window);
SIZE ClientSize(HWND window);
// What the screen shows at a point of the window's client area.
COLORREF ScreenColourAt(HWND window, int x, int y);
// The colour of an empty dialog's client area.
COLORREF EmptyDialogColour();

// A 320x240 video of `frames` frames in one colour, the last one in another.
bool WriteSolidVideo(const char* path, int frames, COLORREF colour, COLORREF lastColour, int bitsPerPixel = 24);

#endif
