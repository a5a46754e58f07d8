// Walks every registered kernel entry, for benchmarks that register themselves per kernel.
#ifndef NEMBRILL_BENCH_REGISTEREDKERNELS_H
#define NEMBRILL_BENCH_REGISTEREDKERNELS_H

#include "engine/KernelTable.h"

template <typename Visit>
void ForEachRegisteredKernel(Visit visit)
{
    size_t familyCount = 0;
    const KernelFamily* const* families = RegisteredKernelFamilies(&familyCount);
    for (size_t f = 0; f < familyCount; ++f) {
        for (const KernelTierList& tier : families[f]->tiers) {
            for (size_t i = 0; i < tier.count; ++i)
                visit(tier.entries[i]);
        }
    }
}

#endif
