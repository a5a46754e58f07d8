/*
 * Sizes a dialog, gives it a translated title and font, and plays a video in it from a second
 * thread. Opening the dialog starts the thread, which finds the file beside the executable, opens
 * its first video stream and draws frames until told to stop. The two threads share the stop flag,
 * accessed under g_demoLock once the dialog is running. Closing sets that flag and waits for the
 * thread before the window goes, because the thread draws through the window's device context.
 */
#include "demo/AVIPlayer.h"

#include <shlwapi.h>

#include "demo/DemoApi.h"
#include "demo/DemoResource.h"
#include "frame/Globals.h"
#include "framework/Memory.h"

IMPLEMENT_DYNAMIC(AVIPlayer, CDialog)

namespace {

const int kClientWidth = 704;
const int kClientHeight = 320;
const DWORD kFramePause = 25;
const DWORD kModulePathSize = MAX_PATH;

} // namespace

AVIPlayer::AVIPlayer(CWnd* parent)
    : CDialog(IDD_FILTER_DEMO, parent), m_bLanguageLoaded(false), m_hThread(nullptr), m_dwThreadId(0),
      m_fileInfo(), m_pAviFile(nullptr), m_bStop(0)
{
}

AVIPlayer::~AVIPlayer()
{
    // A virtual call made in a destructor runs this class's version, so the thread is joined
    // before the members it uses are destroyed.
    DestroyWindow();
}

BOOL AVIPlayer::OnInitDialog()
{
    CDialog::OnInitDialog();
    FitClientArea();
    LoadLanguage();
    // Comes last because the thread reads the client size only once, before its first frame.
    StartPlayer();
    return TRUE;
}

void AVIPlayer::FitClientArea()
{
    RECT window;
    RECT client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // Borders and caption: a window 316 wide with a client area of 300 gives 16, so the new width
    // is 16 + 704 = 720.
    const int frameWidth = (window.right - window.left) - (client.right - client.left);
    const int frameHeight = (window.bottom - window.top) - (client.bottom - client.top);
    SetWindowPos(nullptr, 0, 0, frameWidth + kClientWidth, frameHeight + kClientHeight, SWP_NOMOVE);
}

// Runs inside the dialog procedure, where an exception would end the process: a failing
// language table leaves the template's caption and font.
void AVIPlayer::LoadLanguage()
{
    try {
        m_bLanguageLoaded = m_language.Load("Nembrill.xml");
        if (m_bLanguageLoaded)
            ApplyLanguage();
    } catch (const CComError&) {
        m_bLanguageLoaded = false;
    } catch (CMemoryException*) {
        m_bLanguageLoaded = false;
    }
}

// Reads the title before it changes anything, so a failure leaves the window as it was.
void AVIPlayer::ApplyLanguage()
{
    const CString title = m_language.GetString("IDD_DlgTitle");
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_language.GetFont()->GetSafeHandle()), TRUE);
    SetWindowText(title);
}

// Without a thread the dialog stays open and empty until it is closed.
void AVIPlayer::StartPlayer()
{
    {
        CSingleLock lock(&g_demoLock, TRUE);
        // Must be cleared before the thread exists, since the thread checks it first and an
        // earlier DestroyWindow leaves it at 1.
        m_bStop = 0;
    }
    DWORD threadId = 0;
    HANDLE thread = g_demoApi.pfnCreateThread(nullptr, 0, PlaybackThreadStart, this, 0, &threadId);
    if (thread) {
        m_hThread = thread;
        m_dwThreadId = threadId;
    }
}

BOOL AVIPlayer::DestroyWindow()
{
    {
        // The lock is released before the wait below; the thread takes it in StopRequested, so
        // holding it here would deadlock.
        CSingleLock lock(&g_demoLock, TRUE);
        m_bStop = 1;
    }
    if (m_hThread) {
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        // A second call then skips the wait and the closed handle.
        m_hThread = nullptr;
        m_dwThreadId = 0;
    }
    return CDialog::DestroyWindow();
}

bool AVIPlayer::StopRequested()
{
    CSingleLock lock(&g_demoLock, TRUE);
    return m_bStop != 0;
}

DWORD WINAPI AVIPlayer::PlaybackThreadStart(void* dialog)
{
    return static_cast<AVIPlayer*>(dialog)->PlaybackThread();
}

