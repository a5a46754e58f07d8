// Makes this program's own calls of HeapAlloc fail while alive, by swapping the function's
// entry in the program's import table (the library's list template allocates through it).
#ifndef NEMBRILL_TESTS_WINRENDER_IMPORTPATCH_H
#define NEMBRILL_TESTS_WINRENDER_IMPORTPATCH_H

#include <windows.h>

class ScopedFailingHeapAlloc {
public:
    ScopedFailingHeapAlloc();
    ~ScopedFailingHeapAlloc();
    ScopedFailingHeapAlloc(const ScopedFailingHeapAlloc&) = delete;
    ScopedFailingHeapAlloc& operator=(const ScopedFailingHeapAlloc&) = delete;

    bool Installed() const { return m_entry != nullptr; }

private:
    void** m_entry;
    void* m_original;
};

#endif
