// The language table: the language and font chosen from the system language, and texts
// read from XML files through the DOM.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "DemoSeams.h"
#include "FakeDocument.h"
#include "demo/CLanguage.h"

namespace {

// Tests CLanguage from the choice of language through to looking up texts. The choice tests
// replace the system language, build a table and compare its index, code and font with kRows. The
// LanguageFile tests write small XML files, initialise COM and read texts through the real DOM,
// while the LanguageDocument tests use the fake document to make single DOM calls fail.
// Replacements are scoped objects declared before the table, so they are in force while it is
// built and destroyed.
struct LANGUAGE_ROW {
    LANGID nLanguage;
    LanguageIndex nIndex;
    const char* pszCode;
    const char* pszFace;
    BYTE nCharSet;
    LONG nWeight;
};

// The escaped face names are compared byte for byte, so they do not depend on how this source is
// encoded. Korean has an index of its own but shares the code EN.
const LANGUAGE_ROW kRows[] = {
    {0x0409, LANGUAGE_EN, "EN", "Arial", 1, 500},
    {0x0804, LANGUAGE_SC, "SC", "\xCB\xCE\xCC\xE5", 134, 500},
    {0x0404, LANGUAGE_TC, "TC", "\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9", 1, 500},
    {0x040c, LANGUAGE_FRA, "FRA", "Arial", 1, 500},
    {0x0407, LANGUAGE_GEM, "GEM", "Arial", 1, 500},
    {0x0411, LANGUAGE_JPN, "JPN", "MS UI Gothic", 128, 300},
    {0x0415, LANGUAGE_POL, "POL", "Arial", 1, 500},
    {0x0416, LANGUAGE_PTU, "PTU", "Arial", 1, 500},
    {0x0419, LANGUAGE_RUS, "RUS", "Arial", 1, 500},
    {0x040a, LANGUAGE_SPN, "SPN", "Arial", 1, 500},
    {0x0412, LANGUAGE_KOREAN, "EN", "Arial", 1, 500},
    {0x0401, LANGUAGE_ARB, "ARB", "Arial", 1, 500},
    {0x040d, LANGUAGE_HEB, "HEB", "Arial", 1, 500},
    {0x040e, LANGUAGE_HUN, "HUN", "Arial", 1, 500},
    {0x0410, LANGUAGE_ITA, "ITA", "Arial", 1, 500},
    {0x0405, LANGUAGE_CZH, "CZH", "Arial", 1, 500},
    {0x0406, LANGUAGE_DAN, "DAN", "Arial", 1, 500},
    {0x041e, LANGUAGE_TAI, "TAI", "Angsana New", 134, 500},
    {0x0413, LANGUAGE_NLD, "NLD", "Arial", 1, 500},
    {0x041a, LANGUAGE_SRL, "SRL", "Arial", 1, 500},
};

TEST(LanguageChoice, EveryRowGivesItsIndexCodeAndFont)
{
    for (const LANGUAGE_ROW& row : kRows) {
        ScopedLanguageId language(row.nLanguage);
        CLanguage table;
        EXPECT_EQ(table.GetLanguageIndex(), row.nIndex) << std::hex << row.nLanguage;
        EXPECT_STREQ(table.GetLanguageCode(row.nIndex), row.pszCode) << row.nIndex;
        LOGFONTA font = {};
        ASSERT_NE(table.GetFont(), nullptr);
        // Reads back the values the font was requested with, not those of the face the system
        // picked for it, so the test passes on a machine without these fonts.
        ASSERT_EQ(GetObjectA(table.GetFont()->GetSafeHandle(), sizeof(font), &font), static_cast<int>(sizeof(font)));
        EXPECT_STREQ(font.lfFaceName, row.pszFace) << row.nIndex;
        EXPECT_EQ(font.lfCharSet, row.nCharSet) << row.nIndex;
        EXPECT_EQ(font.lfWeight, row.nWeight) << row.nIndex;
        // A negative height asks for the character height, without the internal leading that a
        // positive cell height includes.
        EXPECT_EQ(font.lfHeight, -12) << row.nIndex;
        EXPECT_EQ(font.lfWidth, 0) << row.nIndex;
        EXPECT_EQ(font.lfItalic | font.lfUnderline | font.lfStrikeOut, 0) << row.nIndex;
        EXPECT_EQ(font.lfPitchAndFamily, FF_MODERN | VARIABLE_PITCH) << row.nIndex;
    }
}

TEST(LanguageChoice, ChineseFollowsTheSubLanguageAndOthersAreEnglish)
{
    // The low ten bits of a LANGID are the primary language and the upper six the sub-language.
    // 0x0c04 is thus Chinese with sub-language 3: 1 and 3 give LANGUAGE_TC, 2 and 4 give
    // LANGUAGE_SC, 0 and 5 fall to English. 0x0807 has sub-language 2 of German and still gives
    // LANGUAGE_GEM, while 0x0418 has a primary language without a row.
    const struct {
        LANGID nLanguage;
        LanguageIndex nIndex;
    } cases[] = {
        {0x0804, LANGUAGE_SC}, {0x0404, LANGUAGE_TC}, {0x0c04, LANGUAGE_TC}, {0x1004, LANGUAGE_SC},
        {0x1404, LANGUAGE_EN}, {0x0004, LANGUAGE_EN}, {0x0809, LANGUAGE_EN}, {0x0418, LANGUAGE_EN},
        {0x0807, LANGUAGE_GEM},
    };
    for (const auto& c : cases) {
        ScopedLanguageId language(c.nLanguage);
        CLanguage table;
        EXPECT_EQ(table.GetLanguageIndex(), c.nIndex) << std::hex << c.nLanguage;
    }
    CLanguage table;
    // The values just outside either end must fall back to EN rather than index past the codes.
    EXPECT_STREQ(table.GetLanguageCode(static_cast<LanguageIndex>(-1)), "EN");
    EXPECT_STREQ(table.GetLanguageCode(LANGUAGE_COUNT), "EN");
}

bool WriteText(const char* path, const std::string& text)
{
    FILE* out = std::fopen(path, "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // Closing comes first in the condition so that it happens after a short write too; its result
    // counts because buffered bytes may reach the disk only then.
    return std::fclose(out) == 0 && written;
}

const char* const kTable = "language-table.xml";
const char* const kOtherTable = "language-table-2.xml";
const char* const kBrokenTable = "language-table-broken.xml";

// Each entry sets up one lookup case: an empty German text beside an English one, a text in
// neither language, markup inside a text, and a language given twice.
const char* const kTableXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Table>\n"
    "  <IDD_DlgTitle><EN>Title</EN><GEM>Titel mit \xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F</GEM></IDD_DlgTitle>\n"
    "  <EnglishOnly><GEM></GEM><EN>Only in English</EN></EnglishOnly>\n"
    "  <FrenchOnly><FRA>Seulement</FRA></FrenchOnly>\n"
    "  <Nested><EN>outer <b>bold</b> tail</EN></Nested>\n"
    "  <Twice><EN>first</EN><EN>second</EN></Twice>\n"
    "</Table>\n";

class LanguageFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // COM is initialised per thread. The tables are locals of the test bodies, so they are
        // destroyed before TearDown uninitialises it.
        CoInitialize(nullptr);
        ASSERT_TRUE(WriteText(kTable, kTableXml));
        ASSERT_TRUE(WriteText(kOtherTable, "<Table><IDD_DlgTitle><EN>Other</EN></IDD_DlgTitle></Table>"));
        // The EN and Table elements are never closed, so the parser has to reject the file.
        ASSERT_TRUE(WriteText(kBrokenTable, "<Table><IDD_DlgTitle><EN>Broken</IDD_DlgTitle>"));
    }
    void TearDown() override
    {
        DeleteFileA(kTable);
        DeleteFileA(kOtherTable);
        DeleteFileA(kBrokenTable);
        CoUninitialize();
    }
};

