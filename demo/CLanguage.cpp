/*
 * Picks a language index from the system's default language id and uses it twice: for the row that
 * describes the dialog font and for the element name under which a key's text is stored. The
 * constructor settles index, font and an empty DOM document; Load then parses a table into that
 * document. Until Load succeeds, every lookup gives "". GetString takes the mutex and passes the
 * key to LookupString, which walks from root to key element to language element.
 */
#include "demo/CLanguage.h"

#include <objbase.h>

#include "demo/DemoApi.h"

namespace {

const CLSID kClsidDomDocument = {0x2933BF90, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
const IID kIidXmlDomDocument = {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
const IID kIidXmlDomElement = {0x2933BF86, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

// One language: the child element name that holds its texts, and the face, character set and
// weight of its font.
struct LANGUAGE_INFO {
    LPCSTR pszCode;
    LPCSTR pszFace;
    BYTE nCharSet;
    int nWeight;
};

// Rows by LanguageIndex. The Chinese faces are GBK and Big5 bytes for the ANSI font call.
const LANGUAGE_INFO g_languages[LANGUAGE_COUNT] = {
    {"EN", "Arial", DEFAULT_CHARSET, 500},
    {"SC", "\xCB\xCE\xCC\xE5", GB2312_CHARSET, 500},
    {"TC", "\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9", DEFAULT_CHARSET, 500},
    {"FRA", "Arial", DEFAULT_CHARSET, 500},
    {"GEM", "Arial", DEFAULT_CHARSET, 500},
    {"JPN", "MS UI Gothic", SHIFTJIS_CHARSET, 300},
    {"POL", "Arial", DEFAULT_CHARSET, 500},
    {"PTU", "Arial", DEFAULT_CHARSET, 500},
    {"RUS", "Arial", DEFAULT_CHARSET, 500},
    {"SPN", "Arial", DEFAULT_CHARSET, 500},
    {"EN", "Arial", DEFAULT_CHARSET, 500},
    {"ARB", "Arial", DEFAULT_CHARSET, 500},
    {"HEB", "Arial", DEFAULT_CHARSET, 500},
    {"HUN", "Arial", DEFAULT_CHARSET, 500},
    {"ITA", "Arial", DEFAULT_CHARSET, 500},
    {"CZH", "Arial", DEFAULT_CHARSET, 500},
    {"DAN", "Arial", DEFAULT_CHARSET, 500},
    {"TAI", "Angsana New", GB2312_CHARSET, 500},
    {"NLD", "Arial", DEFAULT_CHARSET, 500},
    {"SRL", "Arial", DEFAULT_CHARSET, 500},
};

struct PRIMARY_LANGUAGE {
    WORD nPrimary;
    LanguageIndex nIndex;
};

// Primary language ids other than Chinese, which needs the sublanguage too. Korean has its own
// index, but its row carries the code "EN", so it reads the English texts.
const PRIMARY_LANGUAGE g_primaryLanguages[] = {
    {0x0c, LANGUAGE_FRA}, {0x07, LANGUAGE_GEM},    {0x11, LANGUAGE_JPN}, {0x15, LANGUAGE_POL},
    {0x16, LANGUAGE_PTU}, {0x19, LANGUAGE_RUS},    {0x0a, LANGUAGE_SPN}, {0x12, LANGUAGE_KOREAN},
    {0x01, LANGUAGE_ARB}, {0x0d, LANGUAGE_HEB},    {0x0e, LANGUAGE_HUN}, {0x10, LANGUAGE_ITA},
    {0x05, LANGUAGE_CZH}, {0x06, LANGUAGE_DAN},    {0x1e, LANGUAGE_TAI}, {0x13, LANGUAGE_NLD},
    {0x1a, LANGUAGE_SRL},
};

const WORD kPrimaryChinese = 0x04;

// Takes the sublanguage, the bits above the low ten: 0x0804 gives 2 and so LANGUAGE_SC, 0x0404
// gives 1 and so LANGUAGE_TC. Others, such as 5 from 0x1404, fall back to English.
LanguageIndex ChineseIndex(WORD subLanguage)
{
    switch (subLanguage) {
    case 2:
    case 4:
        return LANGUAGE_SC;
    case 1:
    case 3:
        return LANGUAGE_TC;
    default:
        return LANGUAGE_EN;
    }
}

} // namespace

CLanguage::CLanguage() : m_nLanguage(LANGUAGE_EN), m_bLoaded(false), m_pFont(nullptr)
{
    m_nLanguage = GetLanguageIndex();
    CreateLanguageFont(m_nLanguage);
    // The destructor does not run for a constructor that throws, so the font made just before is
    // freed here.
    try {
        CreateDocument();
    } catch (...) {
        delete m_pFont;
        throw;
    }
}

CLanguage::~CLanguage()
{
    m_pDoc.Release();
    if (m_pFont) {
        m_pFont->DeleteObject();
        delete m_pFont;
        m_pFont = nullptr;
    }
}

// Without MSXML the object has no document; a document that refuses synchronous loads raises.
void CLanguage::CreateDocument()
{
    CComPtr<IUnknown> unknown;
    if (FAILED(g_demoApi.pfnCoCreateInstance(kClsidDomDocument, nullptr, CLSCTX_ALL, IID_IUnknown,
                                             unknown.ReceiveVoid()))
        || !unknown)
        return;
    // On failure m_pDoc is left empty, which Load tests for.
    if (FAILED(OleRun(unknown)) || FAILED(unknown->QueryInterface(kIidXmlDomDocument, m_pDoc.ReceiveVoid()))) {
        m_pDoc.Release();
        return;
    }
    unknown.Release();
    // With synchronous loading, load returns after parsing has ended, so the parse error Load
    // reads next is final.
    AfxCheckHResult(m_pDoc->put_async(VARIANT_FALSE));
}

bool CLanguage::Load(CString path)
{
    if (m_bLoaded)
        return true;
    if (!m_pDoc)
        return false;
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_BSTR;
    // Detach hands the string to the variant, and VariantClear frees it. That happens before the
    // HRESULT check, which may throw.
    source.bstrVal = CComBSTR(path).Detach();
    VARIANT_BOOL loaded = VARIANT_FALSE;
    const HRESULT hr = m_pDoc->load(source, &loaded);
    VariantClear(&source);
    AfxCheckHResult(hr);
    CComPtr<IXMLDOMParseError> parseError;
    AfxCheckHResult(m_pDoc->get_parseError(parseError.Receive()));
    if (!parseError)
        AfxThrowComError(E_POINTER);
    long errorCode = 0;
    AfxCheckHResult(parseError->get_errorCode(&errorCode));
    // The parse error code decides, because load reports a malformed file with S_FALSE, which
    // passes the HRESULT check. After a failure the flag stays false and a later call tries again.
    m_bLoaded = errorCode == 0;
    return m_bLoaded;
}

CString CLanguage::GetString(CString key)
{
    CSingleLock lock(&m_mutex);
    if (!lock.Lock())
        return CString();
    return LookupString(key);
}

// Takes no lock itself; GetString calls it with the mutex held.
CString CLanguage::LookupString(CString key)
{
    if (!m_bLoaded)
        return CString();
    const CString code = GetLanguageCode(m_nLanguage);
    CComPtr<IXMLDOMElement> root;
    AfxCheckHResult(m_pDoc->get_documentElement(root.Receive()));
    if (!root)
        return CString();
    CComPtr<IXMLDOMNode> keyNode;
    AfxCheckHResult(root->selectSingleNode(CComBSTR(key), keyNode.Receive()));
    if (!keyNode)
        return CString();
    CComPtr<IXMLDOMElement> keyElement;
    const HRESULT hr = keyNode->QueryInterface(kIidXmlDomElement, keyElement.ReceiveVoid());
    // The key is run as a query from the root, so it may match a node that is not an element; that
    // counts as no text, while other failures raise.
    if (hr == E_NOINTERFACE)
        return CString();
    AfxCheckHResult(hr);
    CString text = ChildText(keyElement, code);
    // A missing and an empty translation look the same here, and both fall through to English.
    if (!text.IsEmpty())
        return text;
    return ChildText(keyElement, "EN");
}

// The text of the parent's first child element of that name, "" when there is none.
CString CLanguage::ChildText(IXMLDOMNode* parent, LPCSTR name)
{
    CComPtr<IXMLDOMNode> node;
    AfxCheckHResult(parent->selectSingleNode(CComBSTR(name), node.Receive()));
    if (!node)
        return CString();
    CComBSTR text;
    AfxCheckHResult(node->get_text(text.Receive()));
    return CString(static_cast<LPCWSTR>(text));
}

LanguageIndex CLanguage::GetLanguageIndex()
{
    const LANGID language = g_demoApi.pfnGetSystemDefaultLangID();
    // The low ten bits are the primary language: 0x0407 gives 0x07, hence LANGUAGE_GEM.
    const WORD primary = language & 0x3ff;
    if (primary == kPrimaryChinese)
        return ChineseIndex(language >> 10);
    for (const PRIMARY_LANGUAGE& entry : g_primaryLanguages) {
        if (entry.nPrimary == primary)
            return entry.nIndex;
    }
    return LANGUAGE_EN;
}

CString CLanguage::GetLanguageCode(LanguageIndex index)
{
    if (index < 0 || index >= LANGUAGE_COUNT)
        return CString("EN");
    return CString(g_languages[index].pszCode);
}

void CLanguage::CreateLanguageFont(LanguageIndex index)
{
    // The first font stays for the object's lifetime, whatever index a later call passes.
    if (m_pFont)
        return;
    const LANGUAGE_INFO& language = g_languages[index >= 0 && index < LANGUAGE_COUNT ? index : LANGUAGE_EN];
    m_pFont = new CFont;
    // A negative height asks for a character height of 12 units rather than a cell height.
    m_pFont->CreateFont(-12, 0, 0, 0, language.nWeight, FALSE, FALSE, FALSE, language.nCharSet, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_MODERN | VARIABLE_PITCH, language.pszFace);
}
