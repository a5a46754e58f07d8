/*
 * Defines the shared call table, its entries in DEMO_API's field order.
 */
#include "demo/DemoApi.h"

#include <objbase.h>

DEMO_API g_demoApi = {GetSystemDefaultLangID, CoCreateInstance,     CreateThread,
                      GetModuleFileNameA,     AVIStreamGetFrame,    AVIStreamGetFrameClose};
