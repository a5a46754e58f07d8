// Replacing the demo's system calls for one test: the table is restored when the scope ends.
#ifndef NEMBRILL_TESTS_WINDEMO_DEMOSEAMS_H
#define NEMBRILL_TESTS_WINDEMO_DEMOSEAMS_H

#include "demo/DemoApi.h"

class ScopedDemoApi {
public:
    ScopedDemoApi() : m_saved(g_demoApi) {}
    ~ScopedDemoApi() { g_demoApi = m_saved; }
    ScopedDemoApi(const ScopedDemoApi&) = delete;
    ScopedDemoApi& operator=(const ScopedDemoApi&) = delete;

private:
    DEMO_API m_saved;
};

// The system default language reported to the demo while the scope lasts.
class ScopedLanguageId {
public:
    explicit ScopedLanguageId(LANGID language)
    {
        s_language = language;
        g_demoApi.pfnGetSystemDefaultLangID = Language;
    }

private:
    static LANGID WINAPI Language() { return s_language; }
    static LANGID s_language;
    ScopedDemoApi m_restore;
};

// A fake MSXML document (see FakeDocument.h) handed out by the demo's CoCreateInstance.
class ScopedFakeDocument {
public:
    ScopedFakeDocument(HRESULT putAsyncResult, HRESULT loadResult, HRESULT rootResult = S_OK);

private:
    ScopedDemoApi m_restore;
};

#endif
