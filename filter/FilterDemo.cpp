// The portable core has no dialog. The Windows build links its own ShowFilterDemo, which
// shows the demonstration dialog; this file is then never pulled from the core library.
#include "filter/FilterDemo.h"

void ShowFilterDemo()
{
}
