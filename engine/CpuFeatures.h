// Processor identification leaf 1, read once per engine object.
#ifndef NEMBRILL_ENGINE_CPUFEATURES_H
#define NEMBRILL_ENGINE_CPUFEATURES_H

#include <cstdint>

#include "engine/KernelTable.h"

struct CpuidLeaf1 {
    uint32_t edx;
    uint32_t ecx;
};

enum : uint32_t {
    CPUID_EDX_MMX = 1u << 23,
    CPUID_EDX_SSE = 1u << 25,
    CPUID_EDX_SSE2 = 1u << 26,
    CPUID_ECX_SSE3 = 1u << 0,
    CPUID_ECX_SSSE3 = 1u << 9,
};

CpuidLeaf1 QueryCpuidLeaf1();

// The tiers whose kernels this processor runs. The MMX tier also uses the SSE integer
// instructions (pavgb, movntq, prefetch), so it needs the SSE bit beside the MMX bit.
void CpuTiersFromLeaf1(const CpuidLeaf1& leaf, bool (&tierEnabled)[CPU_TIER_COUNT]);

// Test seam: while an override is set, QueryCpuidLeaf1 reports it instead of the processor.
void SetCpuidLeaf1Override(const CpuidLeaf1* leaf);

#endif
