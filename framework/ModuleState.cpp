/*
 * Holds one module handle per thread; each scope saves the previous handle and restores it, so
 * nested scopes must end in reverse order.
 */
#include "framework/ModuleState.h"

namespace {
// NULL: the host's executable.
thread_local HINSTANCE t_resourceInstance = nullptr;
} // namespace

HINSTANCE AfxGetResourceHandle()
{
    return t_resourceInstance ? t_resourceInstance : GetModuleHandleA(nullptr);
}

CModuleStateScope::CModuleStateScope(HINSTANCE instance) : m_hPrevious(t_resourceInstance)
{
    t_resourceInstance = instance;
}

CModuleStateScope::~CModuleStateScope()
{
    t_resourceInstance = m_hPrevious;
}
