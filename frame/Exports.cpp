// The library's exported factories and release functions (decorated names in NembrillV2.def).
#include "engine/CQZ_Scale.h"
#include "frame/Factory.h"

extern "C" {

void* QZScale_Create(unsigned long code)
{
    return CreateForCode<IQZ_Scale, CQZ_Scale>(code, QZSCALE_VERSION);
}

int QZScale_Release(void* object, unsigned long code)
{
    return ReleaseForCode<IQZ_Scale, CQZ_Scale>(object, code, QZSCALE_VERSION);
}

}
