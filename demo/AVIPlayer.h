// The filter's demonstration dialog: plays "DenoiseDemo.avi" from the host executable's
// folder, stretched over its client area, on a player thread of its own until it is closed.
#ifndef NEMBRILL_DEMO_AVIPLAYER_H
#define NEMBRILL_DEMO_AVIPLAYER_H

#include <windows.h>
#include <vfw.h>

#include "demo/CLanguage.h"
#include "framework/Dialog.h"
#include "framework/String.h"

class AVIPlayer : public CDialog {
    DECLARE_DYNAMIC(AVIPlayer)
public:
    // Raises CMemoryException* or, from the language table, CComError.
    explicit AVIPlayer(CWnd* parent);
    ~AVIPlayer() override;

    // Stops and joins the player thread, then destroys the window; safe to call again.
    BOOL DestroyWindow() override;
    BOOL OnInitDialog() override;

    void ApplyLanguage();
    static DWORD WINAPI PlaybackThreadStart(void* dialog);
    DWORD PlaybackThread();

protected:
    CLanguage m_language;
    bool m_bLanguageLoaded;
    HANDLE m_hThread;
    DWORD m_dwThreadId;
    AVIFILEINFOA m_fileInfo;
    PAVIFILE m_pAviFile;
    BYTE m_bStop;

private:
    void FitClientArea();
    void LoadLanguage();
    void StartPlayer();
    bool StopRequested();
    void PlayStream(PAVISTREAM stream);
    void RunFrameLoop(PGETFRAME frames, LONG frameCount, HDC dc, HDRAWDIB drawDib, const BITMAPINFOHEADER& format);
};

// "DenoiseDemo.avi" in the folder of the host executable; empty when the executable's path
// does not fit the 260-character buffer.
CString DemoVideoPath();

// The pixels of a frame that AVIStreamGetFrame returned: after its header and colour table.
// NULL for no frame, or a frame whose size, bit count or compression is not the requested.
const BYTE* FramePixels(const void* packedDib, const BITMAPINFOHEADER& requested);

#endif
