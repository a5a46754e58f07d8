// The processor probe's classes and variants, fed with chosen cpuid registers, and the
// dispatch table's implementations.
#include <gtest/gtest.h>

#include "primitives/ImgImplementations.h"
#include "support/ImgSupport.h"

namespace {

// Feeds chosen cpuid registers to the processor probe and checks the code, status and variant it
// settles on. Registers turns a Processor row into an override, which must stay in scope while
// ImgProbeCpu, ImgInitDispatch or ReadCpuFeatures runs. ImgInitDispatch leaves its choice in the
// shared g_imgVariant, and that number then picks the column read from g_imgDispatchTable. The two
// ImgProbe tests run over the same kProbeCases; ProcessorTier and BestFor work out the expected
// function from the register bits, without asking the probe.
const uint32_t kMmx = 1u << 23;
const uint32_t kSse = 1u << 25;
const uint32_t kSse2 = 1u << 26;
const uint32_t kHtt = 1u << 28;
const uint32_t kSse3 = 1u << 0;
const uint32_t kSsse3 = 1u << 9;
const uint32_t kEm64t = 1u << 29;
// The logical processor count sits in bits 16 to 23 of ebx. The HTT bit alone is not enough: a
// case with that bit and a count of 1 still expects IMG_CPU_F15_SSE2.
const uint32_t kTwoLogicalProcessors = 2u << 16;

const uint32_t kIntel[3] = {0x756E6547, 0x49656E69, 0x6C65746E};
const uint32_t kOtherVendor[3] = {0x68747541, 0x69746E65, 0x444D4163};

// The cases fill this by position, so the order of the fields matters: edx comes before ecx, and
// ebx after both.
struct Processor {
    bool hasCpuid;
    bool intel;
    int family;
    uint32_t edx;
    uint32_t ecx;
    uint32_t ebx;
    bool em64t;
};

ImgCpuidOverride Registers(const Processor& p)
{
    ImgCpuidOverride r = {};
    r.hasCpuid = p.hasCpuid;
    for (int i = 0; i < 3; ++i)
        r.vendor[i] = p.intel ? kIntel[i] : kOtherVendor[i];
    // Model and stepping bits around the family field must not leak into it.
    r.leaf1[0] = (static_cast<uint32_t>(p.family) << 8) | 0xF0FF;
    // leaf1 is ordered eax, ebx, ecx, edx. With the bits set around it, family 6 makes an eax of
    // 0xF6FF and family 15 one of 0xFFFF.
    r.leaf1[1] = p.ebx;
    r.leaf1[2] = p.ecx;
    r.leaf1[3] = p.edx;
    // High enough for leaf 0x80000001 to exist, so that the EM64T bit placed in extendedEdx is
    // read.
    r.maxExtendedLeaf = 0x80000008;
    r.extendedEdx = p.em64t ? kEm64t : 0;
    return r;
}

struct ProbeCase {
    const char* name;
    Processor processor;
    ImgCpuCode code;
    int variant;
    ImgStatus status;
};

const uint32_t kP6 = kMmx | kSse;
const uint32_t kP4 = kMmx | kSse | kSse2;

// The code and the variant are expected separately because the code does not settle the variant:
// IMG_CPU_F7 maps to SSE, yet IntelF7WithoutMmx must end at variant 0, as must SSE without MMX. A
// processor of another vendor gets a usable variant together with IMG_WARN_CPU, while an unlisted
// Intel family gets IMG_OK. NoCpuid carries SSE2 and SSE3 bits to show that they are ignored when
// there is no cpuid.
const ProbeCase kProbeCases[] = {
    {"NoCpuid", {false, true, 6, kP4, kSse3, 0, false}, IMG_CPU_NONE, 0, IMG_WARN_CPU},
    {"IntelF5", {true, true, 5, 0, 0, 0, false}, IMG_CPU_F5, 0, IMG_OK},
    {"IntelF5Mmx", {true, true, 5, kMmx, 0, 0, false}, IMG_CPU_F5_MMX, 0, IMG_OK},
    {"IntelF6", {true, true, 6, 0, 0, 0, false}, IMG_CPU_F6, 0, IMG_OK},
    {"IntelF6MmxOnly", {true, true, 6, kMmx, 0, 0, false}, IMG_CPU_F6_MMX, 0, IMG_OK},
    {"IntelF6Sse", {true, true, 6, kP6, 0, 0, false}, IMG_CPU_F6_SSE, 1, IMG_OK},
    {"IntelF6SseWithoutMmx", {true, true, 6, kSse, 0, 0, false}, IMG_CPU_F6_SSE, 0, IMG_OK},
    {"IntelF15Sse2", {true, true, 15, kP4, 0, 0, false}, IMG_CPU_F15_SSE2, 2, IMG_OK},
    {"IntelF15HyperThreading", {true, true, 15, kP4 | kHtt, 0, kTwoLogicalProcessors, false}, IMG_CPU_F15_HT, 2,
     IMG_OK},
    {"IntelF15HttBitOneLogical", {true, true, 15, kP4 | kHtt, 0, 1u << 16, false}, IMG_CPU_F15_SSE2, 2, IMG_OK},
    {"IntelF15Sse3", {true, true, 15, kP4, kSse3, 0, false}, IMG_CPU_F15_SSE3, 3, IMG_OK},
    {"IntelF6Sse2", {true, true, 6, kP4, 0, 0, false}, IMG_CPU_F6_SSE2, 2, IMG_OK},
    {"IntelF6Sse3", {true, true, 6, kP4, kSse3, 0, false}, IMG_CPU_F6_SSE3, 3, IMG_OK},
    {"IntelF7", {true, true, 7, kP6, 0, 0, false}, IMG_CPU_F7, 1, IMG_OK},
    {"IntelF7WithoutMmx", {true, true, 7, 0, 0, 0, false}, IMG_CPU_F7, 0, IMG_OK},
    {"IntelF15Old", {true, true, 15, kP6, 0, 0, false}, IMG_CPU_F15_OLD, 1, IMG_OK},
    {"IntelF15OldWithoutSse", {true, true, 15, kMmx, 0, 0, false}, IMG_CPU_F15_OLD, 0, IMG_OK},
    {"IntelF15Em64t", {true, true, 15, kP4, kSse3, 0, true}, IMG_CPU_F15_64, 3, IMG_OK},
    {"IntelF15Ssse3", {true, true, 15, kP4, kSse3 | kSsse3, 0, true}, IMG_CPU_SSSE3, 3, IMG_OK},
    {"IntelUnlistedFamilySse2", {true, true, 4, kP4, 0, 0, false}, IMG_CPU_SSE2, 2, IMG_OK},
    {"IntelUnlistedFamilyNone", {true, true, 4, kMmx, 0, 0, false}, IMG_CPU_NONE, 0, IMG_OK},
    {"OtherSse", {true, false, 6, kP6, 0, 0, false}, IMG_CPU_SSE, 1, IMG_WARN_CPU},
    {"OtherSseWithoutMmx", {true, false, 6, kSse, 0, 0, false}, IMG_CPU_SSE, 0, IMG_WARN_CPU},
    {"OtherSse2", {true, false, 15, kP4, 0, 0, false}, IMG_CPU_SSE2, 2, IMG_WARN_CPU},
    {"OtherSse3", {true, false, 15, kP4, kSse3, 0, true}, IMG_CPU_SSE3, 3, IMG_WARN_CPU},
    {"OtherSsse3", {true, false, 6, kP4, kSse3 | kSsse3, 0, false}, IMG_CPU_SSSE3, 3, IMG_WARN_CPU},
    {"OtherNone", {true, false, 5, kMmx, 0, 0, false}, IMG_CPU_NONE, 0, IMG_WARN_CPU},
};

class ImgProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ImgProbe, ClassVariantAndStatus)
{
    const ProbeCase& c = GetParam();
    // Declared before the cpuid override, so it is destroyed after it. ImgInitDispatch changes
    // g_imgVariant, which outlives the test.
    ScopedImgVariant keep(IMG_VARIANT_GENERIC);
    ScopedImgCpuid cpu(Registers(c.processor));
    EXPECT_EQ(ImgProbeCpu(), c.code);
    EXPECT_EQ(ImgInitDispatch(), c.status);
    EXPECT_EQ(g_imgVariant.load(), c.variant);
}