TEST_F(LanguageFile, GivesTheLanguageTextAndFallsBackToEnglish)
{
    ScopedLanguageId german(0x0407);
    CLanguage table;
    EXPECT_STREQ(table.GetString("IDD_DlgTitle"), "") << "before any Load";
    ASSERT_TRUE(table.Load(kTable));
    // The file holds each of these letters as two UTF-8 bytes and the lookup returns one: C3 A4
    // becomes E4. This needs an ANSI code page that has the letters.
    EXPECT_STREQ(table.GetString("IDD_DlgTitle"), "Titel mit \xE4\xF6\xFC\xDF");
    // The GEM element exists but is empty, and must count as missing so that the English text is
    // used.
    EXPECT_STREQ(table.GetString("EnglishOnly"), "Only in English");
    // With neither a German nor an English text the result is empty; other languages are not
    // tried.
    EXPECT_STREQ(table.GetString("FrenchOnly"), "");
    EXPECT_STREQ(table.GetString("Missing"), "");
    EXPECT_STREQ(table.LookupString("IDD_DlgTitle"), "Titel mit \xE4\xF6\xFC\xDF");
}

TEST_F(LanguageFile, ReadsAllTextOfTheFirstMatchingElement)
{
    ScopedLanguageId english(0x0409);
    CLanguage table;
    ASSERT_TRUE(table.Load(kTable));
    // Text inside nested elements is joined in document order and the tags are dropped.
    EXPECT_STREQ(table.GetString("Nested"), "outer bold tail");
    EXPECT_STREQ(table.GetString("Twice"), "first");
    EXPECT_STREQ(table.GetString("IDD_DlgTitle"), "Title");
}

