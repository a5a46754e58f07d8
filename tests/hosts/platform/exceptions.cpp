// A host of the platform's own compiler ABI catches what the factories let out: the int -1
// of the filter and the memory exception of every factory, with the memory the library
// allocated freed again and the exports lock free for another thread.
#include <stdio.h>

#include "Checks.h"
#include "LibraryHeap.h"
#include "NembrillV2.h"

namespace {

// The filter's factory has a type of its own because it takes a width and a height besides the
// version code.
struct Exports {
    PFN_QZ_CREATE colorCreate, scaleAndTransformCreate, scaleCreate, nembrillCreate;
    PFN_QZFILTER_CREATE filterCreate;
    PFN_QZ_RELEASE colorRelease, filterRelease, scaleAndTransformRelease, scaleRelease, nembrillRelease;
};

template <typename Fn>
Fn Find(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Looks up all ten names before testing them, so one missing export gives false while the others
// are still filled in.
bool FindExports(HMODULE module, Exports* e)
{
    e->colorCreate = Find<PFN_QZ_CREATE>(module, QZCOLOR_CREATE_NAME);
    e->colorRelease = Find<PFN_QZ_RELEASE>(module, QZCOLOR_RELEASE_NAME);
    e->filterCreate = Find<PFN_QZFILTER_CREATE>(module, QZFILTER_CREATE_NAME);
    e->filterRelease = Find<PFN_QZ_RELEASE>(module, QZFILTER_RELEASE_NAME);
    e->scaleAndTransformCreate = Find<PFN_QZ_CREATE>(module, QZSCALEANDTRANSFORM_CREATE_NAME);
    e->scaleAndTransformRelease = Find<PFN_QZ_RELEASE>(module, QZSCALEANDTRANSFORM_RELEASE_NAME);
    e->scaleCreate = Find<PFN_QZ_CREATE>(module, QZSCALE_CREATE_NAME);
    e->scaleRelease = Find<PFN_QZ_RELEASE>(module, QZSCALE_RELEASE_NAME);
    e->nembrillCreate = Find<PFN_QZ_CREATE>(module, NEMBRILL_CREATE_NAME);
    e->nembrillRelease = Find<PFN_QZ_RELEASE>(module, NEMBRILL_RELEASE_NAME);
    return e->colorCreate && e->colorRelease && e->filterCreate && e->filterRelease && e->scaleAndTransformCreate
        && e->scaleAndTransformRelease && e->scaleCreate && e->scaleRelease && e->nembrillCreate
        && e->nembrillRelease;
}

// Filled by FindExports in main. The table of factories below stores the addresses of these
// members, not their values, so it can be initialised before the library is loaded.
Exports g_exports;

const int kFilterWidth = 16;
const int kFilterHeight = 8;

// One factory with the code and frame size it is called with.
struct Factory {
    const char* name;
    unsigned long code;
    PFN_QZ_CREATE* create;
    PFN_QZ_RELEASE* release;
    bool isFilter;

    // The width reaches only the filter; the other factories take just their code and ignore it.
    // The filter's create pointer is null in the table, so isFilter has to be tested first.
    void* Create(int width) const
    {
        return isFilter ? g_exports.filterCreate(code, width, kFilterHeight) : (*create)(code);
    }
};

// The order matters: tests below pick the filter as entry 1 and the scale object as entry 3.
const Factory kFactories[] = {
    {"QZColor_Create", QZCOLOR_VERSION, &g_exports.colorCreate, &g_exports.colorRelease, false},
    {"QZFilter_Create", QZFILTER_VERSION, nullptr, &g_exports.filterRelease, true},
    {"QZScaleAndTransform_Create", QZSCALEANDTRANSFORM_VERSION, &g_exports.scaleAndTransformCreate,
     &g_exports.scaleAndTransformRelease, false},
    {"QZScale_Create", QZSCALE_VERSION, &g_exports.scaleCreate, &g_exports.scaleRelease, false},
    {"Nembrill_Create", NEMBRILL2_VERSION, &g_exports.nembrillCreate, &g_exports.nembrillRelease, false},
};

// The thread's exit code is 0 when the object was both created and released, otherwise 1.
DWORD WINAPI CreateAndReleaseScaleObject(LPVOID)
{
    void* object = g_exports.scaleCreate(QZSCALE_VERSION);
    return object && g_exports.scaleRelease(object, QZSCALE_VERSION) == 1 ? 0 : 1;
}

// Another thread gets through a factory and a release function within five seconds.
bool ExportsLockIsFree()
{
    // A second thread is needed because Windows critical sections and mutexes let their owner
    // enter again: a lock left held by this thread would not stop this thread.
    HANDLE thread = CreateThread(nullptr, 0, &CreateAndReleaseScaleObject, nullptr, 0, nullptr);
    if (!thread)
        return false;
    // On a timeout the exit code reads as STILL_ACTIVE, and finished is false as well, so a
    // blocked thread gives false after five seconds rather than hanging the host.
    const bool finished = WaitForSingleObject(thread, 5000) == WAIT_OBJECT_0;
    DWORD exitCode = 1;
    GetExitCodeThread(thread, &exitCode);
    CloseHandle(thread);
    return finished && exitCode == 0;
}

// What one factory call let out.
struct Outcome {
    void* object;
    bool threwInt;
    int value;
    CMemoryException* memory;
};

// Turns the ways a factory call can end into data: a returned object, a thrown int or a thrown
// CMemoryException pointer. An exception of another type is not caught here and passes to the
// caller. If the factory returns null without throwing, all fields keep their initial values.
Outcome Call(const Factory& factory, int width)
{
    Outcome outcome = {nullptr, false, 0, nullptr};
    try {
        outcome.object = factory.Create(width);
    } catch (int value) {
        outcome.threwInt = true;
        outcome.value = value;
    } catch (CMemoryException* memory) {
        outcome.memory = memory;
    }
    return outcome;
}

void FilterSizesThatCannotBeBuiltThrowMinusOne(Checks& check)
{
    const Factory& filter = kFactories[1];
    for (int width = 0; width <= 1; ++width) {
        // Taken before the call, so the comparison below shows only what this one call left
        // allocated.
        const int held = LibraryHeap::HeldBlocks();
        const Outcome outcome = Call(filter, width);
        char what[160];
        sprintf(what, "QZFilter_Create with width %d: catch (int) sees %d, nothing is left allocated, the lock is free",
                width, outcome.value);
        // The thread test comes last, so it runs only when the exception and the block count were
        // right.
        check(outcome.threwInt && outcome.value == -1 && LibraryHeap::HeldBlocks() == held && ExportsLockIsFree(),
              what);
    }
    bool caughtByEllipsis = false;
    try {
        filter.Create(0);
    } catch (...) {
        caughtByEllipsis = true;
    }
    check(caughtByEllipsis, "catch (...) sees the filter's exception");
}

// Fails the factory's first allocation, then its second, and so on until it builds.
void EveryFailedAllocationRaisesTheMemoryException(Checks& check, const Factory& factory)
{
    int memoryExceptions = 0;
    int minusOnes = 0;
    bool clean = true;
    bool sameObject = true;
    CMemoryException* first = nullptr;
    Outcome outcome = {nullptr, false, 0, nullptr};
    // Each round lets one more allocation through than the last: round 0 fails the first, round 1
    // the second. The limit of 64 ends the loop for a factory that never succeeds, and the null
    // object then fails the check.
    for (int allocations = 0; allocations < 64 && !outcome.object; ++allocations) {
        const int held = LibraryHeap::HeldBlocks();
        LibraryHeap::FailAfter(allocations);
        outcome = Call(factory, kFilterWidth);
        // Failure is switched off before the lock is tested, because that test creates a scale
        // object on another thread and needs its allocations to succeed.
        LibraryHeap::FailAfter(-1);
        if (outcome.object)
            break;
        if (outcome.memory) {
            ++memoryExceptions;
            // The first pointer caught is the reference; each later one must equal it, which shows
            // that the library throws one shared object rather than a new one each time.
            first = first ? first : outcome.memory;
            sameObject = sameObject && outcome.memory == first;
        } else if (outcome.threwInt && outcome.value == -1 && factory.isFilter) {
            ++minusOnes;
        } else {
            clean = false;
        }
        // Whatever the factory had allocated before the failing step must have been freed again,
        // so the count has to return to its value before the call.
        clean = clean && LibraryHeap::HeldBlocks() == held && ExportsLockIsFree();
    }
    char what[240];
    sprintf(what, "%s: %d failed allocations raised CMemoryException* (one library object), %d the int -1; "
                  "each left nothing allocated and the lock free; then it built",
            factory.name, memoryExceptions, minusOnes);
    // At least one memory exception is required, so a factory that built at its first try would
    // fail here. The number of -1 results is only reported.
    check(memoryExceptions > 0 && sameObject && clean && outcome.object != nullptr, what);
    // Releasing the built object also lets the block count reach zero for the last check in main.
    if (outcome.object)
        (*factory.release)(outcome.object, factory.code);
}

void TheMemoryExceptionIsCaughtByItsBaseAndByEllipsis(Checks& check)
{
    const Factory& scale = kFactories[3];
    CException* base = nullptr;
    // The counter stays at zero, so this single call makes the allocations of both attempts below
    // fail.
    LibraryHeap::FailAfter(0);
    try {
        scale.Create(0);
    } catch (CException* exception) {
        base = exception;
    }
    bool caughtByEllipsis = false;
    try {
        scale.Create(0);
    } catch (...) {
        caughtByEllipsis = true;
    }
    LibraryHeap::FailAfter(-1);
    check(base != nullptr, "catch (CException*) sees the memory exception");
    check(caughtByEllipsis, "catch (...) sees the memory exception");
}

} // namespace

int main()
{
    Checks check("platform-ABI host, exceptions");
    HMODULE library = LoadLibraryA(NEMBRILL_DLL_NAME);
    // The order is load, find, redirect, and each step runs only if the one before it passed.
    // Redirecting before the first factory call means every block the factories take is counted.
    if (!check(library && FindExports(library, &g_exports), "NembrillV2.dll loads and its ten exports are found")
        || !check(LibraryHeap::Attach(library), "the library's malloc and free are redirected"))
        return check.Summary();
    FilterSizesThatCannotBeBuiltThrowMinusOne(check);
    for (const Factory& factory : kFactories)
        EveryFailedAllocationRaisesTheMemoryException(check, factory);
    TheMemoryExceptionIsCaughtByItsBaseAndByEllipsis(check);
    // Comes after all the tests, when each object built has been released.
    check(LibraryHeap::HeldBlocks() == 0, "the library holds no block at the end");
    return check.Summary();
}
