// The demonstration dialog built from its sources: its runtime class, its player thread and
// frames, and what it does when the calls under it fail.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DemoAssets.h"
#include "DemoSeams.h"
#include "DialogProbe.h"
#include "demo/AVIPlayer.h"
#include "demo/ShowDemoDialog.h"
#include "framework/Memory.h"

namespace {

const char* const kTemplateCaption = "Video Rezudir Filter Demo";
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);

// Gives each dialog test a fresh language file and video on disk and deletes both afterwards. The
// video path is set by a member initialiser, so it is ready before SetUp uses it.
class PlayerDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteLanguageFile("Nembrill.xml", "IDD_DlgTitle", DemoTitles()));
        ASSERT_TRUE(WriteSolidVideo(video.c_str(), 5, kBlue, kBlue));
    }
    void TearDown() override
    {
        DeleteFileA("Nembrill.xml");
        DeleteFileA(video.c_str());
    }

    // Runs an AVIPlayer modally on a thread of its own, hands the window to `look` after
    // `settle` milliseconds and closes it.
    template <typename Look>
    void ShowAndClose(Look look, DWORD settle = 700, bool failNextAllocation = false)
    {
        // The dialog is constructed before the failure is armed, so the allocation that fails
        // falls inside DoModal and not in the constructor.
        DialogThread shown([failNextAllocation] {
            AVIPlayer dialog(nullptr);
            if (failNextAllocation)
                AfxFailAllocationAfter(0);
            dialog.DoModal();
            // Disarmed once DoModal returns, so a failure that was armed but never hit cannot leak
            // into a later test.
            AfxFailAllocationAfter(-1);
        });
        HWND dialog = shown.WaitForDialog();
        // A failed ASSERT returns only from this helper; the calling test carries on with its next
        // statement.
        ASSERT_NE(dialog, nullptr);
        Sleep(settle);
        look(dialog);
        // Posted rather than sent: the window belongs to the other thread, so the close is queued
        // there and WaitForEnd does the waiting.
        PostMessageA(dialog, WM_CLOSE, 0, 0);
        EXPECT_TRUE(shown.WaitForEnd());
        EXPECT_FALSE(IsWindow(dialog));
    }

    static COLORREF CentreColour(HWND dialog)
    {
        const SIZE client = ClientSize(dialog);
        return ScreenColourAt(dialog, client.cx / 2, client.cy / 2);
    }

    // The centre's colour once it turns to `expected`, or the last one seen within five
    // seconds: a loaded machine may draw the first frame late.
    static COLORREF CentreColourOnceDrawn(HWND dialog, COLORREF expected)
    {
        COLORREF seen = CentreColour(dialog);
        // At most 100 pauses of 50 ms. If the colour never comes, the last one seen is returned,
        // so the caller's failed comparison prints it.
        for (int waited = 0; seen != expected && waited < 5000; waited += 50) {
            Sleep(50);
            seen = CentreColour(dialog);
        }
        return seen;
    }

    const std::string video = VideoPathBesideExecutable();
};

TEST(PlayerClass, IsADynamicDialogClass)
{
    AVIPlayer dialog(nullptr);
    const CRuntimeClass* runtimeClass = dialog.GetRuntimeClass();
    EXPECT_STREQ(runtimeClass->m_lpszClassName, "AVIPlayer");
    EXPECT_EQ(runtimeClass->m_pBaseClass, RUNTIME_CLASS(CDialog));
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CDialog)));
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CObject)));
    // A class outside the ancestry, to show that IsKindOf follows the base chain instead of
    // agreeing to everything.
    EXPECT_FALSE(dialog.IsKindOf(RUNTIME_CLASS(CFont)));
}

TEST_F(PlayerDialog, PlaysTheVideoUnderTheLanguageTitle)
{
    ScopedLanguageId english(0x0409);
    ShowAndClose([](HWND dialog) {
        EXPECT_EQ(Caption(dialog), "Video Denoise Filter Demo");
        EXPECT_EQ(CentreColourOnceDrawn(dialog, kBlue), kBlue);
    });
}

// The language table raising inside OnInitDialog would end the process there.
TEST_F(PlayerDialog, ALanguageTableThatRaisesKeepsTheTemplateCaptionAndPlays)
{
    {
        // Creating the document succeeds and loading it fails. The enclosing block removes the
        // fake before the memory run below, so the two causes are tested apart.
        ScopedFakeDocument document(S_OK, E_FAIL);
        ShowAndClose([](HWND dialog) {
            EXPECT_EQ(Caption(dialog), kTemplateCaption) << "COM error from load";
            EXPECT_EQ(CentreColourOnceDrawn(dialog, kBlue), kBlue) << "COM error from load";
        });
    }
    ShowAndClose(
        [](HWND dialog) {
            EXPECT_EQ(Caption(dialog), kTemplateCaption) << "memory exception";
            EXPECT_EQ(CentreColourOnceDrawn(dialog, kBlue), kBlue) << "memory exception";
        },
        700, true);
}

