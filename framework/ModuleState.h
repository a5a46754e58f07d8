// Which module's resources the framework loads from, per thread: the host's executable
// unless a CModuleStateScope on the thread names another module.
#ifndef NEMBRILL_FRAMEWORK_MODULESTATE_H
#define NEMBRILL_FRAMEWORK_MODULESTATE_H

#include <windows.h>

HINSTANCE AfxGetResourceHandle();

// Makes `instance` the resource instance of this thread until the scope ends (NULL: the
// host's executable).
class CModuleStateScope {
public:
    explicit CModuleStateScope(HINSTANCE instance);
    ~CModuleStateScope();
    CModuleStateScope(const CModuleStateScope&) = delete;
    CModuleStateScope& operator=(const CModuleStateScope&) = delete;

private:
    HINSTANCE m_hPrevious;
};

#endif
