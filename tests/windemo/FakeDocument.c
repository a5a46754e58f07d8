/*
 * Implements a COM document in plain C from static objects and hand-filled method tables.
 * FakeDocument stores the three results to give and hands out the single document; its methods
 * return those results, and get_parseError leads to an equally static error object. The document
 * and the error object share one reference count, which a test can compare before and after to
 * find a reference that was not released.
 */
#include "FakeDocument.h"

#include <msxml2.h>

static const IID kIidXmlDomDocument = {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

static HRESULT g_putAsyncResult;
static HRESULT g_loadResult;
static HRESULT g_rootResult;
/* Reaching zero frees nothing, because both objects are static. The count is a plain variable, so
   calls that change it must not overlap. */
static LONG g_references;

static HRESULT STDMETHODCALLTYPE QueryInterface(IXMLDOMDocument* self, REFIID iid, void** out)
{
    if (IsEqualIID(iid, &IID_IUnknown) || IsEqualIID(iid, &kIidXmlDomDocument)) {
        *out = self;
        ++g_references;
        return S_OK;
    }
    *out = NULL;
    return E_NOINTERFACE;
}

static ULONG STDMETHODCALLTYPE AddRef(IXMLDOMDocument* self)
{
    (void)self;
    return ++g_references;
}

static ULONG STDMETHODCALLTYPE Release(IXMLDOMDocument* self)
{
    (void)self;
    return --g_references;
}

static HRESULT STDMETHODCALLTYPE PutAsync(IXMLDOMDocument* self, VARIANT_BOOL isAsync)
{
    (void)self;
    (void)isAsync;
    return g_putAsyncResult;
}

static HRESULT STDMETHODCALLTYPE Load(IXMLDOMDocument* self, VARIANT source, VARIANT_BOOL* loaded)
{
    (void)self;
    (void)source;
    *loaded = VARIANT_FALSE;
    /* The loaded flag stays VARIANT_FALSE even with S_OK, so a caller has to judge success by this
       result and the parse error code. */
    return g_loadResult;
}

static HRESULT STDMETHODCALLTYPE ErrorQueryInterface(IXMLDOMParseError* self, REFIID iid, void** out)
{
    (void)self;
    (void)iid;
    *out = NULL;
    return E_NOINTERFACE;
}

static ULONG STDMETHODCALLTYPE ErrorAddRef(IXMLDOMParseError* self)
{
    (void)self;
    return ++g_references;
}

static ULONG STDMETHODCALLTYPE ErrorRelease(IXMLDOMParseError* self)
{
    (void)self;
    return --g_references;
}

static HRESULT STDMETHODCALLTYPE ErrorCode(IXMLDOMParseError* self, LONG* code)
{
    (void)self;
    *code = 0;
    return S_OK;
}

static IXMLDOMParseErrorVtbl g_errorVtable = {
    .QueryInterface = ErrorQueryInterface,
    .AddRef = ErrorAddRef,
    .Release = ErrorRelease,
    .get_errorCode = ErrorCode,
};

static IXMLDOMParseError g_noParseError = {&g_errorVtable};

static HRESULT STDMETHODCALLTYPE ParseError(IXMLDOMDocument* self, IXMLDOMParseError** error)
{
    (void)self;
    /* The error object is returned with a reference of its own; a caller that forgets to release
       it leaves the shared count one too high. */
    ++g_references;
    *error = &g_noParseError;
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE DocumentElement(IXMLDOMDocument* self, IXMLDOMElement** root)
{
    (void)self;
    *root = NULL;
    /* The root is null whatever the result, so a chosen S_OK still yields no element. */
    return g_rootResult;
}

/* Slots not named here are null, so calling any other method crashes the test. */
static IXMLDOMDocumentVtbl g_vtable = {
    .QueryInterface = QueryInterface,
    .AddRef = AddRef,
    .Release = Release,
    .put_async = PutAsync,
    .load = Load,
    .get_parseError = ParseError,
    .get_documentElement = DocumentElement,
};

static IXMLDOMDocument g_document = {&g_vtable};

IUnknown* FakeDocument(HRESULT putAsyncResult, HRESULT loadResult, HRESULT rootResult)
{
    /* There is one document, so new results also apply to pointers handed out earlier. */
    g_putAsyncResult = putAsyncResult;
    g_loadResult = loadResult;
    g_rootResult = rootResult;
    ++g_references;
    return (IUnknown*)&g_document;
}

LONG FakeDocumentReferences(void)
{
    return g_references;
}
