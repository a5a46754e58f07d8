// Critical section and a scoped lock over it.
#ifndef NEMBRILL_FRAMEWORK_SYNCOBJECTS_H
#define NEMBRILL_FRAMEWORK_SYNCOBJECTS_H

#include <windows.h>

// Re-entrant: the owning thread may lock it again; each Lock needs its Unlock.
class CCriticalSection {
public:
    CCriticalSection() { InitializeCriticalSection(&m_section); }
    ~CCriticalSection() { DeleteCriticalSection(&m_section); }
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    BOOL Lock()
    {
        EnterCriticalSection(&m_section);
        return TRUE;
    }
    BOOL Unlock()
    {
        LeaveCriticalSection(&m_section);
        return TRUE;
    }

private:
    CRITICAL_SECTION m_section;
};

// Holds a critical section from construction (when asked) to destruction.
class CSingleLock {
public:
    CSingleLock(CCriticalSection* section, BOOL initialLock = FALSE) : m_section(section), m_locked(FALSE)
    {
        if (initialLock)
            Lock();
    }
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    void Lock()
    {
        if (!m_locked)
            m_locked = m_section->Lock();
    }
    void Unlock()
    {
        if (m_locked) {
            m_section->Unlock();
            m_locked = FALSE;
        }
    }

private:
    CCriticalSection* m_section;
    BOOL m_locked;
};

#endif
