// Every kernel a family registers is compared with its model by some case table, and the
// checks every case gets: sizes of 0 write nothing, floating point works after SIMD code.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/KernelHarness.h"

namespace {

struct CaseRef {
    const ModelCheckedKernels* table;
    size_t index;
};

bool FindCase(const KernelEntry& entry, CaseRef* found)
{
    for (const ModelCheckedKernels* table : ModelCheckedTables()) {
        const std::vector<ModelCheckedKernels::Kernel> kernels = table->Kernels();
        for (size_t i = 0; i < kernels.size(); ++i) {
            if (kernels[i].fn == entry.kernel) {
                *found = {table, i};
                return true;
            }
        }
    }
    return false;
}

TEST(KernelCoverage, EveryRegisteredKernelIsComparedWithItsModel)
{
    size_t count = 0;
    const KernelFamily* const* families = RegisteredKernelFamilies(&count);
    std::set<ScaleKernelFn> checked;
    for (size_t f = 0; f < count; ++f)
        for (const KernelTierList& tier : families[f]->tiers)
            for (size_t i = 0; i < tier.count; ++i) {
                const KernelEntry& entry = tier.entries[i];
                if (!checked.insert(entry.kernel).second)
                    continue;
                CaseRef found = {nullptr, 0};
                if (!FindCase(entry, &found)) {
                    ADD_FAILURE() << entry.name << " of " << families[f]->name
                                  << " is registered but no case table compares it with a model";
                    continue;
                }
                EXPECT_EQ(found.table->CheckBriefly(found.index), "") << entry.name;
            }
    EXPECT_GT(checked.size(), 0u);
}

TEST(KernelCoverage, EveryCaseIsARegisteredKernelUnderItsOwnName)
{
    for (const ModelCheckedKernels* table : ModelCheckedTables())
        for (const ModelCheckedKernels::Kernel& kernel : table->Kernels()) {
            const char* registered = KernelName(kernel.fn);
            EXPECT_STREQ(registered, kernel.name) << "in the case table " << table->Name();
        }
}

TEST(KernelCases, ZeroSizesWriteNothing)
{
    for (const ModelCheckedKernels* table : ModelCheckedTables())
        for (size_t i = 0; i < table->Kernels().size(); ++i)
            EXPECT_EQ(table->CheckWritesNothing(i), "");
}

// The MMX kernels, and the 16-byte ones that hand leftovers to them, leave the x87 unit
// usable. x86-64 compilers keep MMX intrinsics in XMM registers, so only the 32-bit build
// (run under wine) leaves MMX state behind for this test to catch.
TEST(KernelCases, FloatingPointWorksAfterEverySimdKernel)
{
    for (const ModelCheckedKernels* table : ModelCheckedTables()) {
        const std::vector<ModelCheckedKernels::Kernel> kernels = table->Kernels();
        for (size_t i = 0; i < kernels.size(); ++i) {
            if (!kernels[i].simd)
                continue;
            EXPECT_EQ(table->CheckBriefly(i), "");
            volatile long double x87 = 1.25L;
            volatile double sse = 1.25;
            EXPECT_EQ(x87 * 3 + 0.5L, 4.25L) << kernels[i].name;
            EXPECT_EQ(sse * 3 + 0.5, 4.25) << kernels[i].name;
        }
    }
}

} // namespace
