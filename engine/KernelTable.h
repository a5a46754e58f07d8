// The kernel signature, processor tiers and the per-family registration tables
// from which every CQZ_Scale fills its kernel table.
#ifndef NEMBRILL_ENGINE_KERNELTABLE_H
#define NEMBRILL_ENGINE_KERNELTABLE_H

#include <cstddef>

#include "nembrill/Types.h"

class CQZ_Scale;

enum {
    FILTER_COUNT = 2,
    FORMAT_COUNT = 9,
    MODE_COUNT = 9,
    KERNEL_CELL_COUNT = FILTER_COUNT * FORMAT_COUNT * FORMAT_COUNT * MODE_COUNT,
};

// Every kernel: invoked on the engine whose table holds it. width and |height| are the
// destination size; a negative height flips; a pitch of 0 or less means packed rows.
typedef void (*ScaleKernelFn)(const CQZ_Scale& engine, const BYTE* src, int srcPitch,
                              BYTE* dst, int width, int height, int dstPitch);

typedef ScaleKernelFn KernelTable[FILTER_COUNT][FORMAT_COUNT][FORMAT_COUNT][MODE_COUNT];

enum CpuTier {
    CPU_TIER_SCALAR,
    CPU_TIER_MMX,
    CPU_TIER_SSE2,
    CPU_TIER_SSE3,
    CPU_TIER_SSSE3,
    CPU_TIER_COUNT,
};

struct KernelEntry {
    ScaleFilter filter;
    PixelFormat src;
    PixelFormat dst;
    ScaleMode mode;
    ScaleKernelFn kernel;
    const char* name;
};

struct KernelTierList {
    const KernelEntry* entries;
    size_t count;
};

// One family of kernels (one source and destination pair): the cells each tier fills.
struct KernelFamily {
    const char* name;
    KernelTierList tiers[CPU_TIER_COUNT];
};

#define KERNEL_CELL(filter, src, dst, mode, fn) { filter, src, dst, mode, &fn, #fn }
#define KERNEL_TIER(entries) { entries, sizeof(entries) / sizeof((entries)[0]) }
#define NO_KERNEL_TIER { nullptr, 0 }

void NullKernel(const CQZ_Scale& engine, const BYTE* src, int srcPitch,
                BYTE* dst, int width, int height, int dstPitch);

// The registered families, in the order their tiers are applied.
const KernelFamily* const* RegisteredKernelFamilies(size_t* count);

// Fills the table as a processor with these tiers would get it.
void FillKernelTable(KernelTable& table, const bool (&tierEnabled)[CPU_TIER_COUNT]);

// The registered name of a kernel ("NullKernel" for the empty one); nullptr if unknown.
const char* KernelName(ScaleKernelFn kernel);

#endif