TEST_F(LanguageFile, ASecondLoadKeepsTheFirstDocument)
{
    CLanguage table;
    ASSERT_TRUE(table.Load(kTable));
    EXPECT_TRUE(table.Load(kOtherTable));
    // Once a document is loaded, Load succeeds without replacing it, even for a file that does not
    // exist.
    EXPECT_TRUE(table.Load("missing.xml"));
    EXPECT_STREQ(table.GetString("IDD_DlgTitle"), "Title");
}

TEST_F(LanguageFile, AFailedLoadLetsALaterOneTryAgain)
{
    CLanguage table;
    EXPECT_FALSE(table.Load("missing.xml"));
    EXPECT_FALSE(table.Load(kBrokenTable));
    EXPECT_STREQ(table.GetString("IDD_DlgTitle"), "");
    // Neither failure may mark the table as loaded, or this call would be skipped and the title
    // would stay empty.
    EXPECT_TRUE(table.Load(kOtherTable));
    EXPECT_STREQ(table.GetString("IDD_DlgTitle"), "Other");
}

// This thread never calls CoInitialize, and the call made by SetUp on the test thread does not
// cover it. Loading twice checks that one failure does not make the next call report success.
DWORD WINAPI LoadWithoutCom(void* loaded)
{
    CLanguage table;
    const bool first = table.Load(kTable);
    const bool second = table.Load(kTable);
    *static_cast<bool*>(loaded) = first || second || !table.GetString("IDD_DlgTitle").IsEmpty();
    return 0;
}

TEST_F(LanguageFile, WithoutComNothingLoads)
{
    // Starts as true, so a thread that never writes its answer fails the test.
    bool loaded = true;
    HANDLE thread = CreateThread(nullptr, 0, LoadWithoutCom, &loaded, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(thread);
    EXPECT_FALSE(loaded);
}

// Carries one lookup to another thread and back. The table is borrowed; text is set when the
// lookup returns and hrRaised when it raises.
struct LOOKUP {
    CLanguage* pTable;
    CString text;
    HRESULT hrRaised;
};

// Nothing may leave a thread start routine.
DWORD WINAPI LookUpTitle(void* lookup)
{
    LOOKUP* request = static_cast<LOOKUP*>(lookup);
    try {
        request->text = request->pTable->GetString("IDD_DlgTitle");
    } catch (const CComError& error) {
        request->hrRaised = error.Error();
    }
    return 0;
}

TEST(LanguageDocument, ADomFailureInALookupRaisesAndLeavesTheMutexFree)
{
    // Loading succeeds and only the root element fails. The fake opens no file, so kTable need not
    // exist here.
    ScopedFakeDocument document(S_OK, S_OK, E_UNEXPECTED);
    CLanguage table;
    ASSERT_TRUE(table.Load(kTable));
    HRESULT raised = S_OK;
    try {
        table.GetString("IDD_DlgTitle");
    } catch (const CComError& error) {
        raised = error.Error();
    }
    EXPECT_EQ(raised, E_UNEXPECTED);
    // The second lookup needs another thread, because a Windows mutex can be taken again by the
    // thread that already owns it and a forgotten release would go unnoticed.
    LOOKUP lookup = {&table, CString(), S_OK};
    HANDLE thread = CreateThread(nullptr, 0, LookUpTitle, &lookup, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    const DWORD waited = WaitForSingleObject(thread, 10000);
    // The thread works on the table and lookup of this stack frame, so it must be stopped before
    // the assertion below can return.
    if (waited != WAIT_OBJECT_0)
        TerminateThread(thread, 1);
    CloseHandle(thread);
    ASSERT_EQ(waited, static_cast<DWORD>(WAIT_OBJECT_0)) << "the other thread never got the mutex";
    EXPECT_EQ(lookup.hrRaised, E_UNEXPECTED);
}

TEST(LanguageDocument, FailingCallsRaiseComErrorsAndReleaseTheDocument)
{
    // The count is shared by all tests in the process, so it is compared with its starting value
    // rather than with zero.
    const LONG references = FakeDocumentReferences();
    {
        ScopedFakeDocument document(E_ACCESSDENIED, S_OK);
        HRESULT raised = S_OK;
        try {
            // The put_async failure leaves the constructor, so the destructor of CLanguage does
            // not run and the document must be released on the way out.
            CLanguage table;
        } catch (const CComError& error) {
            raised = error.Error();
        }
        EXPECT_EQ(raised, E_ACCESSDENIED) << "put_async";
    }
    EXPECT_EQ(FakeDocumentReferences(), references);
    {
        ScopedFakeDocument document(S_OK, E_OUTOFMEMORY);
        CLanguage table;
        HRESULT raised = S_OK;
        try {
            table.Load(kTable);
        } catch (const CComError& error) {
            raised = error.Error();
        }
        EXPECT_EQ(raised, E_OUTOFMEMORY) << "load";
    }
    // Checked outside the block, since the table holds its document until it is destroyed at the
    // closing brace.
    EXPECT_EQ(FakeDocumentReferences(), references);
}

} // namespace
