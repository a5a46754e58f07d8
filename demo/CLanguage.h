// The language of the demonstration dialog: chosen from the system's default language, with
// a font for it, and texts read by key from an XML string table through the MSXML DOM.
#ifndef NEMBRILL_DEMO_CLANGUAGE_H
#define NEMBRILL_DEMO_CLANGUAGE_H

#include <windows.h>
#include <msxml2.h>

#include "framework/ComSupport.h"
#include "framework/Gdi.h"
#include "framework/String.h"
#include "framework/SyncObjects.h"

enum LanguageIndex : int {
    LANGUAGE_EN = 0,
    LANGUAGE_SC = 1,
    LANGUAGE_TC = 2,
    LANGUAGE_FRA = 3,
    LANGUAGE_GEM = 4,
    LANGUAGE_JPN = 5,
    LANGUAGE_POL = 6,
    LANGUAGE_PTU = 7,
    LANGUAGE_RUS = 8,
    LANGUAGE_SPN = 9,
    LANGUAGE_KOREAN = 10,
    LANGUAGE_ARB = 11,
    LANGUAGE_HEB = 12,
    LANGUAGE_HUN = 13,
    LANGUAGE_ITA = 14,
    LANGUAGE_CZH = 15,
    LANGUAGE_DAN = 16,
    LANGUAGE_TAI = 17,
    LANGUAGE_NLD = 18,
    LANGUAGE_SRL = 19,
    LANGUAGE_COUNT = 20,
};

// DOM failures raise CComError, exhausted memory CMemoryException*; neither is caught here.
// COM must be initialised on the calling thread, or there is no document.
class CLanguage {
public:
    CLanguage();
    virtual ~CLanguage();
    CLanguage(const CLanguage&) = delete;
    CLanguage& operator=(const CLanguage&) = delete;

    // True once a file has loaded without a parse error; later calls load nothing.
    bool Load(CString path);
    // The key's text in the language, else in English, else ""; serialised by the mutex.
    CString GetString(CString key);
    CString LookupString(CString key);
    // Owned by this object.
    CFont* GetFont() { return m_pFont; }

    LanguageIndex GetLanguageIndex();
    CString GetLanguageCode(LanguageIndex index);
    void CreateLanguageFont(LanguageIndex index);

private:
    void CreateDocument();
    CString ChildText(IXMLDOMNode* parent, LPCSTR name);

    LanguageIndex m_nLanguage;
    CComPtr<IXMLDOMDocument> m_pDoc;
    bool m_bLoaded;
    CFont* m_pFont;
    CMutex m_mutex;
};

#endif