// This also instantiates the ImgProbe test written further down. The case names become test names,
// so they must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(CodeTable, ImgProbe, ::testing::ValuesIn(kProbeCases),
                         [](const ::testing::TestParamInfo<ProbeCase>& info) { return info.param.name; });

TEST(ImgProbeVariantTable, EveryCodeMapsAsListed)
{
    // The mapping by code alone, with no registers involved. The last row passes a bare 11 to
    // check that it falls back to the generic variant.
    const struct {
        ImgCpuCode code;
        ImgVariant variant;
    } rows[] = {
        {IMG_CPU_NONE, IMG_VARIANT_GENERIC},   {IMG_CPU_F5, IMG_VARIANT_GENERIC},
        {IMG_CPU_F5_MMX, IMG_VARIANT_GENERIC}, {IMG_CPU_F6, IMG_VARIANT_GENERIC},
        {IMG_CPU_F6_MMX, IMG_VARIANT_GENERIC}, {IMG_CPU_F6_SSE, IMG_VARIANT_SSE},
        {IMG_CPU_F15_SSE2, IMG_VARIANT_SSE2},  {IMG_CPU_F15_HT, IMG_VARIANT_SSE2},
        {IMG_CPU_F15_SSE3, IMG_VARIANT_SSE3},  {IMG_CPU_F6_SSE2, IMG_VARIANT_SSE2},
        {IMG_CPU_F6_SSE3, IMG_VARIANT_SSE3},   {IMG_CPU_F7, IMG_VARIANT_SSE},
        {IMG_CPU_F15_OLD, IMG_VARIANT_SSE},    {IMG_CPU_F15_64, IMG_VARIANT_SSE3},
        {IMG_CPU_SSSE3, IMG_VARIANT_SSE3},     {IMG_CPU_SSE, IMG_VARIANT_SSE},
        {IMG_CPU_SSE2, IMG_VARIANT_SSE2},      {IMG_CPU_SSE3, IMG_VARIANT_SSE3},
        {static_cast<ImgCpuCode>(11), IMG_VARIANT_GENERIC},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ImgVariantForCpuCode(row.code), row.variant) << "code " << row.code;
}

