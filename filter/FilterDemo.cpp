// The portable core has no dialog: this ShowFilterDemo returns at once. The Windows DLL links
// the one in demo/, so this file is never pulled from the core library there.
#include "filter/FilterDemo.h"

void ShowFilterDemo()
{
}
