// Operations on one renderer from two threads at once, each pair a fixed number of times.
#include "winrender/RendererFixture.h"

namespace {

// Two monitors side by side that meet at x = 640. The window placed in SetUp spans x = 600 to 700
// and so touches both, which is why a surface yields two device contexts here.
const RECT kLeftHalf = {0, 0, 640, 512};
const RECT kRightHalf = {640, 0, 1280, 512};

class Race : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The monitor layout and the window are set before Init, so the renderer starts with both
        // in place.
        m_seam.State().monitors = {kLeftHalf, kRightHalf};
        m_renderer.SetWindow(TestWindow::At(1, {600, 100, 700, 200}));
        ASSERT_EQ(m_renderer.Init(), S_OK);
    }
    // A lock that is still held here means that some call returned without releasing it.
    void TearDown() override { EXPECT_TRUE(RendererLockIsFree(m_renderer)); }

    // Runs both loops on threads of their own and waits for them.
    template <typename First, typename Second>
    void RunTogether(First first, Second second)
    {
        // CreateThread takes a plain function pointer, so these static functions turn the LPVOID
        // back into the callable's type. Both callables live in this call's frame, and the threads
        // use them by address until the wait is over.
        struct Loop {
            static DWORD WINAPI RunFirst(LPVOID p) { (*static_cast<First*>(p))(); return 0; }
            static DWORD WINAPI RunSecond(LPVOID p) { (*static_cast<Second*>(p))(); return 0; }
        };
        HANDLE threads[2] = {CreateThread(nullptr, 0, &Loop::RunFirst, &first, 0, nullptr),
                             CreateThread(nullptr, 0, &Loop::RunSecond, &second, 0, nullptr)};
        ASSERT_NE(threads[0], nullptr);
        ASSERT_NE(threads[1], nullptr);
        // With TRUE the wait ends when both threads have finished. Two threads that block each
        // other show up as a timeout after two minutes instead of WAIT_OBJECT_0.
        EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, 120000), WAIT_OBJECT_0);
        CloseHandle(threads[0]);
        CloseHandle(threads[1]);
    }

    // Declared before the renderer, so it is constructed first and destroyed last.
    ScopedDisplaySeam m_seam;
    CNembrill2 m_renderer;
};

TEST_F(Race, SurfaceDCsAgainstDestroyAndCreate)
{
    UINT key = 0;
    ASSERT_EQ(m_renderer.CreateSurface(PF_RGB32, 64, 48, &key), S_OK);
    // Both loops use this constant key. That works because the lowest free key is handed out
    // first, so each new surface gets the key that was just released.
    ASSERT_EQ(key, FIRST_SURFACE_KEY);
    volatile LONG recreating = 1;
    int unexpected = 0;
    RunTogether(
        [&] {
            // The loop ends when the other thread clears the flag, and the count bounds it in case
            // that takes long.
            for (int i = 0; i < 100000 && recreating; ++i) {
                CSurfaceDCList list;
                const HRESULT got = m_renderer.GetSurfaceDCs(nullptr, &list, FIRST_SURFACE_KEY);
                // A failure is fine while the surface is gone, but S_OK has to come with one
                // context for each of the two monitors.
                if (got == S_OK && list.GetCount() != 2)
                    ++unexpected;
                m_renderer.ReleaseSurfaceDCs(&list, FIRST_SURFACE_KEY);
            }
        },
        [&] {
            for (int i = 0; i < 400; ++i) {
                m_renderer.DestroySurface(FIRST_SURFACE_KEY);
                UINT made = 0;
                m_renderer.CreateSurface(PF_RGB32, 64, 48, &made);
            }
            InterlockedExchange(&recreating, 0);
        });
    EXPECT_EQ(unexpected, 0);
    EXPECT_TRUE(m_renderer.IsReady(FIRST_SURFACE_KEY));
    CSurfaceDCList list;
    EXPECT_EQ(m_renderer.GetSurfaceDCs(nullptr, &list, FIRST_SURFACE_KEY), S_OK);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(m_renderer.ReleaseSurfaceDCs(&list, FIRST_SURFACE_KEY), S_OK);
}

// Lets the two threads' monitor queries meet: each waits up to 50 ms for the other.
void MeetTheOtherThread()
{
    // One counter shared by both threads: a caller sees 2 as soon as the other has arrived and
    // then stops waiting. A caller on its own goes on after 50 sleeps.
    static volatile LONG inside = 0;
    InterlockedIncrement(&inside);
    for (int waited = 0; waited < 50 && inside < 2; ++waited)
        Sleep(1);
    InterlockedDecrement(&inside);
}

TEST_F(Race, MonitorRectsOnTwoThreads)
{
    bool lockFreeWhileListed = false;
    // Called during the monitor query, this notes whether the renderer's lock could be taken at
    // that moment. The flag has to stay false, meaning that the lock is held while the list is
    // built.
    m_seam.State().onMonitorInfo = [&] { lockFreeWhileListed |= RendererLockIsFree(m_renderer, 200); };
    ASSERT_EQ(CountMonitorRects(m_renderer.GetMonitorRects()), 2);
    EXPECT_FALSE(lockFreeWhileListed);

    m_seam.State().onMonitorInfo = &MeetTheOtherThread;
    volatile LONG failures = 0;
    auto loop = [&] {
        for (int i = 0; i < 4; ++i) {
            if (!m_renderer.GetMonitorRects())
                InterlockedIncrement(&failures);
        }
    };
    RunTogether(loop, loop);
    // The hook is removed before the last count, which runs on one thread and would otherwise wait
    // for a partner that never comes.
    m_seam.State().onMonitorInfo = nullptr;
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(CountMonitorRects(m_renderer.GetMonitorRects()), 2);
}

} // namespace