TEST(ImgReadCpuFeatures, FieldsFromTheRegisters)
{
    Processor p = {true, true, 15, kP4 | kHtt, kSse3 | kSsse3, kTwoLogicalProcessors, true};
    ImgCpuidOverride registers = Registers(p);
    CPU_FEATURES f;
    {
        // The inner scope ends this override before the second one is set up from the changed
        // registers.
        ScopedImgCpuid cpu(registers);
        ReadCpuFeatures(&f);
    }
    EXPECT_EQ(f.nFamily, 15);
    EXPECT_EQ(f.bMMX, 1);
    EXPECT_EQ(f.bSSE, 1);
    EXPECT_EQ(f.bSSE2, 1);
    EXPECT_EQ(f.bHT, 1);
    EXPECT_EQ(f.bSSE3, 1);
    EXPECT_EQ(f.bEM64T, 1);
    EXPECT_EQ(f.bSSSE3, 1);

    // Without extended leaf 0x80000001 its EM64T bit is not read.
    registers.maxExtendedLeaf = 0x80000000;
    ScopedImgCpuid cpu(registers);
    // f still holds bEM64T = 1 from the first read, so the 0 expected below shows that the field
    // is cleared and not just left alone.
    ReadCpuFeatures(&f);
    EXPECT_EQ(f.bEM64T, 0);
}

TEST(ImgProbeNative, CpuidExistsAndTheProcessorGetsARunnableVariant)
{
    ScopedImgVariant keep(IMG_VARIANT_GENERIC);
    EXPECT_NE(HasCpuid(), 0);
    // The returned status is not checked, because it depends on the vendor of the machine running
    // the test.
    ImgInitDispatch();
    CPU_FEATURES f;
    ReadCpuFeatures(&f);
    if (g_imgVariant.load() >= IMG_VARIANT_SSE2) {
        EXPECT_TRUE(f.bMMX && f.bSSE && f.bSSE2);
    }
}

// The instruction sets a processor offers, as the tiers implementations are made for:
// 3 SSE3 with SSE2, 2 SSE2, 1 MMX with SSE, 0 none (or no cpuid to tell).
int ProcessorTier(const Processor& p)
{
    // SSE without MMX counts as nothing, just like MMX without SSE. Family and vendor play no
    // part, and for each row of kProbeCases the result equals the variant listed there.
    if (!p.hasCpuid || !(p.edx & kMmx) || !(p.edx & kSse))
        return 0;
    if (!(p.edx & kSse2))
        return 1;
    return (p.ecx & kSse3) ? 3 : 2;
}

