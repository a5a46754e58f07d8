// The shared factory and release steps: code checks, the memory exception and a
// constructor's exception reaching the caller with the memory freed and the lock released.
#include <gtest/gtest.h>

#include "frame/Factory.h"

namespace {

// The destructor is protected and not virtual, so an object cannot be deleted through this
// interface. That is why the release template is also given the concrete class.
class IThing {
public:
    virtual int Value() = 0;

protected:
    ~IThing() {}
};

// Completed constructions less destructions. A constructor that throws does not reach the
// increment, and its destructor does not run, so the balance stays at zero.
int g_liveThings = 0;

class CThing : public IThing {
public:
    explicit CThing(int value) : m_value(value)
    {
        if (value < 0)
            throw -1;
        ++g_liveThings;
    }
    ~CThing() { --g_liveThings; }
    int Value() override { return m_value; }

private:
    int m_value;
};

const unsigned long kThingCode = 0x12345;

DWORD WINAPI TakeExportLock(LPVOID)
{
    CSingleLock lock(&g_exportLock, TRUE);
    return 0;
}

// Tries the lock from a second thread, because a thread that already owns a reentrant lock could
// take it again and hide a missing release. A thread that cannot finish within five seconds means
// the lock is still held.
bool ExportLockIsFree()
{
    HANDLE thread = CreateThread(nullptr, 0, &TakeExportLock, nullptr, 0, nullptr);
    const bool finished = WaitForSingleObject(thread, 5000) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return finished;
}

TEST(Factory, BuildsAndDestroysUnderItsCodeOnly)
{
    EXPECT_EQ((ConstructForCode<IThing, CThing>(kThingCode + 1, kThingCode, 5)), nullptr);
    IThing* thing = static_cast<IThing*>(ConstructForCode<IThing, CThing>(kThingCode, kThingCode, 5));
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->Value(), 5);
    EXPECT_EQ(g_liveThings, 1);
    // A wrong code must return 0 and leave the object alive, which the count of 1 on the next line
    // confirms.
    EXPECT_EQ((ReleaseForCode<IThing, CThing>(thing, kThingCode + 1, kThingCode)), 0);
    EXPECT_EQ(g_liveThings, 1);
    EXPECT_EQ((ReleaseForCode<IThing, CThing>(thing, kThingCode, kThingCode)), 1);
    EXPECT_EQ(g_liveThings, 0);
    // Releasing null under the right code counts as success.
    EXPECT_EQ((ReleaseForCode<IThing, CThing>(nullptr, kThingCode, kThingCode)), 1);
    EXPECT_TRUE(ExportLockIsFree());
}

TEST(Factory, ConstructorExceptionReachesTheCallerWithTheLockReleased)
{
    int thrown = 0;
    try {
        // The value -7 makes CThing throw -1 before it counts itself, so the caller must receive
        // that same int.
        ConstructForCode<IThing, CThing>(kThingCode, kThingCode, -7);
    } catch (int value) {
        thrown = value;
    }
    EXPECT_EQ(thrown, -1);
    EXPECT_EQ(g_liveThings, 0);
    EXPECT_TRUE(ExportLockIsFree());
}

TEST(Factory, ExhaustedMemoryRaisesTheMemoryException)
{
    // The failure comes before the constructor can run, so no CThing is ever counted.
    AfxFailAllocationAfter(0);
    CMemoryException* raised = nullptr;
    try {
        ConstructForCode<IThing, CThing>(kThingCode, kThingCode, 1);
    } catch (CMemoryException* e) {
        raised = e;
    }
    AfxFailAllocationAfter(-1);
    EXPECT_NE(raised, nullptr);
    EXPECT_EQ(g_liveThings, 0);
    EXPECT_TRUE(ExportLockIsFree());
}

TEST(CriticalSection, IsReentrantForItsOwner)
{
    CCriticalSection section;
    CSingleLock outer(&section, TRUE);
    // The same thread enters a second time while the outer lock is held. Without reentrancy this
    // line would block, so getting past it is the test.
    CSingleLock inner(&section, TRUE);
    inner.Unlock();
    outer.Unlock();
    CSingleLock again(&section, TRUE);
}

} // namespace
