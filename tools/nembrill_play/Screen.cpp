/*
 * Opens the player window, keeps its messages flowing and copies its picture back from the screen.
 * Destroying the window sets g_closed during dispatch, and PumpPlayerMessages returns false from
 * then on, as nothing clears the flag. The capture reads the desktop, so whatever covers the
 * client area lands in the file too.
 */
#include "Screen.h"

#include "Bitmap.h"

namespace {

bool g_closed = false;

LRESULT CALLBACK PlayerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The default handling of WM_CLOSE destroys the window, so the close button ends up here as
    // well.
    if (message == WM_DESTROY) {
        g_closed = true;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

HWND OpenPlayerWindow(int clientWidth, int clientHeight)
{
    static const char* const kClassName = "NembrillPlayWindow";
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = PlayerWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&windowClass);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
    RECT frame = {0, 0, clientWidth, clientHeight};
    // Grows the rectangle by border and caption, which makes left and top negative; the outer size
    // is therefore a difference of edges.
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowExA(0, kClassName, "nembrill_play", style, 0, 0, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window)
        UpdateWindow(window);
    return window;
}

bool PumpPlayerMessages()
{
    MSG message;
    // PeekMessage does not wait, so an empty queue ends the loop at once and playback goes on.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return !g_closed;
}

bool SaveClientAreaAsBmp(HWND window, const char* path)
{
    RECT client;
    GetClientRect(window, &client);
    // Passing two points converts the whole rectangle to screen coordinates, which the copy from
    // the screen DC below needs.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // A minimised window has an empty client area.
    if (width <= 0 || height <= 0)
        return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // Positive again, so the section's rows are bottom-up, as WriteBmp24 expects them.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool saved = false;
    if (bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, client.left, client.top, SRCCOPY);
        // GDI may batch the copy; without the flush, bits could be read before the pixels arrive.
        GdiFlush();
        saved = WriteBmp24(path, width, height, static_cast<const BYTE*>(bits));
        // A bitmap must be out of the DC before it is deleted.
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return saved;
}
