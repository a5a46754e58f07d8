/*
 * Classifies the processor from CPUID and stores the index of the implementation set that the
 * dispatcher will use. ImgInitDispatch drives it: the probe turns feature bits into a processor
 * code, the code maps to a variant, and the variant is checked against the features again before
 * it is stored. CPUID reads after the presence test go through one function, so an installed
 * override replaces the processor's answers for the whole chain. An override therefore affects
 * dispatch only if it is set before ImgInitDispatch runs.
 */
#include <cstdint>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include "primitives/ImgImplementations.h"

// Starts as generic, so entries called before ImgInitDispatch run the generic code.
std::atomic<int32_t> g_imgVariant(IMG_VARIANT_GENERIC);

namespace {

const uint32_t kFlagsIdBit = 0x200000;
const uint32_t kGenuineIntel[3] = {0x756E6547, 0x49656E69, 0x6C65746E}; // EBX, EDX, ECX
const uint32_t kExtendedFeaturesLeaf = 0x80000001;

bool g_hasOverride = false;
ImgCpuidOverride g_override;

struct CpuidRegisters {
    uint32_t eax, ebx, ecx, edx;
};

// CPUID exists if software can flip the ID bit in the flags register. The original flags are
// written back afterwards; on other architectures both values are zero and the result is false.
bool FlagsIdBitToggles()
{
#if defined(__x86_64__)
    const unsigned long long before = __builtin_ia32_readeflags_u64();
    __builtin_ia32_writeeflags_u64(before ^ kFlagsIdBit);
    const unsigned long long after = __builtin_ia32_readeflags_u64();
    __builtin_ia32_writeeflags_u64(before);
#elif defined(__i386__)
    const unsigned int before = __builtin_ia32_readeflags_u32();
    __builtin_ia32_writeeflags_u32(before ^ kFlagsIdBit);
    const unsigned int after = __builtin_ia32_readeflags_u32();
    __builtin_ia32_writeeflags_u32(before);
#else
    const unsigned int before = 0, after = 0;
#endif
    return ((before ^ after) & kFlagsIdBit) != 0;
}

CpuidRegisters ProcessorCpuid(uint32_t leaf)
{
    CpuidRegisters r = {0, 0, 0, 0};
#if defined(__i386__) || defined(__x86_64__)
    __cpuid(leaf, r.eax, r.ebx, r.ecx, r.edx);
#else
    (void)leaf;
#endif
    return r;
}

// Leaves and registers the override does not describe read as zero, including EAX of leaf 0.
CpuidRegisters OverriddenCpuid(uint32_t leaf)
{
    CpuidRegisters r = {0, 0, 0, 0};
    if (leaf == 0) {
        r.ebx = g_override.vendor[0];
        r.edx = g_override.vendor[1];
        r.ecx = g_override.vendor[2];
    } else if (leaf == 1) {
        r.eax = g_override.leaf1[0];
        r.ebx = g_override.leaf1[1];
        r.ecx = g_override.leaf1[2];
        r.edx = g_override.leaf1[3];
    } else if (leaf == 0x80000000) {
        r.eax = g_override.maxExtendedLeaf;
    } else if (leaf == kExtendedFeaturesLeaf) {
        r.edx = g_override.extendedEdx;
    }
    return r;
}

CpuidRegisters Cpuid(uint32_t leaf)
{
    return g_hasOverride ? OverriddenCpuid(leaf) : ProcessorCpuid(leaf);
}

int32_t Bit(uint32_t word, int bit)
{
    return static_cast<int32_t>((word >> bit) & 1);
}

// The first present feature of the newest ones decides for unlisted processors.
ImgCpuCode CodeByFeatures(const CPU_FEATURES& f)
{
    // Tested from newest to oldest, because a processor with SSSE3 normally reports the older sets
    // too and would otherwise stop at SSE.
    if (f.bSSSE3)
        return IMG_CPU_SSSE3;
    if (f.bSSE3)
        return IMG_CPU_SSE3;
    if (f.bSSE2)
        return IMG_CPU_SSE2;
    if (f.bSSE)
        return IMG_CPU_SSE;
    return IMG_CPU_NONE;
}

ImgCpuCode IntelFamily6Code(const CPU_FEATURES& f)
{
    if (f.bSSE2)
        return f.bSSE3 ? IMG_CPU_F6_SSE3 : IMG_CPU_F6_SSE2;
    if (f.bSSE)
        return IMG_CPU_F6_SSE;
    return f.bMMX ? IMG_CPU_F6_MMX : IMG_CPU_F6;
}

// Without SSE2 the result is IMG_CPU_F15_OLD, which maps to the SSE variant although SSE was not
// tested here; RunsVariant covers that case.
ImgCpuCode IntelFamily15Code(const CPU_FEATURES& f)
{
    if (!f.bSSE2)
        return IMG_CPU_F15_OLD;
    if (f.bSSE3) {
        if (f.bEM64T)
            return f.bSSSE3 ? IMG_CPU_SSSE3 : IMG_CPU_F15_64;
        return IMG_CPU_F15_SSE3;
    }
    return f.bHT ? IMG_CPU_F15_HT : IMG_CPU_F15_SSE2;
}

ImgCpuCode IntelCode(const CPU_FEATURES& f)
{
    switch (f.nFamily) {
    case 7:
        return IMG_CPU_F7;
    case 15:
        return IntelFamily15Code(f);
    case 5:
        return f.bMMX ? IMG_CPU_F5_MMX : IMG_CPU_F5;
    case 6:
        return IntelFamily6Code(f);
    default:
        return CodeByFeatures(f);
    }
}

// Whether the processor runs the instructions of a variant.
bool RunsVariant(const CPU_FEATURES& f, ImgVariant variant)
{
    switch (variant) {
    case IMG_VARIANT_SSE:
        return f.bMMX && f.bSSE;
    case IMG_VARIANT_SSE2:
    case IMG_VARIANT_SSE3:
        return f.bMMX && f.bSSE && f.bSSE2;
    default:
        return true;
    }
}

} // namespace

