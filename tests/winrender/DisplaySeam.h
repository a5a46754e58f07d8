// Forwarding wrappers in front of the system's DirectDraw: every DirectDraw object and
// surface the renderer makes is the system's, seen through a wrapper that records calls and
// can report more monitors or make chosen calls fail.
#ifndef NEMBRILL_TESTS_RENDER_DISPLAYSEAM_H
#define NEMBRILL_TESTS_RENDER_DISPLAYSEAM_H

#include <windows.h>
#include <ddraw.h>

#include <functional>
#include <string>
#include <vector>

// One Blt as the system's surfaces saw it; a NULL rectangle is recorded as not given.
struct BltCall {
    IDirectDrawSurface7* target;
    IDirectDrawSurface7* source;
    bool hasDst;
    RECT dst;
    bool hasSrc;
    RECT src;
};

// One display device of the display-settings walk, with its registry position.
struct DisplayDeviceFake {
    const char* name;
    DWORD stateFlags;
    POINTL registryPosition;
};

// One ChangeDisplaySettingsExA (device named) or ChangeDisplaySettingsA (device empty) call.
struct SettingsChange {
    std::string device;
    bool hasMode;
    POINTL position;
    DWORD fields;
    DWORD flags;
};

struct DisplaySeamState {
    // When not empty, the enumeration reports the primary display driver and then one device
    // per rectangle (instead of the system's monitor devices), each on the system's display.
    std::vector<RECT> monitors;
    // The next n calls of each kind fail.
    int failLocks = 0;            // Lock: DDERR_SURFACELOST
    int failBlts = 0;             // Blt: DDERR_SURFACELOST
    int wrongModeTests = 0;       // TestCooperativeLevel: DDERR_WRONGMODE
    int failSurfaceCreations = 0; // CreateSurface: DDERR_OUTOFVIDEOMEMORY
    int faultingBlts = 0;         // Blt: an access violation inside the call
    // Only the primary display driver is reported (one device, monitor 0).
    bool primaryDriverOnly = false;
    // When not 0, primary surfaces and device contexts report this desktop depth.
    DWORD desktopBits = 0;
    // When not 0, device contexts report this horizontal resolution.
    int horzRes = 0;
    // When not 0, offscreen FOURCC surfaces report this code in their description.
    DWORD offscreenFourCC = 0;
    // When set, called at the start of every monitor query.
    std::function<void()> onMonitorInfo;
    // What was seen.
    std::vector<IDirectDrawSurface7*> liveSurfaces; // the system's surfaces behind live wrappers, oldest first
    int liveDirectDraws = 0;
    int releasedHoldingDC = 0; // surfaces destroyed while a device context of theirs was out
    std::vector<BltCall> blts;
    int restores = 0;
    int cooperativeTests = 0;
    std::vector<std::vector<DWORD>> cooperativeLevels; // flags, per DirectDraw object made

    // The display-settings services are recording fakes in this program, seam or not.
    std::vector<DisplayDeviceFake> displayDevices; // what the display-device walk reports
    bool failRegistryRead = false;
    LONG changeResult = DISP_CHANGE_SUCCESSFUL;
    LONG applyResult = DISP_CHANGE_SUCCESSFUL;
    std::vector<SettingsChange> settingsChanges; // every change call, in order
};

// The monitor handle the seam gives the device of rectangle `index` of `monitors`.
HMONITOR SeamMonitor(size_t index);

class ScopedDisplaySeam {
public:
    ScopedDisplaySeam();
    ~ScopedDisplaySeam();
    ScopedDisplaySeam(const ScopedDisplaySeam&) = delete;
    ScopedDisplaySeam& operator=(const ScopedDisplaySeam&) = delete;

    DisplaySeamState& State();
};

#endif
