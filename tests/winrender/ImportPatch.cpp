/*
 * Makes HeapAlloc return NULL for calls that go through this program's import table, for as long
 * as the guard object lives. The constructor finds the table slot by function name, saves the
 * pointer in it and stores the failing function; the destructor writes the saved pointer back. If
 * the slot is not found, both leave the table alone.
 */
#include "winrender/ImportPatch.h"

namespace {

LPVOID WINAPI FailingHeapAlloc(HANDLE, DWORD, SIZE_T)
{
    return nullptr;
}

// The import-table entry of kernel32's function in this program, or NULL.
void** ImportEntry(const char* function)
{
    BYTE* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (const IMAGE_IMPORT_DESCRIPTOR* module =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         module->Name; ++module) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + module->Name), "kernel32.dll") != 0)
            continue;
        // The two tables run in parallel: the loader overwrites the FirstThunk entries with
        // addresses, while the names stay readable through OriginalFirstThunk.
        const IMAGE_THUNK_DATA* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
        IMAGE_THUNK_DATA* entries = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++entries) {
            // An import by ordinal has no name record, so its value must not be followed as an
            // offset.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const IMAGE_IMPORT_BY_NAME* name =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (lstrcmpA(reinterpret_cast<const char*>(name->Name), function) == 0)
                return reinterpret_cast<void**>(&entries->u1.Function);
        }
    }
    return nullptr;
}

void Store(void** entry, void* value)
{
    DWORD protection;
    // The page of the import table may be read-only, and a plain write would then fault.
    VirtualProtect(entry, sizeof(void*), PAGE_READWRITE, &protection);
    *entry = value;
    VirtualProtect(entry, sizeof(void*), protection, &protection);
}

} // namespace

ScopedFailingHeapAlloc::ScopedFailingHeapAlloc() : m_entry(ImportEntry("HeapAlloc")), m_original(nullptr)
{
    if (m_entry) {
        m_original = *m_entry;
        Store(m_entry, reinterpret_cast<void*>(&FailingHeapAlloc));
    }
}

ScopedFailingHeapAlloc::~ScopedFailingHeapAlloc()
{
    if (m_entry)
        Store(m_entry, m_original);
}
