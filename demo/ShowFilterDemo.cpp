// The demonstration dialog behind IQZ_Filter::ShowDemo, on the library's own resources.
#include "demo/AVIPlayer.h"
#include "filter/FilterDemo.h"
#include "framework/ModuleState.h"
#include "framework/WinApp.h"

// A language table that cannot be built shows no dialog; exhausted memory reaches the host.
void ShowFilterDemo()
{
    CModuleStateScope moduleState(AfxGetInstanceHandle());
    try {
        AVIPlayer dialog(nullptr);
        dialog.DoModal();
    } catch (const CComError&) {
    }
}
