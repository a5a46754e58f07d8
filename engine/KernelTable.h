// The kernel signature, processor tiers and the per-family registration tables from which
// every CQZ_Scale fills its kernel table, with the macros that declare a family's kernels
// and register them (kernels/KernelShape.h has the helpers the kernels are written with).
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

// Declares or defines a kernel under its table name, with the ScaleKernelFn signature.
#define SCALE_KERNEL(name)                                                                                   \
    void name([[maybe_unused]] const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, \
              [[maybe_unused]] int width, int height, int dstPitch)

// The modes a tier has kernels for, as X(mode code, mode name, h, v, ...) entries with the
// block of h x v source pixels per destination pixel. The names follow the map:
// Family_ModeName then the filter and tier suffix.
#define KERNEL_MODES_1_TO_4_6_7(X, ...)                                                      \
    X(SCALE_HALF, Half, 2, 2, __VA_ARGS__)                                                   \
    X(SCALE_QUARTER, Quarter, 4, 4, __VA_ARGS__)                                             \
    X(SCALE_HALF_H, HalfH, 2, 1, __VA_ARGS__)                                                \
    X(SCALE_QUARTER_H_HALF_V, QuarterHHalfV, 4, 2, __VA_ARGS__)                              \
    X(SCALE_EIGHTH, Eighth, 8, 8, __VA_ARGS__)                                               \
    X(SCALE_EIGHTH_H_QUARTER_V, EighthHQuarterV, 8, 4, __VA_ARGS__)

#define KERNEL_MODES_1_TO_7(X, ...) \
    KERNEL_MODES_1_TO_4_6_7(X, __VA_ARGS__) X(SCALE_HALF_V, HalfV, 1, 2, __VA_ARGS__)

#define KERNEL_MODES_0_TO_7(X, ...) X(SCALE_1X1, 1x1, 1, 1, __VA_ARGS__) KERNEL_MODES_1_TO_7(X, __VA_ARGS__)

#define KERNEL_DECLARATION_(mode, modeName, h, v, family, suffix) SCALE_KERNEL(family##_##modeName##suffix);
#define KERNEL_MODE_CELL_(mode, modeName, h, v, filter, src, dst, family, suffix) \
    KERNEL_CELL(filter, src, dst, mode, family##_##modeName##suffix),

// Declares the kernels of a family for the modes of one tier:
// DECLARE_MODE_KERNELS(KERNEL_MODES_1_TO_7, Yuy2ToRgb32, _SSE2).
#define DECLARE_MODE_KERNELS(modes, family, suffix) modes(KERNEL_DECLARATION_, family, suffix)

// The registry cells of those kernels in one table row:
// MODE_CELLS(KERNEL_MODES_1_TO_7, FILTER_AVERAGE, PF_YUY2, PF_RGB32, Yuy2ToRgb32, _SSE2).
#define MODE_CELLS(modes, filter, src, dst, family, suffix) \
    modes(KERNEL_MODE_CELL_, filter, src, dst, family, suffix)

void NullKernel(const CQZ_Scale& engine, const BYTE* src, int srcPitch,
                BYTE* dst, int width, int height, int dstPitch);

// The registered families, in the order their tiers are applied.
const KernelFamily* const* RegisteredKernelFamilies(size_t* count);

// Fills the table as a processor with these tiers would get it.
void FillKernelTable(KernelTable& table, const bool (&tierEnabled)[CPU_TIER_COUNT]);

// The registered name of a kernel ("NullKernel" for the empty one); nullptr if unknown.
const char* KernelName(ScaleKernelFn kernel);

#endif
