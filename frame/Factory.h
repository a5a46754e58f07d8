// The steps every exported factory and release function shares, under the exports lock.
#ifndef NEMBRILL_FRAME_FACTORY_H
#define NEMBRILL_FRAME_FACTORY_H

#include <new>

#include "frame/Globals.h"
#include "frame/HostException.h"
#include "framework/Memory.h"

// Builds a T for the code it answers to; the memory is freed if the constructor throws,
// and the lock is released on every way out.
template <typename Interface, typename T, typename... Args>
void* ConstructForCode(unsigned long code, unsigned long classCode, Args... args)
{
    CSingleLock lock(&g_exportLock, TRUE);
    if (code != classCode)
        return nullptr;
    void* memory = AfxAlloc(sizeof(T));
    try {
        Interface* object = new (memory) T(args...);
        return object;
    } catch (...) {
        AfxFree(memory);
        throw;
    }
}

// ConstructForCode as an export runs it: its exceptions reach the host in the host's model.
template <typename Interface, typename T, typename... Args>
void* CreateForCode(unsigned long code, unsigned long classCode, Args... args) noexcept
{
    return AtExportBoundary([=] { return ConstructForCode<Interface, T>(code, classCode, args...); });
}

// Destroys a T handed out under classCode; any other code leaves the object alone.
template <typename Interface, typename T>
int ReleaseForCode(void* object, unsigned long code, unsigned long classCode)
{
    CSingleLock lock(&g_exportLock, TRUE);
    if (code != classCode)
        return 0;
    if (object) {
        T* concrete = static_cast<T*>(static_cast<Interface*>(object));
        concrete->~T();
        AfxFree(concrete);
    }
    return 1;
}

#endif
