// Renderers on the system's DirectDraw, behind the forwarding wrappers, with a visible
// window; made once for the tests that share them. Helpers read and write surface memory.
#ifndef NEMBRILL_TESTS_WINRENDER_RENDERERFIXTURE_H
#define NEMBRILL_TESTS_WINRENDER_RENDERERFIXTURE_H

#include <gtest/gtest.h>

#include <vector>

#include "render/CNembrill2.h"
#include "support/ScreenCapture.h"
#include "winrender/DisplaySeam.h"

// The first `rowBytes` bytes of every row of a surface.
std::vector<std::vector<BYTE>> SurfaceRows(IDirectDrawSurface7* surface, int rowBytes);

// Sets every byte of every row (over the pitch) to a value.
void FillSurfaceBytes(IDirectDrawSurface7* surface, BYTE value);

// The number of records in a monitor list.
int CountMonitorRects(const MONITOR_RECT* list);

// Whether a thread other than the caller can take the renderer's lock within the time
// (probed through an operation that takes it).
bool RendererLockIsFree(CNembrill2& renderer, DWORD milliseconds = 5000);

// What every renderer fixture's suite shares: the seam in front of DirectDraw and a visible
// window. Each test starts with no injected failures and the counters at zero.
class RendererSuite : public ::testing::Test {
protected:
    static void StartSeam();
    static void EndSeam();
    void SetUp() override;

    DisplaySeamState& Seam() { return s_seam->State(); }
    static HWND Window();

    static ScopedDisplaySeam* s_seam;
};

// A version-2 renderer made once for the suite, initialised on the window.
class Renderer : public RendererSuite {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void TearDown() override;

    // A new key, destroyed after the test; its surface and, for YUY2, its RGB copy.
    UINT Create(PixelFormat format, int width, int height);
    IDirectDrawSurface7* SurfaceOf(UINT key);
    IDirectDrawSurface7* RgbCopyOf(UINT key);

    static CNembrill2* s_renderer;

    CNembrill2& renderer() { return *s_renderer; }

private:
    struct Made {
        UINT key;
        IDirectDrawSurface7* surface;
        IDirectDrawSurface7* rgbCopy;
    };
    std::vector<Made> m_made;
};

#endif
