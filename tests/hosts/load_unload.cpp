// Loads and unloads NembrillV2.dll once, so a test can read what that wrote to the debugger.
#include <windows.h>

int main()
{
    HMODULE module = LoadLibraryA("NembrillV2.dll");
    if (!module)
        return 1;
    return FreeLibrary(module) ? 0 : 2;
}
