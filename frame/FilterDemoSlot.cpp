// IQZ_Filter::ShowDemo is called by the host: the memory exception of the dialog's
// construction reaches it in the host's own exception model.
#include "demo/ShowDemoDialog.h"
#include "filter/FilterDemo.h"
#include "frame/HostException.h"

void ShowFilterDemo()
{
    AtExportBoundary([] { ShowDemoDialog(); });
}
