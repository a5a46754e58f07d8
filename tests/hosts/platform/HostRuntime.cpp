// What the compiler's static C runtime gives a host and msvcrt.dll does not export usably.
typedef int(__cdecl* OnExitFn)(void);
extern "C" __declspec(dllimport) OnExitFn __cdecl _onexit(OnExitFn function);

extern "C" int __cdecl atexit(void(__cdecl* function)(void))
{
    return _onexit(reinterpret_cast<OnExitFn>(function)) ? 0 : -1;
}

// type_info's virtual table, which every type descriptor the compiler emits points at; a
// host never destroys a type_info, so its one slot is never called.
extern "C" const void* const host_type_info_vftable[1] = {nullptr};
#pragma comment(linker, "/alternatename:??_7type_info@@6B@=_host_type_info_vftable")
