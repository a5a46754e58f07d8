/*
 * Fills the shared call table with the system's own functions, in DISPLAY_API's member order.
 */
#include "render/DisplayApi.h"

DISPLAY_API g_displayApi = {&DirectDrawEnumerateExA,  &DirectDrawCreateEx,         &GetMonitorInfoA,
                            &GetDeviceCaps,           &EnumDisplayDevicesA,        &EnumDisplaySettingsA,
                            &ChangeDisplaySettingsExA, &ChangeDisplaySettingsA};
