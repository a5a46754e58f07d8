// The library's allocations as the host sees them: its imports of malloc and free from the
// C runtime are redirected, so the host can make the next allocations fail and count the
// blocks the library holds.
#ifndef NEMBRILL_TESTS_HOSTS_LIBRARYHEAP_H
#define NEMBRILL_TESTS_HOSTS_LIBRARYHEAP_H

#include <windows.h>

namespace LibraryHeap {

// Redirects the library's malloc and free; false when the module imports neither.
bool Attach(HMODULE library);

// The next `count` allocations succeed and every later one fails; negative: none fails.
void FailAfter(int count);

// Blocks allocated and not yet freed since Attach.
int HeldBlocks();

} // namespace LibraryHeap

#endif
