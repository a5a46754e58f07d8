/*
 * Gives the renderer tests their shared set-up, their checks of leftover state and their access to
 * surface memory. The seam has to stand before a renderer is made and outlive it, since the
 * renderer's surfaces are recorded in the seam's state. Renderer keeps one renderer for the whole
 * suite and destroys only the keys a test made, while Renderer1 makes and destroys its renderer
 * around each test.
 */
#include "winrender/RendererFixture.h"

#include <cstring>

namespace {

struct LockProbe {
    CNembrill2* renderer;
};

// Owns its probe: a probe that times out finishes after its caller has moved on.
DWORD WINAPI ProbeLock(LPVOID parameter)
{
    LockProbe* probe = static_cast<LockProbe*>(parameter);
    // The width is not used; the call is made because it waits for the renderer's lock.
    probe->renderer->GetWidth(2);
    delete probe;
    return 0;
}

} // namespace

std::vector<std::vector<BYTE>> SurfaceRows(IDirectDrawSurface7* surface, int rowBytes)
{
    std::vector<std::vector<BYTE>> rows;
    DDSURFACEDESC2 desc = SurfaceDescription(0);
    // A failed lock gives no rows at all, so a caller that loops over the result compares nothing.
    if (FAILED(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr)))
        return rows;
    const BYTE* bits = static_cast<const BYTE*>(desc.lpSurface);
    // Rows are pitch bytes apart, and they are copied because the pointer is valid only until
    // Unlock.
    for (DWORD y = 0; y < desc.dwHeight; ++y)
        rows.emplace_back(bits + desc.lPitch * y, bits + desc.lPitch * y + rowBytes);
    surface->Unlock(nullptr);
    return rows;
}

void FillSurfaceBytes(IDirectDrawSurface7* surface, BYTE value)
{
    DDSURFACEDESC2 desc = SurfaceDescription(0);
    // A failed assertion returns from this helper only; the calling test goes on.
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), S_OK);
    for (DWORD y = 0; y < desc.dwHeight; ++y)
        std::memset(static_cast<BYTE*>(desc.lpSurface) + desc.lPitch * y, value, desc.lPitch);
    surface->Unlock(nullptr);
}

KernelCall g_kernelCall;

void RecordingKernel(const CQZ_Scale&, const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    g_kernelCall = {g_kernelCall.calls + 1, src, srcPitch, dst, width, height, dstPitch};
    dst[0] = 0x5a;
}

int CountMonitorRects(const MONITOR_RECT* list)
{
    int count = 0;
    for (; list; list = list->pNext)
        ++count;
    return count;
}

bool RendererLockIsFree(CNembrill2& renderer, DWORD milliseconds)
{
    LockProbe* probe = new LockProbe{&renderer};
    HANDLE thread = CreateThread(nullptr, 0, &ProbeLock, probe, 0, nullptr);
    // A timeout does not stop the probe thread. It stays blocked and ends once the lock is
    // released.
    const bool finished = WaitForSingleObject(thread, milliseconds) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return finished;
}

ScopedDisplaySeam* RendererSuite::s_seam = nullptr;
CNembrill2* Renderer::s_renderer = nullptr;

void RendererSuite::StartSeam()
{
    s_seam = new ScopedDisplaySeam;
}

void RendererSuite::EndSeam()
{
    delete s_seam;
    s_seam = nullptr;
}

HWND RendererSuite::Window()
{
    const RECT place = {200, 150, 520, 390};
    return TestWindow::At(0, place);
}

void RendererSuite::SetUp()
{
    DisplaySeamState& seam = Seam();
    // The records of live surfaces are left alone, because a renderer shared by the suite still
    // owns some.
    seam.failLocks = seam.failBlts = seam.wrongModeTests = seam.failSurfaceCreations = 0;
    seam.restores = seam.cooperativeTests = 0;
}

void Renderer::SetUpTestSuite()
{
    StartSeam();
    s_renderer = new CNembrill2;
    s_renderer->SetWindow(Window());
    ASSERT_EQ(s_renderer->Init(), S_OK);
}

void Renderer::TearDownTestSuite()
{
    delete s_renderer;
    s_renderer = nullptr;
    EndSeam();
}

void Renderer::TearDown()
{
    for (const Made& made : m_made)
        renderer().DestroySurface(made.key);
    m_made.clear();
    EXPECT_TRUE(RendererLockIsFree(renderer()));
}

void Renderer1::SetUp()
{
    DisplaySeamState& seam = Seam();
    // Replacing the whole state is possible here because no renderer is alive between two tests of
    // this suite.
    seam = DisplaySeamState();
    RendererSuite::SetUp();
    m_renderer.reset(new RecordingNembrill);
}

void Renderer1::TearDown()
{
    // The renderer has to go first, so that the counts below show what its destructor left behind.
    m_renderer.reset();
    EXPECT_EQ(Seam().liveDirectDraws, 0);
    EXPECT_TRUE(Seam().liveSurfaces.empty());
}

BOOL Renderer1::Start(int width, int height, HWND window)
{
    return m_renderer->Init(window ? window : Window(), width, height);
}

UINT Renderer::Create(PixelFormat format, int width, int height)
{
    UINT key = 0;
    EXPECT_EQ(renderer().CreateSurface(format, width, height, &key), S_OK);
    const std::vector<IDirectDrawSurface7*>& live = Seam().liveSurfaces;
    Made made = {key, live.back(), nullptr};
    // For YUY2 the RGB copy is made just before the surface itself, so it is the last but one in
    // the list.
    if (renderer().GetFormat(key) == PF_YUY2)
        made.rgbCopy = live[live.size() - 2];
    m_made.push_back(made);
    return key;
}

IDirectDrawSurface7* Renderer::SurfaceOf(UINT key)
{
    for (const Made& made : m_made) {
        if (made.key == key)
            return made.surface;
    }
    return nullptr;
}

IDirectDrawSurface7* Renderer::RgbCopyOf(UINT key)
{
    for (const Made& made : m_made) {
        if (made.key == key)
            return made.rgbCopy;
    }
    return nullptr;
}
