// The library's exported factories and release functions (decorated names in NembrillV2.def).
#include "engine/CQZ_Scale.h"
#include "frame/Factory.h"
#include "render/CNembrill2.h"

extern "C" {

void* QZScale_Create(unsigned long code)
{
    return CreateForCode<IQZ_Scale, CQZ_Scale>(code, QZSCALE_VERSION);
}

int QZScale_Release(void* object, unsigned long code)
{
    return ReleaseForCode<IQZ_Scale, CQZ_Scale>(object, code, QZSCALE_VERSION);
}

// The version-1 renderer (NEMBRILL_VERSION) is not built yet: that code gets NULL and 0.
void* Nembrill_Create(unsigned long code)
{
    return CreateForCode<INembrill2, CNembrill2>(code, NEMBRILL2_VERSION);
}

int Nembrill_Release(void* object, unsigned long code)
{
    return ReleaseForCode<INembrill2, CNembrill2>(object, code, NEMBRILL2_VERSION);
}

}
