/*
 * Builds engines while a chosen set of feature bits overrides CPUID leaf 1, and clears the
 * override once the constructor has finished.
 */
#include "support/CpuOverride.h"

namespace {
const uint32_t kMmxEdx = CPUID_EDX_MMX | CPUID_EDX_SSE;
const uint32_t kSse2Edx = kMmxEdx | CPUID_EDX_SSE2;
} // namespace

const TierProcessor kTierProcessors[CPU_TIER_COUNT] = {
    {"Scalar", CPU_TIER_SCALAR, {0, 0}},
    {"MMX", CPU_TIER_MMX, {kMmxEdx, 0}},
    {"SSE2", CPU_TIER_SSE2, {kSse2Edx, 0}},
    {"SSE3", CPU_TIER_SSE3, {kSse2Edx, CPUID_ECX_SSE3}},
    {"SSSE3", CPU_TIER_SSSE3, {kSse2Edx, CPUID_ECX_SSE3 | CPUID_ECX_SSSE3}},
};

std::unique_ptr<CQZ_Scale> MakeEngine(const CpuidLeaf1& leaf)
{
    // The returned engine is constructed before this local is destroyed, so its constructor runs
    // wholly under the override.
    ScopedCpuidOverride override(leaf);
    return std::unique_ptr<CQZ_Scale>(new CQZ_Scale);
}

std::unique_ptr<CQZ_Scale> MakeEngineForTier(CpuTier tier)
{
    // The tier is the index, so the table's rows must stay in tier order.
    return MakeEngine(kTierProcessors[tier].leaf);
}