// One implementation of an entry and the tier it is made for. The SSE3-tier ones use no
// instruction beyond SSE2.
template <typename Fn>
struct Implementation {
    Fn fn;
    int tier;
};

// The implementation made for the highest tier the processor reaches.
template <typename Fn, size_t N>
Fn BestFor(int processorTier, const Implementation<Fn> (&offered)[N])
{
    // The search starts from the first element whatever its tier, so each table must begin with
    // its tier 0 function. Gaps fall to the nearest lower tier: for processor tier 1, kBorder with
    // tiers 0, 2 and 3 gives the generic function, and for tier 3 kBufferSize gives the SSE2 one.
    const Implementation<Fn>* best = &offered[0];
    for (const Implementation<Fn>& i : offered) {
        if (i.tier <= processorTier && i.tier > best->tier)
            best = &i;
    }
    return best->fn;
}

const Implementation<ImgFreeFn> kFree[] = {{ImgFree_Generic, 0}};
const Implementation<ImgMedianFilterFn> kMedian[] = {{ImgMedianFilter8u_Generic, 0}, {ImgMedianFilter8u_SSE, 1},
                                                     {ImgMedianFilter8u_SSE2, 2}, {ImgMedianFilter8u_SSE3, 3}};
const Implementation<ImgCopyExtendBorderFn> kBorder[] = {
    {ImgCopyExtendBorder8u_Generic, 0}, {ImgCopyExtendBorder8u_SSE2, 2}, {ImgCopyExtendBorder8u_SSE3, 3}};
const Implementation<ImgWienerFilterFn> kWiener[] = {{ImgWienerFilter8u_Generic, 0}, {ImgWienerFilter8u_SSE, 1},
                                                     {ImgWienerFilter8u_SSE2, 2}, {ImgWienerFilter8u_SSE3, 3}};
const Implementation<ImgWienerBufferSizeFn> kBufferSize[] = {{ImgWienerBufferSize_Generic, 0},
                                                             {ImgWienerBufferSize_SSE2, 2}};
const Implementation<ImgPlaneAllocFn> kPlaneAlloc[] = {{ImgPlaneAlloc8u_Generic, 0}, {ImgPlaneAlloc8u_SSE3, 3}};
const Implementation<ImgMergeFn> kMerge[] = {{ImgPlanar422ToYUY2_Generic, 0}, {ImgPlanar422ToYUY2_SSE, 1},
                                             {ImgPlanar422ToYUY2_SSE2, 2}, {ImgPlanar422ToYUY2_SSE3, 3}};
const Implementation<ImgSplitFn> kSplit[] = {
    {ImgYUY2ToPlanar422_Generic, 0}, {ImgYUY2ToPlanar422_SSE2, 2}, {ImgYUY2ToPlanar422_SSE3, 3}};

// After the probe, every public entry runs the implementation made for the best tier the
// processor's instructions allow, never one above it.
TEST_P(ImgProbe, EntriesRunTheBestImplementationTheProcessorAllows)
{
    const ProbeCase& c = GetParam();
    ScopedImgVariant keep(IMG_VARIANT_GENERIC);
    ScopedImgCpuid cpu(Registers(c.processor));
    ImgInitDispatch();
    const int v = g_imgVariant.load();
    // Worked out apart from v, so a wrong variant and a wrongly filled table column both show up
    // as a different function pointer.
    const int tier = ProcessorTier(c.processor);
    const ImgDispatchTable& t = g_imgDispatchTable;
    EXPECT_EQ(t.free[v], BestFor(tier, kFree));
    EXPECT_EQ(t.medianFilter[v], BestFor(tier, kMedian));
    EXPECT_EQ(t.copyExtendBorder[v], BestFor(tier, kBorder));
    EXPECT_EQ(t.wienerFilter[v], BestFor(tier, kWiener));
    EXPECT_EQ(t.wienerBufferSize[v], BestFor(tier, kBufferSize));
    EXPECT_EQ(t.planeAlloc[v], BestFor(tier, kPlaneAlloc));
    EXPECT_EQ(t.planar422ToYuy2[v], BestFor(tier, kMerge));
    EXPECT_EQ(t.yuy2ToPlanar422[v], BestFor(tier, kSplit));
}

} // namespace
