// Synchronisation objects and a scoped lock over any of them.
#ifndef NEMBRILL_FRAMEWORK_SYNCOBJECTS_H
#define NEMBRILL_FRAMEWORK_SYNCOBJECTS_H

#include <windows.h>

class CSyncObject {
public:
    CSyncObject() {}
    virtual ~CSyncObject() {}
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

    // FALSE when the wait failed or timed out.
    virtual BOOL Lock(DWORD timeout = INFINITE) = 0;
    virtual BOOL Unlock() = 0;
};

// Re-entrant: the owning thread may lock it again; each Lock needs its Unlock.
class CCriticalSection : public CSyncObject {
public:
    CCriticalSection() { InitializeCriticalSection(&m_section); }
    ~CCriticalSection() { DeleteCriticalSection(&m_section); }

    BOOL Lock(DWORD = INFINITE) override
    {
        EnterCriticalSection(&m_section);
        return TRUE;
    }
    BOOL Unlock() override
    {
        LeaveCriticalSection(&m_section);
        return TRUE;
    }

private:
    CRITICAL_SECTION m_section;
};

// An unnamed mutex, not owned when created; a mutex that could not be created never locks.
class CMutex : public CSyncObject {
public:
    CMutex() : m_hObject(CreateMutexA(nullptr, FALSE, nullptr)) {}
    ~CMutex()
    {
        if (m_hObject)
            CloseHandle(m_hObject);
    }

    BOOL Lock(DWORD timeout = INFINITE) override
    {
        if (!m_hObject)
            return FALSE;
        const DWORD result = WaitForSingleObject(m_hObject, timeout);
        return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    }
    BOOL Unlock() override { return ReleaseMutex(m_hObject); }

private:
    HANDLE m_hObject;
};

// Holds a synchronisation object from a successful Lock (at construction when asked) to
// Unlock or destruction.
class CSingleLock {
public:
    CSingleLock(CSyncObject* object, BOOL initialLock = FALSE) : m_object(object), m_locked(FALSE)
    {
        if (initialLock)
            Lock();
    }
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD timeout = INFINITE)
    {
        if (!m_locked)
            m_locked = m_object->Lock(timeout);
        return m_locked;
    }
    void Unlock()
    {
        if (m_locked) {
            m_object->Unlock();
            m_locked = FALSE;
        }
    }

private:
    CSyncObject* m_object;
    BOOL m_locked;
};

#endif
