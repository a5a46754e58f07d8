// A stand-in for the MSXML document whose put_async, load and get_documentElement give
// chosen results; a successful load reports no parse error. Every other method is missing,
// so only a language table that stops at those may use it.
#ifndef NEMBRILL_TESTS_WINDEMO_FAKEDOCUMENT_H
#define NEMBRILL_TESTS_WINDEMO_FAKEDOCUMENT_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// The one fake document, with a new reference.
IUnknown* FakeDocument(HRESULT putAsyncResult, HRESULT loadResult, HRESULT rootResult);
// References still held on it.
LONG FakeDocumentReferences(void);

#ifdef __cplusplus
}
#endif

#endif
