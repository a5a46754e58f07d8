// The filter's demonstration dialog through the exports: IQZ_Filter::ShowDemo on a thread
// of its own, with the files the demo tool writes.
#include <gtest/gtest.h>

#include <string>

#include "DemoAssets.h"
#include "win/HostLibrary.h"
#include "windemo/DialogProbe.h"

namespace {

const char* const kLanguageFile = "Nembrill.xml";
const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kTeal = RGB(0, 128, 128);

// Converts through UTF-16, because the Windows calls translate only between a code page and wide
// text. The length of -1 includes the terminating zero in both steps. Characters the ANSI code
// page lacks come out as substitutes.
std::string AnsiText(const char* utf8)
{
    wchar_t wide[256] = {};
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 256);
    char ansi[256] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi, sizeof(ansi), nullptr, nullptr);
    return ansi;
}

// Returns the first title with this code, or an empty string when none has it; a caption test
// would then expect an empty caption.
std::string TitleFor(const char* code)
{
    for (const LANGUAGE_TEXT& text : DemoTitles()) {
        if (std::string(text.pszCode) == code)
            return AnsiText(text.pszText);
    }
    return std::string();
}

// Each test gets its own filter and freshly written files, all in place before a dialog opens. A
// test that needs a file missing deletes it in its body. The library member outlives TearDown, so
// the release pointer is still valid there.
class DemoDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(library.Module(), nullptr);
        create = library.Function<PFN_QZFILTER_CREATE>(QZFILTER_CREATE_NAME);
        release = library.Function<PFN_QZ_RELEASE>(QZFILTER_RELEASE_NAME);
        filter = static_cast<IQZ_Filter*>(create(QZFILTER_VERSION, 16, 8));
        ASSERT_NE(filter, nullptr);
        ASSERT_TRUE(WriteLanguageFile(kLanguageFile, "IDD_DlgTitle", DemoTitles()));
        ASSERT_TRUE(WriteSolidVideo(video.c_str(), 10, kTeal, kMagenta));
    }
    void TearDown() override
    {
        release(filter, QZFILTER_VERSION);
        // A test may have deleted either file already; the failed second delete is ignored.
        DeleteFileA(kLanguageFile);
        DeleteFileA(video.c_str());
    }

    // Shows the dialog, hands it to `look` and closes it; false when it did not end.
    template <typename Look>
    void ShowAndClose(Look look)
    {
        // The dialog runs on another thread so that this one can inspect it and then close it.
        // Results are reported through the gtest macros, and a failed ASSERT leaves only this
        // function, not the calling test.
        DialogThread shown([this] { filter->ShowDemo(0, 0); });
        HWND dialog = shown.WaitForDialog();
        ASSERT_NE(dialog, nullptr);
        look(dialog);
        // Posting returns at once, which leaves the waiting to WaitForEnd instead of blocking
        // inside the dialog's message handler.
        PostMessageA(dialog, WM_CLOSE, 0, 0);
        EXPECT_TRUE(shown.WaitForEnd());
        EXPECT_FALSE(IsWindow(dialog));
    }

    HostLibrary library;
    PFN_QZFILTER_CREATE create = nullptr;
    PFN_QZ_RELEASE release = nullptr;
    IQZ_Filter* filter = nullptr;
    const std::string video = VideoPathBesideExecutable();
};

TEST_F(DemoDialog, IsTitledInEnglishWithAClientAreaOf704By320)
{
    if (PRIMARYLANGID(GetSystemDefaultLangID()) != LANG_ENGLISH)
        GTEST_SKIP() << "the system language is not English";
    ShowAndClose([](HWND dialog) {
        EXPECT_EQ(Caption(dialog), TitleFor("EN"));
        const SIZE client = ClientSize(dialog);
        EXPECT_EQ(client.cx, 704);
        EXPECT_EQ(client.cy, 320);
    });
}

TEST_F(DemoDialog, IsTitledInGermanInAGermanSession)
{
    // The check reads the system language, so on any other system the test is skipped, not failed.
    if (PRIMARYLANGID(GetSystemDefaultLangID()) != LANG_GERMAN)
        GTEST_SKIP() << "run with LC_ALL=de_DE.UTF-8";
    ShowAndClose([](HWND dialog) { EXPECT_EQ(Caption(dialog), TitleFor("GEM")); });
}

TEST_F(DemoDialog, HoldsTheLastFrameStretchedOverTheClientArea)
{
    ShowAndClose([](HWND dialog) {
        // Gives playback time to reach the last frame, which is expected to be magenta.
        Sleep(1500);
        const SIZE client = ClientSize(dialog);
        // The four corners and the centre, so a picture that is not stretched to an edge is
        // caught. Client sizes are exclusive: at 704 by 320 the last pixel is (703, 319).
        const POINT points[] = {{0, 0}, {client.cx - 1, 0}, {client.cx / 2, client.cy / 2}, {0, client.cy - 1},
                                {client.cx - 1, client.cy - 1}};
        for (const POINT& point : points)
            EXPECT_EQ(ScreenColourAt(dialog, point.x, point.y), kMagenta) << point.x << "," << point.y;
    });
}

TEST_F(DemoDialog, KeepsTheTemplateCaptionWithoutTheLanguageFile)
{
    // SetUp has already written the file, so it has to go before ShowDemo runs. The expected
    // caption is then a literal, not an entry of DemoTitles.
    DeleteFileA(kLanguageFile);
    ShowAndClose([](HWND dialog) { EXPECT_EQ(Caption(dialog), "Video Rezudir Filter Demo"); });
}

TEST_F(DemoDialog, StaysEmptyWithoutTheVideo)
{
    DeleteFileA(video.c_str());
    ShowAndClose([](HWND dialog) {
        // Waits before sampling, so that anything drawn shortly after opening would show up.
        Sleep(500);
        const SIZE client = ClientSize(dialog);
        EXPECT_EQ(ScreenColourAt(dialog, client.cx / 2, client.cy / 2), EmptyDialogColour());
    });
}

struct CLOSING {
    const char* pszName;
    UINT nMessage;
    WPARAM wParam;
    DWORD dwAfter; // milliseconds after the window appeared
};

// The first entry closes without a pause after the window is found; the others wait 300 ms. The
// names only label failures.
const CLOSING kClosings[] = {
    {"WM_CLOSE at once", WM_CLOSE, 0, 0},
    {"WM_CLOSE during playback", WM_CLOSE, 0, 300},
    {"close box", WM_SYSCOMMAND, SC_CLOSE, 300},
    {"Escape", WM_KEYDOWN, VK_ESCAPE, 300},
};

TEST_F(DemoDialog, EndsAndIsGoneWhenClosed)
{
    // Replaces the fixture's video once, before the loop. All closings then run on the same
    // filter, so ShowDemo also has to work again after each earlier dialog has ended.
    ASSERT_TRUE(WriteSolidVideo(video.c_str(), 100, kTeal, kMagenta));
    for (const CLOSING& closing : kClosings) {
        DialogThread shown([this] { filter->ShowDemo(0, 0); });
        HWND dialog = shown.WaitForDialog();
        ASSERT_NE(dialog, nullptr) << closing.pszName;
        Sleep(closing.dwAfter);
        PostMessageA(dialog, closing.nMessage, closing.wParam, 0);
        EXPECT_TRUE(shown.WaitForEnd()) << closing.pszName;
        EXPECT_FALSE(IsWindow(dialog)) << closing.pszName;
    }
}

} // namespace
