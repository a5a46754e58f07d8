// A processor fault inside a guarded call is caught and the caller goes on.
#include <gtest/gtest.h>

#include <windows.h>
#include <intrin.h>

#include "framework/FaultGuard.h"

namespace {

void WriteThroughNull(void* context)
{
    volatile int* target = *static_cast<int* volatile*>(context);
    *target = 1;
}

void Increment(void* context)
{
    ++*static_cast<int*>(context);
}

TEST(RunCatchingFaults, AccessViolationEndsTheCallAndNothingElse)
{
    const DWORD chainHead = __readfsdword(0);
    int* null = nullptr;
    int calls = 0;
    for (int round = 0; round < 3; ++round) {
        EXPECT_FALSE(RunCatchingFaults(&WriteThroughNull, &null)) << round;
        EXPECT_TRUE(RunCatchingFaults(&Increment, &calls)) << round;
    }
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(__readfsdword(0), chainHead); // the guard left the thread's handler chain
}

} // namespace
