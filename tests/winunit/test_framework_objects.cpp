// The framework's strings, locks, runtime classes, module state and COM support.
#include <gtest/gtest.h>

#include <string>

#include "framework/ComSupport.h"
#include "framework/Dialog.h"
#include "framework/Gdi.h"
#include "framework/Memory.h"
#include "framework/ModuleState.h"
#include "framework/String.h"
#include "framework/SyncObjects.h"

namespace {

TEST(String, BuildsFromAnsiAndWideTextAndAppends)
{
    CString text;
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ(text, "");
    text = "Video";
    text += " Demo";
    // The wide text is a space and four letters, which become one byte each in the ANSI string: 5
    // + 5 + 5 gives the length of 15. The expected bytes fit a Western European code page.
    text += CString(L" \u00e4\u00f6\u00fc\u00df");
    EXPECT_EQ(text.GetLength(), 15);
    EXPECT_STREQ(text, "Video Demo \xE4\xF6\xFC\xDF");
    EXPECT_STREQ(CString(static_cast<LPCWSTR>(nullptr)), "");
    CString copy(text);
    // Assigns the string from its own text, which must survive even if the old buffer is replaced
    // during the assignment.
    text = static_cast<LPCSTR>(text);
    EXPECT_STREQ(text, copy);
}

TEST(String, FormatGrowsToWhatItGives)
{
    // The result has 3 + 400 + 15 = 418 characters, well beyond MAX_PATH, so a fixed path buffer
    // would not hold it.
    const std::string folder(400, 'f');
    CString path;
    path.Format("%s\\%sDenoiseDemo.avi", "C:", folder.c_str());
    EXPECT_EQ(std::string(path), "C:\\" + folder + "DenoiseDemo.avi");
    // A short result after the long one shows that nothing of the old text remains.
    path.Format("%d-%s", 7, "");
    EXPECT_STREQ(path, "7-");
}

TEST(String, AFailedAllocationRaisesAndKeepsTheText)
{
    CString text("kept");
    bool raised = false;
    AfxFailAllocationAfter(0);
    try {
        // The longer text needs new memory. The old text must stay in place until that memory has
        // been obtained.
        text += " and more";
    } catch (CMemoryException*) {
        raised = true;
    }
    AfxFailAllocationAfter(-1);
    EXPECT_TRUE(raised);
    EXPECT_STREQ(text, "kept");
}

// Runs as a thread and hands back the lock result as its exit code. A timeout of 0 means it tries
// once without waiting, and the lock is given up again when the function returns.
DWORD WINAPI TryMutex(void* mutex)
{
    CSingleLock lock(static_cast<CMutex*>(mutex));
    return lock.Lock(0);
}

// A mutex belongs to a thread and its owner can take it again, so another thread has to make the
// attempt. The infinite wait ends because TryMutex does not block.
BOOL LockedFromAnotherThread(CMutex* mutex)
{
    HANDLE thread = CreateThread(nullptr, 0, TryMutex, mutex, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    DWORD locked = FALSE;
    GetExitCodeThread(thread, &locked);
    CloseHandle(thread);
    return locked;
}

TEST(SingleLock, HoldsAMutexForItsScopeAlsoWhenLeftByAnException)
{
    CMutex mutex;
    try {
        CSingleLock lock(&mutex, TRUE);
        EXPECT_FALSE(LockedFromAnotherThread(&mutex));
        // Leaves the scope by an exception while the mutex is held. The unwinding must unlock it,
        // or the attempt after the handler would fail.
        AfxThrowComError(E_FAIL);
    } catch (const CComError&) {
    }
    EXPECT_TRUE(LockedFromAnotherThread(&mutex));
    CCriticalSection section;
    // Both kinds of lock are used through their common base, so Lock has to reach the right
    // implementation for each object.
    CSyncObject* objects[] = {&mutex, &section};
    for (CSyncObject* object : objects) {
        CSingleLock lock(object);
        EXPECT_TRUE(lock.Lock());
    }
}

TEST(RuntimeClass, FollowsTheBaseClasses)
{
    CFont font;
    EXPECT_STREQ(font.GetRuntimeClass()->m_lpszClassName, "CFont");
    EXPECT_TRUE(font.IsKindOf(RUNTIME_CLASS(CGdiObject)));
    EXPECT_TRUE(font.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(font.IsKindOf(RUNTIME_CLASS(CWnd)));
    CDialog dialog(1, nullptr);
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(dialog.IsKindOf(RUNTIME_CLASS(CGdiObject)));
}

TEST(Font, IsCreatedAsAskedAndRaisesWhenMemoryIsShort)
{
    CFont* font = new CFont;
    ASSERT_TRUE(font->CreateFont(-12, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_MODERN | VARIABLE_PITCH, "Arial"));
    LOGFONTA logFont = {};
    EXPECT_EQ(GetObjectA(font->GetSafeHandle(), sizeof(logFont), &logFont), static_cast<int>(sizeof(logFont)));
    EXPECT_STREQ(logFont.lfFaceName, "Arial");
    // The handle value is kept past the delete so that GDI can be asked about it afterwards. A
    // result of 0 means it no longer knows the handle.
    HGDIOBJ handle = font->GetSafeHandle();
    delete font;
    EXPECT_EQ(GetObjectA(handle, sizeof(logFont), &logFont), 0) << "deleted with the object";
    bool raised = false;
    AfxFailAllocationAfter(0);
    try {
        // The allocation raises before there is an object, so the delete is not reached.
        delete new CFont;
    } catch (CMemoryException*) {
        raised = true;
    }
    AfxFailAllocationAfter(-1);
    EXPECT_TRUE(raised);
}

TEST(ModuleState, ScopesChooseTheResourceInstanceAndRestoreIt)
{
    HINSTANCE host = GetModuleHandleA(nullptr);
    // kernel32 is loaded in every Windows process, which gives a second valid instance without
    // loading a library.
    HINSTANCE other = GetModuleHandleA("kernel32.dll");
    EXPECT_EQ(AfxGetResourceHandle(), host);
    {
        CModuleStateScope outer(other);
        EXPECT_EQ(AfxGetResourceHandle(), other);
        {
            // A null instance selects the host executable, not the instance of the enclosing
            // scope. Leaving the scopes then goes back through kernel32 to the host.
            CModuleStateScope inner(nullptr);
            EXPECT_EQ(AfxGetResourceHandle(), host);
        }
        EXPECT_EQ(AfxGetResourceHandle(), other);
    }
    EXPECT_EQ(AfxGetResourceHandle(), host);
}

TEST(ComSupport, RaisesForFailuresOnly)
{
    EXPECT_NO_THROW(AfxCheckHResult(S_OK));
    // S_FALSE is a success code although it is not S_OK, so a check for anything other than S_OK
    // would wrongly raise here.
    EXPECT_NO_THROW(AfxCheckHResult(S_FALSE));
    HRESULT raised = S_OK;
    try {
        AfxCheckHResult(E_ACCESSDENIED);
    } catch (const CComError& error) {
        raised = error.Error();
    }
    EXPECT_EQ(raised, E_ACCESSDENIED);
    CComBSTR text("\xE4 key");
    // The text is one accented letter, a space and "key", so five wide characters after
    // conversion.
    EXPECT_EQ(SysStringLen(text), 5u);
    EXPECT_EQ(text[0], L'\u00e4');
}

} // namespace
