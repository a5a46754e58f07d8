// Renderers on the system's DirectDraw, behind the forwarding wrappers, with a visible
// window; made once for the tests that share them. Helpers read and write surface memory.
#ifndef NEMBRILL_TESTS_WINRENDER_RENDERERFIXTURE_H
#define NEMBRILL_TESTS_WINRENDER_RENDERERFIXTURE_H

#include <gtest/gtest.h>

#include <vector>

#include <memory>

#include "render/CNembrill.h"
#include "render/CNembrill2.h"
#include "support/ScreenCapture.h"
#include "winrender/DisplaySeam.h"

// The first `rowBytes` bytes of every row of a surface.
std::vector<std::vector<BYTE>> SurfaceRows(IDirectDrawSurface7* surface, int rowBytes);

// Sets every byte of every row (over the pitch) to a value.
void FillSurfaceBytes(IDirectDrawSurface7* surface, BYTE value);

// Checks every pixel of a YUY2 surface: red (COLORREF 0x0000FF) where isRed(x, y), else black.
template <typename IsRed>
void ExpectYuy2Pixels(IDirectDrawSurface7* surface, int width, IsRed isRed)
{
    static const BYTE kRed[4] = {82, 90, 82, 240};
    static const BYTE kBlack[4] = {16, 128, 16, 128};
    const std::vector<std::vector<BYTE>> rows = SurfaceRows(surface, width * 2);
    for (size_t y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < width; ++x) {
            const BYTE* expected = isRed(x, static_cast<int>(y)) ? kRed : kBlack;
            for (int i = 0; i < 2; ++i)
                ASSERT_EQ(rows[y][x * 2 + i], expected[(x % 2) * 2 + i]) << "pixel " << x << "," << y;
        }
    }
}

// A kernel that records its call in g_kernelCall and marks the first byte it was given.
struct KernelCall {
    int calls;
    const BYTE* src;
    int srcPitch;
    BYTE* dst;
    int width;
    int height;
    int dstPitch;
};
extern KernelCall g_kernelCall;
void RecordingKernel(const CQZ_Scale&, const BYTE* src, int srcPitch, BYTE* dst, int width, int height,
                     int dstPitch);

// The recording kernel in one cell of an engine's table while alive; the call record starts empty.
class ScopedRecordingKernel {
public:
    ScopedRecordingKernel(CQZ_Scale& engine, ScaleFilter filter, PixelFormat src, PixelFormat dst, ScaleMode mode)
        : m_cell(engine.m_kernelTable[filter][src][dst][mode]), m_saved(m_cell)
    {
        m_cell = &RecordingKernel;
        g_kernelCall = KernelCall();
    }
    ~ScopedRecordingKernel() { m_cell = m_saved; }
    ScopedRecordingKernel(const ScopedRecordingKernel&) = delete;
    ScopedRecordingKernel& operator=(const ScopedRecordingKernel&) = delete;

private:
    ScaleKernelFn& m_cell;
    ScaleKernelFn m_saved;
};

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

// A version-1 renderer whose error hook keeps what it receives.
class RecordingNembrill : public CNembrill {
public:
    void OnError(HRESULT hr) override { errors.push_back(hr); }
    DWORD TotalVideoMemory() const { return m_dwTotalVidMem; }
    DWORD FreeVideoMemory() const { return m_dwFreeVidMem; }
    DWORD UsedVideoMemory() const { return m_dwUsedVidMem; }

    std::vector<HRESULT> errors;
};

// A version-1 renderer made for each test; every seam setting starts as the system's.
class Renderer1 : public RendererSuite {
protected:
    static void SetUpTestSuite() { StartSeam(); }
    static void TearDownTestSuite() { EndSeam(); }
    void SetUp() override;
    void TearDown() override;

    // Init on the suite's window (or the given one) at the size.
    BOOL Start(int width, int height, HWND window = nullptr);
    RecordingNembrill& renderer() { return *m_renderer; }
    // The surface the seam saw made last.
    IDirectDrawSurface7* Newest() { return Seam().liveSurfaces.back(); }

private:
    std::unique_ptr<RecordingNembrill> m_renderer;
};

#endif
