// The framework's allocator: a failed allocation raises the memory exception.
#ifndef NEMBRILL_FRAMEWORK_MEMORY_H
#define NEMBRILL_FRAMEWORK_MEMORY_H

#include <cstddef>

#include "nembrill/Exceptions.h"

[[noreturn]] void AfxThrowMemoryException();

// Never returns NULL: raises CMemoryException* when memory is short.
void* AfxAlloc(size_t size);
void AfxFree(void* block);

// Test seam: the next `count` allocations succeed, the one after fails; negative turns it off.
void AfxFailAllocationAfter(int count);

#endif
