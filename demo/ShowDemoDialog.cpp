/*
 * Runs the dialog modally and ends quietly on a CComError; other exceptions pass to the caller.
 */
#include "demo/ShowDemoDialog.h"

#include "demo/AVIPlayer.h"
#include "framework/ModuleState.h"
#include "framework/WinApp.h"

void ShowDemoDialog()
{
    CModuleStateScope moduleState(AfxGetInstanceHandle());
    try {
        AVIPlayer dialog(nullptr);
        dialog.DoModal();
    } catch (const CComError&) {
    }
}
