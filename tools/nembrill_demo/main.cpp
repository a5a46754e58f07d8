// nembrill_demo: loads NembrillV2.dll like any host, writes the demonstration's two files
// (DenoiseDemo.avi beside this executable, Nembrill.xml in the current folder), shows the
// filter's demonstration dialog, saves what the screen shows of its window as a BMP after
// about two seconds and closes it.
//
//   nembrill_demo SCREENSHOT.bmp [--seconds S]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../nembrill_play/Bitmap.h"
#include "DemoAssets.h"
#include "DialogWindow.h"
#include "NembrillV2.h"

namespace {

// The type argument must match the real signature of the export, since nothing checks it. A name
// that is not exported gives null, which the Library constructor tests for.
template <typename Fn>
Fn Export(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The screen under the whole window, caption included.
bool SaveWindowAsBmp(HWND window, const char* path)
{
    RECT rect;
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A positive height asks GetDIBits for bottom-up rows.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    // GetDIBits pads each row to 4 bytes, so the buffer is sized by the padded row length, not by
    // width times 3.
    std::vector<BYTE> rows(static_cast<size_t>(Bmp24RowBytes(width)) * height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // Reads from the screen rather than from the window, so anything lying over the dialog at that
    // moment is in the picture as well.
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a device context, so the old one
    // goes back first.
    SelectObject(memory, previous);
    // The return value is the number of rows copied, and fewer than the full height counts as a
    // failure.
    const bool read = GetDIBits(memory, bitmap, 0, height, rows.data(), &info, DIB_RGB_COLORS) == height;
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return read && WriteBmp24(path, width, height, rows.data());
}

// Shared by the main thread and the screenshot thread. Run fills in the first three fields before
// the thread starts. The thread writes the others, and Run reads them after waiting for it to end,
// so no lock is needed.
struct SHOT_REQUEST {
    DWORD dwDialogThread;
    DWORD dwSeconds;
    const char* pszPath;
    bool bSaved;
    char szCaption[256];
    RECT rcClient;
};

// Waits for the dialog, lets it play, saves the screenshot and closes the dialog.
DWORD WINAPI TakeScreenshot(void* parameter)
{
    SHOT_REQUEST* request = static_cast<SHOT_REQUEST*>(parameter);
    HWND dialog = FindVisibleDialog(request->dwDialogThread);
    // Looks again every 10 ms for up to 1000 rounds, roughly ten seconds. If no dialog turns up,
    // bSaved stays false and Run reports it.
    for (int i = 0; i < 1000 && !dialog; ++i) {
        Sleep(10);
        dialog = FindVisibleDialog(request->dwDialogThread);
    }
    if (!dialog)
        return 0;
    Sleep(request->dwSeconds * 1000);
    GetWindowTextA(dialog, request->szCaption, sizeof(request->szCaption));
    GetClientRect(dialog, &request->rcClient);
    request->bSaved = SaveWindowAsBmp(dialog, request->pszPath);
    // Posted even if the picture could not be saved, because the main thread is still inside
    // ShowDemo and needs the dialog to close.
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    return 0;
}

// The library with a colour object and a denoise filter for the video's frames.
class Library {
public:
    // A failed step leaves the object pointers null instead of throwing, so the caller must check
    // Color() and Filter() before using them.
    Library() : m_module(LoadLibraryA(NEMBRILL_DLL_NAME))
    {
        if (!m_module)
            return;
        PFN_QZ_CREATE createColor = Export<PFN_QZ_CREATE>(m_module, QZCOLOR_CREATE_NAME);
        PFN_QZFILTER_CREATE createFilter = Export<PFN_QZFILTER_CREATE>(m_module, QZFILTER_CREATE_NAME);
        m_releaseColor = Export<PFN_QZ_RELEASE>(m_module, QZCOLOR_RELEASE_NAME);
        m_releaseFilter = Export<PFN_QZ_RELEASE>(m_module, QZFILTER_RELEASE_NAME);
        // The release functions are checked before anything is created, so no object is made that
        // could not be given back.
        if (!createColor || !createFilter || !m_releaseColor || !m_releaseFilter)
            return;
        m_color = static_cast<IQZ_Color*>(createColor(QZCOLOR_VERSION));
        m_filter = static_cast<IQZ_Filter*>(createFilter(QZFILTER_VERSION, kDemoVideoWidth, kDemoVideoHeight));
    }
    // The objects go before the module because their code lives in the library. Each is released
    // with the same version value it was created with.
    ~Library()
    {
        if (m_filter)
            m_releaseFilter(m_filter, QZFILTER_VERSION);
        if (m_color)
            m_releaseColor(m_color, QZCOLOR_VERSION);
        if (m_module)
            FreeLibrary(m_module);
    }
    // A copy would release the same objects and free the module a second time.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    IQZ_Color* Color() const { return m_color; }
    IQZ_Filter* Filter() const { return m_filter; }

private:
    HMODULE m_module;
    PFN_QZ_RELEASE m_releaseColor = nullptr;
    PFN_QZ_RELEASE m_releaseFilter = nullptr;
    IQZ_Color* m_color = nullptr;
    IQZ_Filter* m_filter = nullptr;
};

int Run(const char* screenshot, DWORD seconds)
{
    Library library;
    if (!library.Color() || !library.Filter()) {
        std::fprintf(stderr, "nembrill_demo: cannot load %s or make its colour object and filter\n", NEMBRILL_DLL_NAME);
        return 1;
    }
    const std::string video = VideoPathBesideExecutable();
    if (!WriteDenoiseDemoVideo(video.c_str(), library.Color(), library.Filter())
        || !WriteLanguageFile("Nembrill.xml", "IDD_DlgTitle", DemoTitles())) {
        std::fprintf(stderr, "nembrill_demo: cannot write %s or Nembrill.xml\n", video.c_str());
        return 1;
    }
    std::printf("wrote %s and Nembrill.xml\n", video.c_str());
    // This lives on the stack of Run while the other thread uses it, so once that thread has
    // started Run must not return before it ends.
    SHOT_REQUEST request = {GetCurrentThreadId(), seconds, screenshot, false, {}, {}};
    // Started before ShowDemo because that call is expected to hold this thread until the dialog
    // is closed.
    HANDLE shooter = CreateThread(nullptr, 0, TakeScreenshot, &request, 0, nullptr);
    if (!shooter)
        return 1;
    CoInitialize(nullptr);
    library.Filter()->ShowDemo(0, 0);
    CoUninitialize();
    // If ShowDemo returns without showing a dialog, this can take about ten seconds while the
    // other thread finishes looking.
    WaitForSingleObject(shooter, INFINITE);
    CloseHandle(shooter);
    if (!request.bSaved) {
        std::fprintf(stderr, "nembrill_demo: no dialog appeared, or %s could not be written\n", screenshot);
        return 1;
    }
    std::printf("dialog \"%s\", client area %ldx%ld, screenshot written to %s\n", request.szCaption,
                request.rcClient.right, request.rcClient.bottom, screenshot);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    DWORD seconds = 2;
    // Text that is not a number gives 0, so the picture is taken at once. A negative number wraps
    // to a huge DWORD, for example -1 to 4294967295, and is refused by the limit of 60 below.
    if (argc == 4 && std::strcmp(argv[2], "--seconds") == 0)
        seconds = static_cast<DWORD>(std::atoi(argv[3]));
    // A leading dash means an option stands where the picture path belongs. Wrong usage ends with
    // 2, while failures inside Run end with 1.
    if ((argc != 2 && argc != 4) || argv[1][0] == '-' || seconds > 60) {
        std::fprintf(stderr, "usage: nembrill_demo SCREENSHOT.bmp [--seconds S]\n");
        return 2;
    }
    return Run(argv[1], seconds);
}
