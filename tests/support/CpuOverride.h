// Engines built as on a processor with a chosen set of feature bits.
#ifndef NEMBRILL_TESTS_CPUOVERRIDE_H
#define NEMBRILL_TESTS_CPUOVERRIDE_H

#include <memory>

#include "engine/CQZ_Scale.h"
#include "engine/CpuFeatures.h"

class ScopedCpuidOverride {
public:
    explicit ScopedCpuidOverride(const CpuidLeaf1& leaf) { SetCpuidLeaf1Override(&leaf); }
    ~ScopedCpuidOverride() { SetCpuidLeaf1Override(nullptr); }
    ScopedCpuidOverride(const ScopedCpuidOverride&) = delete;
    ScopedCpuidOverride& operator=(const ScopedCpuidOverride&) = delete;
};

struct TierProcessor {
    const char* name;
    CpuTier tier;
    CpuidLeaf1 leaf;
};

// A processor for each tier, each with every lower tier's bits as well.
extern const TierProcessor kTierProcessors[CPU_TIER_COUNT];

std::unique_ptr<CQZ_Scale> MakeEngine(const CpuidLeaf1& leaf);
std::unique_ptr<CQZ_Scale> MakeEngineForTier(CpuTier tier);

#endif