TEST(FilterDemo, ShowsNoDialogWhenTheLanguageTableCannotBeBuilt)
{
    ScopedFakeDocument document(E_FAIL, S_OK);
    DialogThread shown([] { ShowDemoDialog(); });
    // Nothing posts WM_CLOSE here, so the thread has to end by itself. Once it has, a zero wait is
    // enough for the dialog check, as a finished thread opens no more windows.
    EXPECT_TRUE(shown.WaitForEnd(5000));
    EXPECT_EQ(shown.WaitForDialog(0), nullptr);
}

TEST(FilterDemo, PassesExhaustedMemoryOnToTheCaller)
{
    bool raised = false;
    DialogThread shown([&raised] {
        AfxFailAllocationAfter(0);
        try {
            ShowDemoDialog();
        } catch (CMemoryException*) {
            raised = true;
        }
        // Outside the try block, so the failure is disarmed whether or not the exception arrived.
        AfxFailAllocationAfter(-1);
    });
    EXPECT_TRUE(shown.WaitForEnd(5000));
    EXPECT_TRUE(raised);
}

class ObservedPlayer : public AVIPlayer {
public:
    ObservedPlayer() : AVIPlayer(nullptr) {}
    HANDLE Thread() const { return m_hThread; }
};

// A handle closed by the first DestroyWindow may come back for the next object created.
TEST_F(PlayerDialog, ASecondDestroyWindowLeavesOtherHandlesAlone)
{
    // Starts as a value the test rejects, so the null check at the end passes only if the lambda
    // has really read the player's handle.
    HANDLE thread = INVALID_HANDLE_VALUE;
    bool eventKept = false;
    DialogThread shown([&] {
        ObservedPlayer dialog;
        dialog.DoModal();
        // Created after DoModal has destroyed the window once, when Windows may hand out the
        // closed thread handle's value again. If the second DestroyWindow closed a stale handle,
        // it could hit this event, and GetHandleInformation would then fail.
        HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        dialog.DestroyWindow();
        thread = dialog.Thread();
        DWORD flags = 0;
        eventKept = GetHandleInformation(event, &flags) != 0;
        CloseHandle(event);
    });
    HWND dialog = shown.WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    ASSERT_TRUE(shown.WaitForEnd());
    EXPECT_EQ(thread, nullptr);
    EXPECT_TRUE(eventKept);
}

