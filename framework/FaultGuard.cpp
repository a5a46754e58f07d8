/*
 * Links a record at the head of the thread's handler chain while the call runs. On a fault the
 * system calls ResumeGuardedFrame with that record, which unlinks it and jumps back into
 * RunCatchingFaults.
 */
#include "framework/FaultGuard.h"

#include <windows.h>
#include <intrin.h>

namespace {

// The handler chain's record (next, handler) followed by where to resume.
struct GUARD_RECORD {
    GUARD_RECORD* next;
    void* handler;
    void* resume[5];
};

void SetChainHead(GUARD_RECORD* record)
{
    __writefsdword(0, reinterpret_cast<DWORD>(record));
}

GUARD_RECORD* ChainHead()
{
    return reinterpret_cast<GUARD_RECORD*>(__readfsdword(0));
}

extern "C" EXCEPTION_DISPOSITION __cdecl ResumeGuardedFrame(EXCEPTION_RECORD* exception, void* frame, CONTEXT*, void*)
{
    // During unwinding the handlers are called again, and then nothing may be resumed.
    if (exception->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND))
        return ExceptionContinueSearch;
    GUARD_RECORD* guard = static_cast<GUARD_RECORD*>(frame);
    SetChainHead(guard->next);
    __builtin_longjmp(guard->resume, 1);
}

} // namespace

bool RunCatchingFaults(void (*call)(void* context), void* context)
{
    GUARD_RECORD guard;
    guard.next = ChainHead();
    guard.handler = reinterpret_cast<void*>(&ResumeGuardedFrame);
    // Filled before the record is linked, because a fault jumps through it.
    if (__builtin_setjmp(guard.resume))
        return false;
    SetChainHead(&guard);
    call(context);
    SetChainHead(guard.next);
    return true;
}
