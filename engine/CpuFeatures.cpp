/*
 * Reads the processor's feature bits and turns them into the kernel tiers that may run. An
 * override held in globals replaces the reading for every later query until it is cleared with
 * NULL.
 */
#include "engine/CpuFeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

bool g_hasOverride = false;
CpuidLeaf1 g_override = {0, 0};

CpuidLeaf1 ReadProcessorLeaf1()
{
    // The zeros remain when leaf 1 is unavailable or the build is not for x86, which leaves only
    // the scalar tier enabled.
    CpuidLeaf1 leaf = {0, 0};
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax, ebx, ecx, edx;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        leaf.edx = edx;
        leaf.ecx = ecx;
    }
#endif
    return leaf;
}

} // namespace

CpuidLeaf1 QueryCpuidLeaf1()
{
    return g_hasOverride ? g_override : ReadProcessorLeaf1();
}

void CpuTiersFromLeaf1(const CpuidLeaf1& leaf, bool (&tierEnabled)[CPU_TIER_COUNT])
{
    const uint32_t mmxWithSseInteger = CPUID_EDX_MMX | CPUID_EDX_SSE;
    tierEnabled[CPU_TIER_SCALAR] = true;
    // Comparing with the whole mask demands both bits; a nonzero test would accept either one.
    tierEnabled[CPU_TIER_MMX] = (leaf.edx & mmxWithSseInteger) == mmxWithSseInteger;
    tierEnabled[CPU_TIER_SSE2] = (leaf.edx & CPUID_EDX_SSE2) != 0;
    tierEnabled[CPU_TIER_SSE3] = (leaf.ecx & CPUID_ECX_SSE3) != 0;
    tierEnabled[CPU_TIER_SSSE3] = (leaf.ecx & CPUID_ECX_SSSE3) != 0;
}

void SetCpuidLeaf1Override(const CpuidLeaf1* leaf)
{
    g_hasOverride = leaf != nullptr;
    if (leaf)
        g_override = *leaf;
}