// Fails the way CreateThread does: a null handle, with the reason in the last error.
HANDLE WINAPI RefuseThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD, LPDWORD)
{
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

TEST_F(PlayerDialog, WithoutAPlayerThreadStaysEmptyAndCloses)
{
    ScopedDemoApi restore;
    g_demoApi.pfnCreateThread = RefuseThread;
    // Read once, without polling: the dialog is empty from the start, so it is the settle time
    // that gives a wrongly drawn frame its chance to show.
    ShowAndClose([](HWND dialog) { EXPECT_EQ(CentreColour(dialog), EmptyDialogColour()); });
}

int g_frameCalls = 0;
int g_nullFrameCalls = 0;

LPVOID WINAPI CountedGetFrame(PGETFRAME frames, LONG position)
{
    ++g_frameCalls;
    g_nullFrameCalls += frames == nullptr;
    return AVIStreamGetFrame(frames, position);
}

HRESULT WINAPI CountedGetFrameClose(PGETFRAME frames)
{
    ++g_frameCalls;
    g_nullFrameCalls += frames == nullptr;
    return AVIStreamGetFrameClose(frames);
}

// No decoder gives 24-bit frames of a 32-bit video, so the frame object is NULL.
TEST_F(PlayerDialog, AVideoWithoutFramesToDrawStaysEmptyAndCloses)
{
    ASSERT_TRUE(WriteSolidVideo(video.c_str(), 5, kBlue, kBlue, 32));
    ScopedDemoApi restore;
    g_demoApi.pfnAVIStreamGetFrame = CountedGetFrame;
    g_demoApi.pfnAVIStreamGetFrameClose = CountedGetFrameClose;
    // The counters are globals, so they are cleared before the dialog opens; they are read only
    // after ShowAndClose has waited for the dialog's thread.
    g_frameCalls = g_nullFrameCalls = 0;
    ShowAndClose([](HWND dialog) { EXPECT_EQ(CentreColour(dialog), EmptyDialogColour()); });
    EXPECT_EQ(g_nullFrameCalls, 0);
    EXPECT_EQ(g_frameCalls, 0);
}

std::vector<BYTE> g_craftedFrame;

LPVOID WINAPI CraftedFrame(PGETFRAME, LONG)
{
    // The same buffer answers every position, so it must stay unchanged while a dialog is playing.
    return g_craftedFrame.data();
}

struct CRAFTED_FRAME {
    const char* pszName;
    DWORD nHeaderSize;
    DWORD nColours;
    LONG nWidth;
    WORD nBitCount;
    DWORD nCompression;
    bool bDrawn;
};

// Green pixels after the header and colour table, red bytes before them: drawn from the
// wrong place, the picture turns red or shifts.
const CRAFTED_FRAME kCraftedFrames[] = {
    {"plain header", 40, 0, kDemoVideoWidth, 24, BI_RGB, true},
    {"colour table", 40, 2, kDemoVideoWidth, 24, BI_RGB, true},
    {"larger header", 124, 0, kDemoVideoWidth, 24, BI_RGB, true},
    {"other width", 40, 0, kDemoVideoWidth / 2, 24, BI_RGB, false},
    {"other bit count", 40, 0, kDemoVideoWidth, 32, BI_RGB, false},
    {"compressed", 40, 0, kDemoVideoWidth, 24, BI_RLE8, false},
};

void CraftFrame(const CRAFTED_FRAME& crafted)
{
    // Offset of the first pixel: 40 for the plain header, 40 + 2 * 4 = 48 with two colours, 124
    // for the larger header.
    const size_t prefix = crafted.nHeaderSize + crafted.nColours * sizeof(RGBQUAD);
    const size_t pixels = static_cast<size_t>(kDemoVideoWidth) * kDemoVideoHeight;
    // Always sized for full-width 24-bit pixels, whatever the header will claim.
    g_craftedFrame.assign(prefix + pixels * 3, 0);
    // Red is the third byte of a 24-bit pixel. With a prefix of 48 this sets bytes 42 and 45, so
    // drawing from offset 40 would make the first pixel red.
    for (size_t i = sizeof(BITMAPINFOHEADER); i + 3 <= prefix; i += 3)
        g_craftedFrame[i + 2] = 0xff;
    for (size_t i = 0; i < pixels; ++i)
        g_craftedFrame[prefix + i * 3 + 1] = 0xff;
    BITMAPINFOHEADER header = {};
    header.biSize = crafted.nHeaderSize;
    header.biWidth = crafted.nWidth;
    header.biHeight = kDemoVideoHeight;
    header.biPlanes = 1;
    header.biBitCount = crafted.nBitCount;
    header.biCompression = crafted.nCompression;
    header.biClrUsed = crafted.nColours;
    std::memcpy(g_craftedFrame.data(), &header, sizeof(header));
}

TEST_F(PlayerDialog, DrawsThePixelsAfterTheHeaderAndSkipsFramesOfAnotherFormat)
{
    ScopedDemoApi restore;
    g_demoApi.pfnAVIStreamGetFrame = CraftedFrame;
    for (const CRAFTED_FRAME& crafted : kCraftedFrames) {
        CraftFrame(crafted);
        const COLORREF expected = crafted.bDrawn ? kGreen : EmptyDialogColour();
        ShowAndClose([&](HWND dialog) {
            const SIZE client = ClientSize(dialog);
            const COLORREF centre = crafted.bDrawn ? CentreColourOnceDrawn(dialog, expected) : CentreColour(dialog);
            EXPECT_EQ(centre, expected) << crafted.pszName;
            // A positive height means the rows are stored bottom-up, so the first pixel in the
            // buffer lands in the bottom left corner.
            EXPECT_EQ(ScreenColourAt(dialog, 0, client.cy - 1), expected) << crafted.pszName << ", first pixel";
        });
    }
}

std::string g_modulePath;

DWORD WINAPI FakeModuleFileName(HMODULE, LPSTR name, DWORD size)
{
    // Copies the system's truncation: for 297 characters and a size of 260 it writes 259 and a
    // terminator and returns 260, the full size. The size must be at least 1.
    const DWORD length = static_cast<DWORD>(g_modulePath.size());
    const DWORD copied = length < size ? length : size - 1;
    std::memcpy(name, g_modulePath.data(), copied);
    name[copied] = 0;
    return length < size ? length : size;
}

TEST(DemoVideoPath, IsBesideTheExecutableAndEmptyForATruncatedName)
{
    // The folder has 252 characters. With "\h.exe" the module name has 258, while the expected
    // video path has 268, so the result may be longer than the module name. The 40-letter name
    // makes 297, the truncated case.
    const std::string longFolder = "C:\\" + std::string(249, 'd');
    const struct {
        std::string module;
        std::string path;
    } cases[] = {
        {"C:\\demo\\host.exe", "C:\\demo\\DenoiseDemo.avi"},
        {"C:\\host.exe", "C:\\DenoiseDemo.avi"},
        {longFolder + "\\h.exe", longFolder + "\\DenoiseDemo.avi"},
        {longFolder + "\\" + std::string(40, 'h') + ".exe", ""},
        {"", ""},
    };
    ScopedDemoApi restore;
    g_demoApi.pfnGetModuleFileNameA = FakeModuleFileName;
    for (const auto& c : cases) {
        g_modulePath = c.module;
        // The path is asked for again in each case, so an answer kept from the first call would
        // fail the second.
        EXPECT_EQ(std::string(DemoVideoPath()), c.path) << c.module.size() << " characters";
    }
}

} // namespace