DWORD AVIPlayer::PlaybackThread()
{
    if (StopRequested())
        return 0;
    AVIFileInit();
    CString path;
    try {
        // If this throws, path stays empty and the open is skipped, but AVIFileExit still balances
        // AVIFileInit.
        path = DemoVideoPath();
    } catch (CMemoryException*) {
    }
    if (!path.IsEmpty() && AVIFileOpenA(&m_pAviFile, path, OF_READ, nullptr) == 0) {
        AVIFileInfoA(m_pAviFile, &m_fileInfo, sizeof(m_fileInfo));
        PAVISTREAM stream = nullptr;
        if (AVIFileGetStream(m_pAviFile, &stream, streamtypeVIDEO, 0) == 0) {
            PlayStream(stream);
            AVIStreamRelease(stream);
        }
        AVIFileRelease(m_pAviFile);
        m_pAviFile = nullptr;
    }
    AVIFileExit();
    return 0;
}

void AVIPlayer::PlayStream(PAVISTREAM stream)
{
    // Asks the decoder for 24-bit frames at the file's own size; the zeroed biCompression means
    // BI_RGB, uncompressed.
    BITMAPINFOHEADER format = {};
    format.biSize = sizeof(format);
    format.biWidth = static_cast<LONG>(m_fileInfo.dwWidth);
    format.biHeight = static_cast<LONG>(m_fileInfo.dwHeight);
    format.biPlanes = 1;
    format.biBitCount = 24;
    PGETFRAME frames = AVIStreamGetFrameOpen(stream, &format);
    const LONG frameCount = AVIStreamLength(stream);
    HDC dc = GetDC();
    if (HDRAWDIB drawDib = DrawDibOpen()) {
        RunFrameLoop(frames, frameCount, dc, drawDib, format);
        DrawDibClose(drawDib);
    }
    ReleaseDC(dc);
    if (frames)
        g_demoApi.pfnAVIStreamGetFrameClose(frames);
}

// One frame per pass, 25 ms apart, whatever the video's rate; after the last frame it keeps
// redrawing that one. Without a frame decoder nothing is drawn until the stop request.
void AVIPlayer::RunFrameLoop(PGETFRAME frames, LONG frameCount, HDC dc, HDRAWDIB drawDib,
                             const BITMAPINFOHEADER& format)
{
    RECT client;
    GetClientRect(&client);
    const BYTE* pixels = nullptr;
    for (LONG i = 0;; ++i) {
        // With 3 frames, passes 0 to 2 fetch and later passes reuse the last pointer, which holds
        // until the next fetch or the close in PlayStream.
        if (frames && i < frameCount)
            pixels = FramePixels(g_demoApi.pfnAVIStreamGetFrame(frames, i), format);
        if (pixels) {
            DrawDibDraw(drawDib, dc, 0, 0, client.right - client.left, client.bottom - client.top,
                        const_cast<BITMAPINFOHEADER*>(&format), const_cast<BYTE*>(pixels), 0, 0, format.biWidth,
                        format.biHeight, 0);
        }
        if (StopRequested())
            break;
        Sleep(kFramePause);
    }
}

CString DemoVideoPath()
{
    char module[kModulePathSize];
    const DWORD length = g_demoApi.pfnGetModuleFileNameA(nullptr, module, kModulePathSize);
    // A truncated path returns the full buffer size, so 260 is refused and 259 is the longest
    // accepted.
    if (length == 0 || length >= kModulePathSize)
        return CString();
    PathRemoveFileSpecA(module);
    CString directory(module);
    // "C:\host.exe" leaves "C:\", which already ends in a backslash, while "C:\Apps\host.exe"
    // leaves "C:\Apps", which needs one.
    if (directory.IsEmpty() || directory.GetAt(directory.GetLength() - 1) != '\\')
        directory += "\\";
    CString path;
    path.Format("%sDenoiseDemo.avi", static_cast<LPCSTR>(directory));
    return path;
}

const BYTE* FramePixels(const void* packedDib, const BITMAPINFOHEADER& requested)
{
    const BITMAPINFOHEADER* header = static_cast<const BITMAPINFOHEADER*>(packedDib);
    if (!header || header->biSize < sizeof(BITMAPINFOHEADER) || header->biWidth != requested.biWidth
        || header->biHeight != requested.biHeight || header->biBitCount != requested.biBitCount
        || header->biCompression != requested.biCompression)
        return nullptr;
    // A 40-byte header with no colours puts the pixels at offset 40; with 2 colours, at 40 + 2 * 4
    // = 48.
    return static_cast<const BYTE*>(packedDib) + header->biSize + header->biClrUsed * sizeof(RGBQUAD);
}
