// Takes the address of every export through NembrillV2.lib, for a link with the platform
// linker's safe exception handler table, which every object it links must support.
#define NEMBRILL_IMPORTS
#include "NembrillV2.h"

extern "C" __declspec(dllexport) const void* __cdecl ImportedExport(int index)
{
    const void* const exports[] = {
        reinterpret_cast<const void*>(&QZColor_Create),
        reinterpret_cast<const void*>(&QZColor_Release),
        reinterpret_cast<const void*>(&QZFilter_Create),
        reinterpret_cast<const void*>(&QZFilter_Release),
        reinterpret_cast<const void*>(&QZScaleAndTransform_Create),
        reinterpret_cast<const void*>(&QZScaleAndTransform_Release),
        reinterpret_cast<const void*>(&QZScale_Create),
        reinterpret_cast<const void*>(&QZScale_Release),
        reinterpret_cast<const void*>(&Nembrill_Create),
        reinterpret_cast<const void*>(&Nembrill_Release),
    };
    return exports[index];
}
