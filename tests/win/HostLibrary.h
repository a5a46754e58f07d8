// NembrillV2.dll loaded the way a host loads it, with its exports looked up at run time.
#ifndef NEMBRILL_TESTS_WIN_HOSTLIBRARY_H
#define NEMBRILL_TESTS_WIN_HOSTLIBRARY_H

#include "NembrillV2.h"

// Holds the module loaded for its own lifetime, so function pointers and objects obtained through
// it must not be used after it is destroyed. Copying is deleted because a second destructor would
// call FreeLibrary again for a single load.
class HostLibrary {
public:
    HostLibrary() : m_module(LoadLibraryA(NEMBRILL_DLL_NAME)) {}
    ~HostLibrary()
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    HostLibrary(const HostLibrary&) = delete;
    HostLibrary& operator=(const HostLibrary&) = delete;

    HMODULE Module() const { return m_module; }

    FARPROC ByName(const char* name) const { return GetProcAddress(m_module, name); }
    // MAKEINTRESOURCEA carries the ordinal in the pointer's low word.
    FARPROC ByOrdinal(int ordinal) const { return GetProcAddress(m_module, MAKEINTRESOURCEA(ordinal)); }

    template <typename Fn>
    Fn Function(const char* name) const
    {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(ByName(name)));
    }

private:
    HMODULE m_module;
};

#endif
