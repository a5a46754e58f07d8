// The library's exported factories and release functions (decorated names in NembrillV2.def).
#include "engine/CQZ_Color.h"
#include "engine/CQZ_ColorScale.h"
#include "engine/CQZ_Scale.h"
#include "filter/CQZ_Filter.h"
#include "frame/Factory.h"
#include "render/CNembrill.h"
#include "render/CNembrill2.h"

extern "C" {

void* QZColor_Create(unsigned long code)
{
    // The pointer handed out is an IQZ_Color pointer turned into void*. The release function casts
    // back through the same interface, so both must name the same pair of types.
    return CreateForCode<IQZ_Color, CQZ_Color>(code, QZCOLOR_VERSION);
}

// Returns 1 when the code matches, even for a null object, and 0 when it does not.
int QZColor_Release(void* object, unsigned long code)
{
    return ReleaseForCode<IQZ_Color, CQZ_Color>(object, code, QZCOLOR_VERSION);
}

// The sizes go straight to the CQZ_Filter constructor; its int -1 for a failed allocation is
// raised again in the host's exception model.
void* QZFilter_Create(unsigned long code, int width, int height)
{
    return CreateForCode<IQZ_Filter, CQZ_Filter>(code, QZFILTER_VERSION, width, height);
}

int QZFilter_Release(void* object, unsigned long code)
{
    return ReleaseForCode<IQZ_Filter, CQZ_Filter>(object, code, QZFILTER_VERSION);
}

void* QZScaleAndTransform_Create(unsigned long code)
{
    return CreateForCode<IQZ_ScaleAndTransform, CQZ_ColorScale>(code, QZSCALEANDTRANSFORM_VERSION);
}

int QZScaleAndTransform_Release(void* object, unsigned long code)
{
    return ReleaseForCode<IQZ_ScaleAndTransform, CQZ_ColorScale>(object, code, QZSCALEANDTRANSFORM_VERSION);
}

void* QZScale_Create(unsigned long code)
{
    return CreateForCode<IQZ_Scale, CQZ_Scale>(code, QZSCALE_VERSION);
}

int QZScale_Release(void* object, unsigned long code)
{
    return ReleaseForCode<IQZ_Scale, CQZ_Scale>(object, code, QZSCALE_VERSION);
}

// A CNembrill for NEMBRILL_VERSION, a CNembrill2 for NEMBRILL2_VERSION.
void* Nembrill_Create(unsigned long code)
{
    if (code == NEMBRILL_VERSION)
        return CreateForCode<INembrill, CNembrill>(code, NEMBRILL_VERSION);
    // Every other code ends up here, and one that is not NEMBRILL2_VERSION either yields null.
    return CreateForCode<INembrill2, CNembrill2>(code, NEMBRILL2_VERSION);
}

// The code must be the one the object was created with, because it alone decides which class the
// pointer is destroyed as.
int Nembrill_Release(void* object, unsigned long code)
{
    if (code == NEMBRILL_VERSION)
        return ReleaseForCode<INembrill, CNembrill>(object, code, NEMBRILL_VERSION);
    return ReleaseForCode<INembrill2, CNembrill2>(object, code, NEMBRILL2_VERSION);
}

}
