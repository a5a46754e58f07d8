// Public header of NembrillV2.dll for host applications.
//
// The library is used through ten exported functions, found with GetProcAddress by the
// decorated names or the ordinals below. Each factory returns an object behind an
// abstract interface; pass it back to the matching release function with the same code.
#ifndef NEMBRILLV2_H
#define NEMBRILLV2_H

#include <windows.h>

#include "nembrill/Exceptions.h"
#include "nembrill/Types.h"

#define NEMBRILL_DLL_NAME "NembrillV2.dll"

typedef void* (__cdecl* PFN_QZ_CREATE)(unsigned long code);
typedef void* (__cdecl* PFN_QZFILTER_CREATE)(unsigned long code, int width, int height);
typedef int (__cdecl* PFN_QZ_RELEASE)(void* object, unsigned long code);

// Export names and ordinals.
#define QZCOLOR_CREATE_NAME "?QZColor_Create@@YAPAXK@Z"
#define QZCOLOR_RELEASE_NAME "?QZColor_Release@@YAHPAXK@Z"
#define QZFILTER_CREATE_NAME "?QZFilter_Create@@YAPAXKHH@Z"
#define QZFILTER_RELEASE_NAME "?QZFilter_Release@@YAHPAXK@Z"
#define QZSCALEANDTRANSFORM_CREATE_NAME "?QZScaleAndTransform_Create@@YAPAXK@Z"
#define QZSCALEANDTRANSFORM_RELEASE_NAME "?QZScaleAndTransform_Release@@YAHPAXK@Z"
#define QZSCALE_CREATE_NAME "?QZScale_Create@@YAPAXK@Z"
#define QZSCALE_RELEASE_NAME "?QZScale_Release@@YAHPAXK@Z"
#define NEMBRILL_CREATE_NAME "?Nembrill_Create@@YAPAXK@Z"
#define NEMBRILL_RELEASE_NAME "?Nembrill_Release@@YAHPAXK@Z"

enum {
    QZCOLOR_CREATE_ORDINAL = 1,
    QZCOLOR_RELEASE_ORDINAL = 2,
    QZFILTER_CREATE_ORDINAL = 3,
    QZFILTER_RELEASE_ORDINAL = 4,
    QZSCALEANDTRANSFORM_CREATE_ORDINAL = 5,
    QZSCALEANDTRANSFORM_RELEASE_ORDINAL = 6,
    QZSCALE_CREATE_ORDINAL = 7,
    QZSCALE_RELEASE_ORDINAL = 8,
    NEMBRILL_CREATE_ORDINAL = 9,
    NEMBRILL_RELEASE_ORDINAL = 10,
};

#endif
