// Windows test helpers: a visible window at a known place, and the screen's pixels read
// back through a screen device context.
#ifndef NEMBRILL_TESTS_SUPPORT_SCREENCAPTURE_H
#define NEMBRILL_TESTS_SUPPORT_SCREENCAPTURE_H

#include <windows.h>

#include <vector>

// Borderless windows whose client area is a given screen rectangle. They live until the
// program ends: on a display without a window manager, hiding a window waits seconds for a
// state change that never comes, so tests move a window of a slot instead.
class TestWindow {
public:
    // The window of a slot, moved to the rectangle and on top.
    static HWND At(int slot, const RECT& screenRect)
    {
        static HWND s_windows[4];
        HWND& window = s_windows[slot];
        if (!window)
            window = Create(screenRect);
        else
            SetWindowPos(window, HWND_TOPMOST, screenRect.left, screenRect.top, screenRect.right - screenRect.left,
                         screenRect.bottom - screenRect.top, SWP_SHOWWINDOW);
        Settle();
        return window;
    }

    // The client rectangle in screen coordinates.
    static RECT ScreenClientRect(HWND window)
    {
        RECT rect;
        GetClientRect(window, &rect);
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    // Lets the windows be shown and painted, and what was presented reach the screen.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            PumpMessages();
            Sleep(20);
        }
        PumpMessages();
    }

    static void PumpMessages()
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

private:
    static HWND Create(const RECT& screenRect)
    {
        static const char* const kClassName = "NembrillTestWindow";
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kClassName;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RegisterClassA(&windowClass);
        HWND window = CreateWindowExA(WS_EX_TOPMOST, kClassName, "test", WS_POPUP | WS_VISIBLE, screenRect.left,
                                      screenRect.top, screenRect.right - screenRect.left,
                                      screenRect.bottom - screenRect.top, nullptr, nullptr, windowClass.hInstance,
                                      nullptr);
        UpdateWindow(window);
        return window;
    }
};

// The screen's pixels in a rectangle, rows top-down, each 0x00RRGGBB.
inline std::vector<DWORD> ReadScreen(const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    const DWORD* source = static_cast<const DWORD*>(bits);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = source[i] & 0xffffff;
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

#endif
