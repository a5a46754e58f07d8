/*
 * Gathers the kernel families and fills an engine's table from them. Each family lists its entries
 * by processor tier, and FillKernelTable stores the enabled tiers in rising order over a table of
 * empty kernels. KernelName searches the same lists in reverse, from function to name.
 */
#include "engine/KernelTable.h"

// A namespace-scope const has internal linkage by default, so extern is needed to reach the
// definitions elsewhere.
extern const KernelFamily g_yuy2ToYuy2Kernels;
extern const KernelFamily g_yuy2ToRgb32Kernels;
extern const KernelFamily g_anyRatioKernels;
extern const KernelFamily g_rgb24ToRgb24Kernels;
extern const KernelFamily g_yv12ToRgbKernels;
extern const KernelFamily g_yv12ToYuy2Kernels;
extern const KernelFamily g_rgb24ToRgb32Kernels;
extern const KernelFamily g_rgb24ToRgb565Kernels;
extern const KernelFamily g_rgb24ToYuy2Kernels;
extern const KernelFamily g_rgb32SourceKernels;

namespace {

const KernelFamily* const kFamilies[] = {
    &g_yuy2ToYuy2Kernels,
    &g_yuy2ToRgb32Kernels,
    &g_anyRatioKernels,
    &g_rgb24ToRgb24Kernels,
    &g_yv12ToRgbKernels,
    &g_yv12ToYuy2Kernels,
    &g_rgb24ToRgb32Kernels,
    &g_rgb24ToRgb565Kernels,
    &g_rgb24ToYuy2Kernels,
    &g_rgb32SourceKernels,
};

const size_t kFamilyCount = sizeof(kFamilies) / sizeof(kFamilies[0]);

void StoreTier(KernelTable& table, const KernelTierList& tier)
{
    for (size_t i = 0; i < tier.count; ++i) {
        const KernelEntry& e = tier.entries[i];
        // A later store replaces an earlier one, so the order of calls decides which kernel a cell
        // keeps.
        table[e.filter][e.src][e.dst][e.mode] = e.kernel;
    }
}

} // namespace

void NullKernel(const CQZ_Scale&, const BYTE*, int, BYTE*, int, int, int)
{
}

const KernelFamily* const* RegisteredKernelFamilies(size_t* count)
{
    *count = kFamilyCount;
    return kFamilies;
}

void FillKernelTable(KernelTable& table, const bool (&tierEnabled)[CPU_TIER_COUNT])
{
    ScaleKernelFn* cells = &table[0][0][0][0];
    // Every cell gets a callable function first, so running an unregistered combination does
    // nothing instead of calling a null pointer.
    for (int i = 0; i < KERNEL_CELL_COUNT; ++i)
        cells[i] = &NullKernel;
    // Tiers form the outer loop so that a higher tier of any family overrides lower ones; where it
    // has no entry, the lower kernel stays.
    for (int tier = 0; tier < CPU_TIER_COUNT; ++tier) {
        if (!tierEnabled[tier])
            continue;
        for (size_t f = 0; f < kFamilyCount; ++f)
            StoreTier(table, kFamilies[f]->tiers[tier]);
    }
}

const char* KernelName(ScaleKernelFn kernel)
{
    if (kernel == &NullKernel)
        return "NullKernel";
    for (size_t f = 0; f < kFamilyCount; ++f) {
        for (const KernelTierList& tier : kFamilies[f]->tiers) {
            for (size_t i = 0; i < tier.count; ++i) {
                // A kernel registered in several cells reports the name of the first entry found.
                if (tier.entries[i].kernel == kernel)
                    return tier.entries[i].name;
            }
        }
    }
    return nullptr;
}
