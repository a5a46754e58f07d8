/*
 * Supplies the state behind the demo's replaced calls. ScopedFakeDocument stores three results in
 * globals and points the table's object creation at CreateFakeDocument, which passes them to the
 * fake on each call.
 */
#include "DemoSeams.h"

#include "FakeDocument.h"

LANGID ScopedLanguageId::s_language = 0;

namespace {

HRESULT g_putAsyncResult;
HRESULT g_loadResult;
HRESULT g_rootResult;

HRESULT WINAPI CreateFakeDocument(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID* out)
{
    *out = FakeDocument(g_putAsyncResult, g_loadResult, g_rootResult);
    return S_OK;
}

} // namespace

ScopedFakeDocument::ScopedFakeDocument(HRESULT putAsyncResult, HRESULT loadResult, HRESULT rootResult)
{
    g_putAsyncResult = putAsyncResult;
    g_loadResult = loadResult;
    g_rootResult = rootResult;
    // The m_restore member is built before this body runs, so it holds the table as it was before
    // the change.
    g_demoApi.pfnCoCreateInstance = CreateFakeDocument;
}
