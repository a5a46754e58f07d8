/*
 * Replaces the entries for malloc and free in a loaded module's import table with two counting
 * functions that pass the work on to the C runtime. Attach finds both entries before it changes
 * either, and it keeps the original pointers for the replacements to call. From then on an
 * allocation by the module passes the failure counter and enters its block in a table, and a free
 * takes it out again. The counter and the table are plain globals without a lock.
 */
#include "LibraryHeap.h"

#include <stdlib.h>
#include <string.h>

namespace {

typedef void*(__cdecl* MallocFn)(size_t);
typedef void(__cdecl* FreeFn)(void*);

MallocFn g_malloc = nullptr;
FreeFn g_free = nullptr;
// Negative lets all allocations through, zero fails them, and a positive value counts down to
// zero.
int g_allocationsBeforeFailure = -1;

const int kMaxHeldBlocks = 4096;
// The first g_heldCount entries are the live blocks, in no particular order. Once the table is
// full, further blocks are still handed out but not counted.
void* g_heldBlocks[kMaxHeldBlocks];
int g_heldCount = 0;

void* __cdecl CountingMalloc(size_t size)
{
    // Zero is never decremented, so failure lasts until FailAfter is called again. After
    // FailAfter(2) two calls succeed, taking the counter to 1 and 0, and the third returns null.
    if (g_allocationsBeforeFailure == 0)
        return nullptr;
    if (g_allocationsBeforeFailure > 0)
        --g_allocationsBeforeFailure;
    void* block = g_malloc(size);
    if (block && g_heldCount < kMaxHeldBlocks)
        g_heldBlocks[g_heldCount++] = block;
    return block;
}

void __cdecl CountingFree(void* block)
{
    for (int i = 0; i < g_heldCount; ++i) {
        if (g_heldBlocks[i] == block) {
            // The last entry fills the gap, which keeps the table dense without shifting it. A
            // block that isn't in the table, null included, still goes to the real free below.
            g_heldBlocks[i] = g_heldBlocks[--g_heldCount];
            break;
        }
    }
    g_free(block);
}

// The import address slot through which `module` calls `function` of `dll`.
void** ImportSlot(HMODULE module, const char* dll, const char* function)
{
    BYTE* base = reinterpret_cast<BYTE*>(module);
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (const IMAGE_IMPORT_DESCRIPTOR* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(
             base + imports.VirtualAddress);
         entry->Name; ++entry) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + entry->Name), dll) != 0)
            continue;
        // The loader overwrites FirstThunk with addresses, so the names are read from
        // OriginalFirstThunk. The two arrays run in parallel: the name at one index belongs to the
        // slot at the same index.
        const IMAGE_THUNK_DATA* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        IMAGE_THUNK_DATA* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // An import by ordinal has no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const IMAGE_IMPORT_BY_NAME* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    return nullptr;
}

void* Redirect(void** slot, void* replacement)
{
    // The import table may lie in read-only pages, so the slot is made writable for the exchange
    // and then given its former protection back.
    DWORD protection = 0;
    VirtualProtect(slot, sizeof(*slot), PAGE_READWRITE, &protection);
    void* original = *slot;
    *slot = replacement;
    VirtualProtect(slot, sizeof(*slot), protection, &protection);
    return original;
}

} // namespace

namespace LibraryHeap {

bool Attach(HMODULE library)
{
    void** mallocSlot = ImportSlot(library, "msvcrt.dll", "malloc");
    void** freeSlot = ImportSlot(library, "msvcrt.dll", "free");
    // Both slots are required before either is changed, so a false return leaves the module as it
    // was.
    if (!mallocSlot || !freeSlot)
        return false;
    g_malloc = reinterpret_cast<MallocFn>(Redirect(mallocSlot, reinterpret_cast<void*>(&CountingMalloc)));
    g_free = reinterpret_cast<FreeFn>(Redirect(freeSlot, reinterpret_cast<void*>(&CountingFree)));
    return true;
}

void FailAfter(int count)
{
    g_allocationsBeforeFailure = count;
}

int HeldBlocks()
{
    return g_heldCount;
}

} // namespace LibraryHeap