void SetImgCpuidOverride(const ImgCpuidOverride* registers)
{
    g_hasOverride = registers != nullptr;
    // The registers are copied, so the caller's structure may go away after the call. Null leaves
    // the old copy in place but unused.
    if (registers)
        g_override = *registers;
}

int HasCpuid()
{
    if (g_hasOverride)
        return g_override.hasCpuid;
    return FlagsIdBitToggles();
}

int IsGenuineIntel()
{
    const CpuidRegisters r = Cpuid(0);
    return r.ebx == kGenuineIntel[0] && r.edx == kGenuineIntel[1] && r.ecx == kGenuineIntel[2];
}

void ReadCpuFeatures(CPU_FEATURES* record)
{
    const CpuidRegisters leaf1 = Cpuid(1);
    // Bits 8 to 11 of EAX, the base family without the extended field: 0x6F6 >> 8 is 6, so the
    // family is 6.
    record->nFamily = static_cast<int32_t>((leaf1.eax >> 8) & 0xF);
    record->bMMX = Bit(leaf1.edx, 23);
    record->bSSE = Bit(leaf1.edx, 25);
    record->bSSE2 = Bit(leaf1.edx, 26);
    // The flag alone is not enough; the logical processor count in EBX bits 16 to 23 must also
    // exceed 1.
    record->bHT = Bit(leaf1.edx, 28) && ((leaf1.ebx >> 16) & 0xFF) > 1;
    record->bSSE3 = Bit(leaf1.ecx, 0);
    record->bSSSE3 = Bit(leaf1.ecx, 9);
    // The highest extended leaf is asked for first, since a leaf above it does not return
    // meaningful feature bits.
    const uint32_t maxExtendedLeaf = Cpuid(0x80000000).eax;
    record->bEM64T = maxExtendedLeaf >= kExtendedFeaturesLeaf ? Bit(Cpuid(kExtendedFeaturesLeaf).edx, 29) : 0;
}

ImgCpuCode ImgProbeCpu()
{
    if (!HasCpuid())
        return IMG_CPU_NONE;
    CPU_FEATURES features;
    ReadCpuFeatures(&features);
    return IsGenuineIntel() ? IntelCode(features) : CodeByFeatures(features);
}

ImgVariant ImgVariantForCpuCode(ImgCpuCode code)
{
    switch (code) {
    case IMG_CPU_F6_SSE:
    case IMG_CPU_F7:
    case IMG_CPU_F15_OLD:
    case IMG_CPU_SSE:
        return IMG_VARIANT_SSE;
    case IMG_CPU_F15_SSE2:
    case IMG_CPU_F15_HT:
    case IMG_CPU_F6_SSE2:
    case IMG_CPU_SSE2:
        return IMG_VARIANT_SSE2;
    case IMG_CPU_F15_SSE3:
    case IMG_CPU_F6_SSE3:
    case IMG_CPU_F15_64:
    case IMG_CPU_SSSE3:
    case IMG_CPU_SSE3:
        return IMG_VARIANT_SSE3;
    // Codes without SSE, such as IMG_CPU_F6_MMX and IMG_CPU_NONE, end here.
    default:
        return IMG_VARIANT_GENERIC;
    }
}

// Some classes (family 7, an old family 15, another vendor with SSE) do not prove MMX
// and SSE: a processor that lacks an instruction of its class's variant gets the
// generic one.
ImgStatus ImgInitDispatch()
{
    const ImgCpuCode code = ImgProbeCpu();
    ImgVariant variant = ImgVariantForCpuCode(code);
    // A missing CPUID gives IMG_CPU_NONE and so the generic variant, which keeps ReadCpuFeatures
    // from executing the instruction on such a processor.
    if (variant != IMG_VARIANT_GENERIC) {
        CPU_FEATURES features;
        ReadCpuFeatures(&features);
        if (!RunsVariant(features, variant))
            variant = IMG_VARIANT_GENERIC;
    }
    // Relaxed order is enough because the value is only an index into a constant table and
    // publishes no other data.
    g_imgVariant.store(variant, std::memory_order_relaxed);
    // The warning does not undo the selection: another vendor's processor with SSE2 still runs the
    // SSE2 variant.
    return HasCpuid() && IsGenuineIntel() ? IMG_OK : IMG_WARN_CPU;
}
