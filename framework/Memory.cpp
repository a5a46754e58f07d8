/*
 * Wraps malloc and free; a failed allocation, real or injected, throws a pointer to one static
 * exception object.
 */
#include "framework/Memory.h"

#include <cstdlib>

namespace {
int g_allocationsBeforeFailure = -1;

bool InjectedFailure()
{
    if (g_allocationsBeforeFailure < 0)
        return false;
    // From 1, the first call passes, the second sees 0 and fails, leaving -1, which ends the
    // injection.
    return g_allocationsBeforeFailure-- == 0;
}
} // namespace

void AfxThrowMemoryException()
{
    static CMemoryException s_memoryException;
    throw &s_memoryException;
}

void* AfxAlloc(size_t size)
{
    void* block = InjectedFailure() ? nullptr : std::malloc(size ? size : 1);
    if (!block)
        AfxThrowMemoryException();
    return block;
}

void AfxFree(void* block)
{
    std::free(block);
}

void AfxFailAllocationAfter(int count)
{
    g_allocationsBeforeFailure = count;
}
