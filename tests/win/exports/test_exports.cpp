// The DLL as a host sees it: loaded at run time, exports found by decorated name and by
// ordinal, factories and release functions keyed by the interface version codes.
#include <gtest/gtest.h>

#include <vector>

#include "win/HostLibrary.h"

namespace {

// Resolves the factory and release function of the scale interface only. The library member is
// destroyed after the test body, so both pointers hold throughout a test.
class Exports : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(library.Module(), nullptr);
        create = library.Function<PFN_QZ_CREATE>(QZSCALE_CREATE_NAME);
        release = library.Function<PFN_QZ_RELEASE>(QZSCALE_RELEASE_NAME);
        ASSERT_NE(create, nullptr);
        ASSERT_NE(release, nullptr);
    }

    HostLibrary library;
    PFN_QZ_CREATE create = nullptr;
    PFN_QZ_RELEASE release = nullptr;
};

TEST_F(Exports, NamesAndOrdinalsReachTheSameFunctions)
{
    struct Export {
        const char* name;
        int ordinal;
    };
    const Export exports[] = {
        {QZCOLOR_CREATE_NAME, QZCOLOR_CREATE_ORDINAL},
        {QZCOLOR_RELEASE_NAME, QZCOLOR_RELEASE_ORDINAL},
        {QZFILTER_CREATE_NAME, QZFILTER_CREATE_ORDINAL},
        {QZFILTER_RELEASE_NAME, QZFILTER_RELEASE_ORDINAL},
        {QZSCALEANDTRANSFORM_CREATE_NAME, QZSCALEANDTRANSFORM_CREATE_ORDINAL},
        {QZSCALEANDTRANSFORM_RELEASE_NAME, QZSCALEANDTRANSFORM_RELEASE_ORDINAL},
        {QZSCALE_CREATE_NAME, QZSCALE_CREATE_ORDINAL},
        {QZSCALE_RELEASE_NAME, QZSCALE_RELEASE_ORDINAL},
    };
    for (const Export& e : exports) {
        // Has to accompany the comparison below: if both lookups failed, the two null pointers
        // would compare equal and a missing export would pass.
        EXPECT_NE(library.ByName(e.name), nullptr) << e.name;
        EXPECT_EQ(library.ByOrdinal(e.ordinal), library.ByName(e.name)) << e.name;
    }
}

TEST_F(Exports, ScaleFactoryAnswersOnlyToItsCode)
{
    // Includes the version codes of the other interfaces, so a factory that accepted any known
    // code would be caught.
    const unsigned long otherCodes[] = {0, QZCOLOR_VERSION, QZFILTER_VERSION, NEMBRILL_VERSION,
                                        QZSCALEANDTRANSFORM_VERSION, NEMBRILL2_VERSION, 0x83007};
    for (unsigned long code : otherCodes)
        EXPECT_EQ(create(code), nullptr) << std::hex << code;
}

TEST_F(Exports, ReleaseWithAnotherCodeLeavesTheObjectUsable)
{
    IQZ_Scale* scale = static_cast<IQZ_Scale*>(create(QZSCALE_VERSION));
    ASSERT_NE(scale, nullptr);
    // The refused release must not destroy the object; the Scale calls and the final release below
    // rely on it still being alive.
    EXPECT_EQ(release(scale, QZCOLOR_VERSION), 0);

    BYTE src[4] = {1, 2, 3, 4};
    BYTE dst[4] = {9, 9, 9, 9};
    // A format without a same-format kernel: accepted, nothing written.
    EXPECT_EQ(scale->Scale(src, 2, 2, 0, dst, 2, 2, 0, PF_YV12, FILTER_AVERAGE), 1);
    EXPECT_EQ(dst[0], 9);
    // PF_NONE is refused with 0, while the YV12 call above is accepted with 1 though it writes
    // nothing. A caller cannot take 1 as proof of output.
    EXPECT_EQ(scale->Scale(src, 2, 2, 0, dst, 2, 2, 0, PF_NONE, FILTER_AVERAGE), 0);
    EXPECT_EQ(release(scale, QZSCALE_VERSION), 1);
}

TEST_F(Exports, ScalesAFrameAtAnyRatio)
{
    IQZ_Scale* scale = static_cast<IQZ_Scale*>(create(QZSCALE_VERSION));
    ASSERT_NE(scale, nullptr);
    // A source of one colour makes the expected result independent of how a filter picks or weighs
    // pixels. The bytes are stored blue, green, red.
    std::vector<BYTE> red;
    for (int i = 0; i < 3 * 3; ++i)
        red.insert(red.end(), {0, 0, 255});
    // 5 x 4 pixels of 3 bytes, 60 in all, with rows of 15 bytes packed without padding. The fill
    // value is neither 0 nor 255, so a pixel left out by the first filter fails the checks.
    std::vector<BYTE> dst(5 * 4 * 3, 0x11);
    for (ScaleFilter filter : {FILTER_DROP, FILTER_AVERAGE}) {
        // From 3 x 3 to 5 x 4, neither direction has a whole-number ratio, and the two ratios
        // differ.
        EXPECT_EQ(scale->Scale(red.data(), 3, 3, 0, dst.data(), 5, 4, 0, PF_RGB24, filter), 1);
        for (size_t i = 0; i < dst.size(); i += 3) {
            EXPECT_EQ(dst[i], 0) << i;
            EXPECT_EQ(dst[i + 2], 255) << i;
        }
    }
    EXPECT_EQ(release(scale, QZSCALE_VERSION), 1);
}

TEST_F(Exports, ReleaseOfNullSucceedsUnderItsCode)
{
    EXPECT_EQ(release(nullptr, QZSCALE_VERSION), 1);
    // The code is checked even for null: the scale release function answers 0 to the filter's
    // code.
    EXPECT_EQ(release(nullptr, QZFILTER_VERSION), 0);
}

TEST_F(Exports, CallsFromManyThreadsAreSerialised)
{
    // One thread's input and result. Each worker counts its own failures, so the threads share no
    // counter, and the test reads the counts only after waiting for them.
    struct Worker {
        PFN_QZ_CREATE create;
        PFN_QZ_RELEASE release;
        int failures;
        // Static, because CreateThread takes a plain function pointer; the worker itself arrives
        // through the parameter.
        static DWORD WINAPI Run(LPVOID parameter)
        {
            Worker* w = static_cast<Worker*>(parameter);
            for (int i = 0; i < 200; ++i) {
                void* object = w->create(QZSCALE_VERSION);
                // A failed create counts as one failure and skips the release, since the second
                // operand is then not evaluated.
                if (!object || w->release(object, QZSCALE_VERSION) != 1)
                    ++w->failures;
            }
            return 0;
        }
    };
    // The threads receive pointers into this array, so it must stay in place while they run.
    Worker workers[4];
    HANDLE threads[4];
    for (int i = 0; i < 4; ++i) {
        workers[i] = Worker{create, release, 0};
        threads[i] = CreateThread(nullptr, 0, &Worker::Run, &workers[i], 0, nullptr);
        ASSERT_NE(threads[i], nullptr);
    }
    // TRUE waits for all four threads, for at most 30 seconds; WAIT_OBJECT_0 means every one has
    // ended.
    EXPECT_EQ(WaitForMultipleObjects(4, threads, TRUE, 30000), WAIT_OBJECT_0);
    for (int i = 0; i < 4; ++i) {
        CloseHandle(threads[i]);
        EXPECT_EQ(workers[i].failures, 0);
    }
}

} // namespace
