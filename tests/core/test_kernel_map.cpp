// The kernel table holds, for every processor, exactly the kernels of the cell map and of
// its deliberate additions.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/CpuOverride.h"

namespace {

// Works out by name which kernel each cell [filter][src][dst][mode] should hold and compares that
// with the table an engine builds for a given set of cpuid bits. kMap and kDeliberateAdditions are
// the reference: TierModes merges them, ExpectedKernel picks the highest enabled tier, and
// KernelNameFor spells the name. The remaining tests check the reference itself, so that map rows
// are complete, additions sit above a mapped kernel, and registered kernels have a place. Name
// tables are indexed by mode and tier number, so their order must follow those numbers.
const char* const kModeNames[MODE_COUNT] = {
    "1x1", "Half", "Quarter", "HalfH", "QuarterHHalfV", "HalfV", "Eighth", "EighthHQuarterV", "Any",
};
// Indexed by tier. Scalar kernels carry no suffix.
const char* const kTierSuffixes[CPU_TIER_COUNT] = {"", "_MMX", "_SSE2", "_SSE3", "_SSSE3"};

// One row of the map: the kernels of [filter][src][dst], the modes each tier has a kernel
// for, and the modes that hold NullKernel in every tier.
struct MapRow {
    ScaleFilter filter;
    PixelFormat src;
    PixelFormat dst;
    // The stem of the kernel names, which need not match the row's own formats: PF_RGB555 rows use
    // Rgb24 kernels, or Yuy2ToYuy2 when the destination is PF_YUY2.
    const char* kernels;
    // Mode lists in the notation of ParseModes, in the order scalar, MMX, SSE2, SSE3, SSSE3.
    const char* tierModes[CPU_TIER_COUNT];
    const char* nullModes;
};

// A format pair without a row is expected to hold NullKernel in every mode. A mode missing from a
// tier falls to the one below: averaging YUY2 to RGB32 in mode 5 on a processor with all tiers
// gives the SSE3 kernel, because the SSSE3 list skips 5. For YUY2 to YUY2, mode 0 stays scalar on
// every processor.
const MapRow kMap[] = {
    {FILTER_DROP, PF_RGB555, PF_RGB565, "Rgb24ToRgb565", {"0-8", "-", "-", "-", "-"}, "-"},
    {FILTER_DROP, PF_RGB555, PF_YUY2, "Yuy2ToYuy2", {"0-8", "-", "-", "-", "-"}, "-"},
    {FILTER_DROP, PF_RGB555, PF_RGB24, "Rgb24ToRgb24", {"0-8", "-", "-", "-", "-"}, "-"},
    {FILTER_DROP, PF_RGB555, PF_RGB32, "Rgb24ToRgb32", {"0-8", "-", "-", "-", "-"}, "-"},
    {FILTER_DROP, PF_YUY2, PF_RGB565, "Yuy2ToRgb565", {"0-7", "-", "-", "-", "-"}, "8"},
    {FILTER_DROP, PF_YUY2, PF_YUY2, "Yuy2ToYuy2", {"0-8", "-", "-", "-", "-"}, "-"},
    {FILTER_DROP, PF_YUY2, PF_RGB32, "Yuy2ToRgb32", {"0-7", "-", "-", "-", "-"}, "8"},
    {FILTER_DROP, PF_RGB24, PF_RGB565, "Rgb24ToRgb565", {"0-8", "-", "-", "-", "-"}, "-"},
    {FILTER_DROP, PF_RGB24, PF_RGB24, "Rgb24ToRgb24", {"0-8", "-", "-", "-", "-"}, "-"},
    {FILTER_DROP, PF_RGB24, PF_RGB32, "Rgb24ToRgb32", {"0-8", "-", "-", "-", "-"}, "-"},
    {FILTER_AVERAGE, PF_RGB555, PF_RGB565, "Rgb24ToRgb565", {"0-8", "-", "-", "-", "-"}, "-"},
    {FILTER_AVERAGE, PF_RGB555, PF_YUY2, "Yuy2ToYuy2", {"0-8", "-", "-", "-", "-"}, "-"},
    {FILTER_AVERAGE, PF_RGB555, PF_RGB24, "Rgb24ToRgb24", {"0-8", "-", "-", "-", "-"}, "-"},
    {FILTER_AVERAGE, PF_RGB555, PF_RGB32, "Rgb24ToRgb32", {"0-8", "-", "-", "-", "-"}, "-"},
    {FILTER_AVERAGE, PF_YUY2, PF_RGB565, "Yuy2ToRgb565", {"0-7", "0-7", "0-7", "0-7", "1-4,6,7"}, "8"},
    {FILTER_AVERAGE, PF_YUY2, PF_YUY2, "Yuy2ToYuy2", {"0-8", "1-8", "1-7", "1-7", "1-4,6,7"}, "-"},
    {FILTER_AVERAGE, PF_YUY2, PF_RGB24, "Yuy2ToRgb24", {"0-7", "0", "0", "0", "-"}, "8"},
    {FILTER_AVERAGE, PF_YUY2, PF_RGB32, "Yuy2ToRgb32", {"0-7", "0-7", "0-7", "0-7", "1-4,6,7"}, "8"},
    {FILTER_AVERAGE, PF_RGB24, PF_RGB565, "Rgb24ToRgb565", {"0-8", "0", "1-4,6,7", "1-4,6,7", "1-4,6,7"}, "-"},
    {FILTER_AVERAGE, PF_RGB24, PF_YUY2, "Rgb24ToYuy2", {"0", "-", "0", "-", "-"}, "1-8"},
    {FILTER_AVERAGE, PF_RGB24, PF_RGB24, "Rgb24ToRgb24", {"0-8", "-", "1-7", "1-7", "1-4,6,7"}, "-"},
    {FILTER_AVERAGE, PF_RGB24, PF_RGB32, "Rgb24ToRgb32", {"0-8", "0,5", "1-4,6,7", "1-4,6,7", "1-4,6,7"}, "-"},
    {FILTER_AVERAGE, PF_RGB32, PF_RGB565, "Rgb32ToRgb565", {"0-7", "-", "-", "-", "-"}, "8"},
    {FILTER_AVERAGE, PF_RGB32, PF_RGB24, "Rgb32ToRgb24", {"0-7", "-", "-", "-", "-"}, "8"},
    {FILTER_AVERAGE, PF_RGB32, PF_RGB32, "Rgb32ToRgb32", {"0-7", "-", "-", "-", "-"}, "8"},
    {FILTER_AVERAGE, PF_YV12, PF_RGB565, "Yv12ToRgb565", {"0", "-", "-", "-", "-"}, "1-8"},
    {FILTER_AVERAGE, PF_YV12, PF_YUY2, "Yv12ToYuy2", {"0-7", "0", "0", "0", "-"}, "8"},
    {FILTER_AVERAGE, PF_YV12, PF_RGB24, "Yv12ToRgb24", {"0", "0", "0", "0", "-"}, "1-8"},
    {FILTER_AVERAGE, PF_YV12, PF_RGB32, "Yv12ToRgb32", {"0", "-", "-", "-", "-"}, "1-8"},
};

// Kernels added beside the map in a tier above their cell's kernel: each gives exactly the
// bytes of the map's kernel of that cell, faster.
struct DeliberateAddition {
    ScaleFilter filter;
    PixelFormat src;
    PixelFormat dst;
    int tier;
    int mode;
    // At 1x1 of FILTER_DROP, a kernel of its own (Family_1x1_Drop plus the tier suffix) where
    // the FILTER_AVERAGE kernel of that tier writes other bytes.
    bool ownDropKernel = false;
};

// The macros expand to one row per mode of the list they are passed to. Lists starting at mode 1,
// as for RGB32 to RGB32, leave the 1x1 cell with the map's scalar kernel. YUY2_DROP_ADDITION_ sets
// ownDropKernel at 1x1 alone.
const DeliberateAddition kDeliberateAdditions[] = {
#define YUY2_RGB24_ADDITION_(mode, modeName, h, v, unused) {FILTER_AVERAGE, PF_YUY2, PF_RGB24, CPU_TIER_SSSE3, mode},
    KERNEL_MODES_0_TO_7(YUY2_RGB24_ADDITION_, )
#undef YUY2_RGB24_ADDITION_
    {FILTER_AVERAGE, PF_YUY2, PF_RGB32, CPU_TIER_SSSE3, SCALE_1X1},
#define YUY2_DROP_ADDITION_(mode, modeName, h, v, dst) {FILTER_DROP, PF_YUY2, dst, CPU_TIER_SSSE3, mode, mode == SCALE_1X1},
    KERNEL_MODES_0_TO_7(YUY2_DROP_ADDITION_, PF_RGB32)
    KERNEL_MODES_0_TO_7(YUY2_DROP_ADDITION_, PF_RGB565)
#undef YUY2_DROP_ADDITION_
    {FILTER_AVERAGE, PF_YV12, PF_RGB24, CPU_TIER_SSSE3, SCALE_1X1},
    {FILTER_AVERAGE, PF_YV12, PF_RGB32, CPU_TIER_SSSE3, SCALE_1X1},
    {FILTER_AVERAGE, PF_YV12, PF_RGB565, CPU_TIER_SSSE3, SCALE_1X1},
    {FILTER_AVERAGE, PF_RGB24, PF_RGB565, CPU_TIER_SSSE3, SCALE_1X1},
    {FILTER_DROP, PF_RGB24, PF_RGB565, CPU_TIER_MMX, SCALE_1X1},
    {FILTER_DROP, PF_RGB24, PF_RGB565, CPU_TIER_SSSE3, SCALE_1X1},
    {FILTER_AVERAGE, PF_RGB24, PF_YUY2, CPU_TIER_SSSE3, SCALE_1X1},
    {FILTER_AVERAGE, PF_RGB24, PF_RGB32, CPU_TIER_SSSE3, SCALE_1X1},
    {FILTER_DROP, PF_RGB24, PF_RGB32, CPU_TIER_MMX, SCALE_1X1},
    {FILTER_DROP, PF_RGB24, PF_RGB32, CPU_TIER_SSSE3, SCALE_1X1},
    {FILTER_AVERAGE, PF_RGB555, PF_RGB565, CPU_TIER_SSE2, SCALE_ANY},
    {FILTER_AVERAGE, PF_RGB555, PF_RGB24, CPU_TIER_SSE2, SCALE_ANY},
    {FILTER_AVERAGE, PF_RGB555, PF_RGB32, CPU_TIER_SSE2, SCALE_ANY},
    {FILTER_AVERAGE, PF_RGB24, PF_RGB565, CPU_TIER_SSE2, SCALE_ANY},
    {FILTER_AVERAGE, PF_RGB24, PF_RGB24, CPU_TIER_SSE2, SCALE_ANY},
    {FILTER_AVERAGE, PF_RGB24, PF_RGB32, CPU_TIER_SSE2, SCALE_ANY},
    {FILTER_AVERAGE, PF_RGB555, PF_RGB565, CPU_TIER_SSSE3, SCALE_ANY},
    {FILTER_AVERAGE, PF_RGB555, PF_RGB24, CPU_TIER_SSSE3, SCALE_ANY},
    {FILTER_AVERAGE, PF_RGB555, PF_RGB32, CPU_TIER_SSSE3, SCALE_ANY},
    {FILTER_AVERAGE, PF_RGB24, PF_RGB565, CPU_TIER_SSSE3, SCALE_ANY},
    {FILTER_AVERAGE, PF_RGB24, PF_RGB24, CPU_TIER_SSSE3, SCALE_ANY},
    {FILTER_AVERAGE, PF_RGB24, PF_RGB32, CPU_TIER_SSSE3, SCALE_ANY},
    {FILTER_AVERAGE, PF_YUY2, PF_YUY2, CPU_TIER_SSSE3, SCALE_ANY},
    {FILTER_DROP, PF_RGB24, PF_RGB32, CPU_TIER_SSSE3, SCALE_HALF},
    {FILTER_DROP, PF_RGB24, PF_RGB32, CPU_TIER_SSSE3, SCALE_ANY},
    {FILTER_DROP, PF_RGB24, PF_RGB565, CPU_TIER_SSSE3, SCALE_HALF},
    {FILTER_DROP, PF_RGB24, PF_RGB565, CPU_TIER_SSSE3, SCALE_ANY},
    {FILTER_DROP, PF_RGB24, PF_RGB24, CPU_TIER_SSSE3, SCALE_HALF},
    {FILTER_DROP, PF_RGB24, PF_RGB24, CPU_TIER_SSSE3, SCALE_QUARTER},
    {FILTER_DROP, PF_RGB24, PF_RGB24, CPU_TIER_SSSE3, SCALE_HALF_H},
    {FILTER_DROP, PF_RGB24, PF_RGB24, CPU_TIER_SSSE3, SCALE_QUARTER_H_HALF_V},
    {FILTER_DROP, PF_RGB24, PF_RGB24, CPU_TIER_SSSE3, SCALE_ANY},
#define RGB32_SOURCE_ADDITION_(mode, modeName, h, v, dst, tier) {FILTER_AVERAGE, PF_RGB32, dst, tier, mode},
    KERNEL_MODES_0_TO_7(RGB32_SOURCE_ADDITION_, PF_RGB24, CPU_TIER_SSE2)
    KERNEL_MODES_1_TO_7(RGB32_SOURCE_ADDITION_, PF_RGB32, CPU_TIER_SSE2)
    KERNEL_MODES_0_TO_7(RGB32_SOURCE_ADDITION_, PF_RGB565, CPU_TIER_SSE2)
    KERNEL_MODES_0_TO_7(RGB32_SOURCE_ADDITION_, PF_RGB24, CPU_TIER_SSSE3)
    KERNEL_MODES_1_TO_4_6_7(RGB32_SOURCE_ADDITION_, PF_RGB32, CPU_TIER_SSSE3)
    KERNEL_MODES_1_TO_4_6_7(RGB32_SOURCE_ADDITION_, PF_RGB565, CPU_TIER_SSSE3)
#undef RGB32_SOURCE_ADDITION_
#define YV12_YUY2_ADDITION_(mode, modeName, h, v, unused) {FILTER_AVERAGE, PF_YV12, PF_YUY2, CPU_TIER_SSE2, mode},
    KERNEL_MODES_1_TO_7(YV12_YUY2_ADDITION_, )
#undef YV12_YUY2_ADDITION_
#define YV12_YUY2_SSSE3_ADDITION_(mode, modeName, h, v, unused) {FILTER_AVERAGE, PF_YV12, PF_YUY2, CPU_TIER_SSSE3, mode},
    KERNEL_MODES_1_TO_4_6_7(YV12_YUY2_SSSE3_ADDITION_, )
#undef YV12_YUY2_SSSE3_ADDITION_
};

// "1-4,6,7" -> {1, 2, 3, 4, 6, 7}; "-" -> {}.
std::set<int> ParseModes(const std::string& text)
{
    std::set<int> modes;
    // Handled first, because below it would be read as a range with no numbers, and stoi throws on
    // text without digits.
    if (text == "-")
        return modes;
    size_t pos = 0;
    while (pos < text.size()) {
        // For "1-4,6,7" the items are "1-4", which adds 1 to 4, then "6" and "7".
        size_t comma = text.find(',', pos);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string item = text.substr(pos, comma - pos);
        const size_t dash = item.find('-');
        // Without a dash the position is npos, so substr returns the whole item and the range is
        // that single mode.
        const int first = std::stoi(item.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1));
        for (int m = first; m <= last; ++m)
            modes.insert(m);
        // After the last item comma equals the text size, so pos moves past the end and the loop
        // stops.
        pos = comma + 1;
    }
    return modes;
}

// The modes a tier of the row has a kernel for: the map's and the deliberate additions.
std::set<int> TierModes(const MapRow& row, int tier)
{
    // Additions count for their own tier only; a set takes a mode named twice without harm.
    std::set<int> modes = ParseModes(row.tierModes[tier]);
    for (const DeliberateAddition& a : kDeliberateAdditions) {
        if (a.filter == row.filter && a.src == row.src && a.dst == row.dst && a.tier == tier)
            modes.insert(a.mode);
    }
    return modes;
}

bool IsOwnDropKernel(const MapRow& row, int mode, int tier)
{
    // The first addition matching the cell and tier decides. A kernel that comes from the map
    // alone has no addition and gives false.
    for (const DeliberateAddition& a : kDeliberateAdditions) {
        if (a.filter == row.filter && a.src == row.src && a.dst == row.dst && a.tier == tier && a.mode == mode)
            return a.ownDropKernel;
    }
    return false;
}

std::string KernelNameFor(const MapRow& row, int mode, int tier)
{
    std::string name = std::string(row.kernels) + "_" + kModeNames[mode];
    // Apart from 1x1, FILTER_DROP kernels are always marked _Drop. At 1x1 no pixels are dropped,
    // so the averaging kernel is shared unless the addition has its own: YUY2 to RGB32 at SSSE3 is
    // Yuy2ToRgb32_1x1_Drop_SSSE3, but RGB24 to RGB32 at MMX is Rgb24ToRgb32_1x1_MMX.
    if (row.filter == FILTER_DROP && (mode != SCALE_1X1 || IsOwnDropKernel(row, mode, tier)))
        name += "_Drop";
    return name + kTierSuffixes[tier];
}

bool IsRegistered(const std::string& name)
{
    size_t count = 0;
    const KernelFamily* const* families = RegisteredKernelFamilies(&count);
    for (size_t f = 0; f < count; ++f) {
        for (const KernelTierList& tier : families[f]->tiers) {
            for (size_t i = 0; i < tier.count; ++i) {
                if (name == tier.entries[i].name)
                    return true;
            }
        }
    }
    return false;
}

// A row is built when a family registers a fixed-ratio kernel into it (the SCALE_ANY
// kernels come from a family of their own).
bool IsBuiltRow(const MapRow& row)
{
    size_t count = 0;
    const KernelFamily* const* families = RegisteredKernelFamilies(&count);
    for (size_t f = 0; f < count; ++f) {
        for (const KernelTierList& tier : families[f]->tiers) {
            for (size_t i = 0; i < tier.count; ++i) {
                const KernelEntry& e = tier.entries[i];
                // SCALE_ANY entries are passed over because their family can register into a row
                // that has no fixed-ratio kernels yet.
                if (e.filter == row.filter && e.src == row.src && e.dst == row.dst && e.mode != SCALE_ANY)
                    return true;
            }
        }
    }
    return false;
}

// What the map puts in a row's cell: the kernel of the last enabled tier that has one. A
// built row has every kernel of the map; in a row not built yet, a map kernel that no
// family registers leaves its cell to the tier below, or to NullKernel.
std::string ExpectedKernel(const MapRow& row, int mode, const bool (&tiers)[CPU_TIER_COUNT])
{
    // In a built row a mapped kernel is expected even if nobody registered it, so a forgotten
    // registration fails the comparison instead of quietly lowering the expected tier.
    const bool built = IsBuiltRow(row);
    std::string expected = "NullKernel";
    // Tiers go upward and each match overwrites the last, so the highest enabled one wins. A
    // disabled tier in between does not stop the search.
    for (int tier = 0; tier < CPU_TIER_COUNT; ++tier) {
        if (!tiers[tier] || TierModes(row, tier).count(mode) == 0)
            continue;
        const std::string name = KernelNameFor(row, mode, tier);
        if (built || IsRegistered(name))
            expected = name;
    }
    return expected;
}

const MapRow* FindRow(int filter, int src, int dst)
{
    for (const MapRow& row : kMap) {
        if (row.filter == filter && row.src == src && row.dst == dst)
            return &row;
    }
    // A missing row is a normal answer, which callers must test before using the pointer.
    return nullptr;
}

CpuidLeaf1 LeafFromBits(unsigned bits)
{
    // Starts with no features and adds one per bit, so 3 means MMX with SSE and 31 means all five.
    CpuidLeaf1 leaf = {0, 0};
    if (bits & 1) leaf.edx |= CPUID_EDX_MMX;
    if (bits & 2) leaf.edx |= CPUID_EDX_SSE;
    if (bits & 4) leaf.edx |= CPUID_EDX_SSE2;
    if (bits & 8) leaf.ecx |= CPUID_ECX_SSE3;
    if (bits & 16) leaf.ecx |= CPUID_ECX_SSSE3;
    return leaf;
}

TEST(KernelMap, EveryCellHoldsTheMappedKernelForAll32FeatureCombinations)
{
    for (unsigned bits = 0; bits < 32; ++bits) {
        // The MMX tier needs the MMX and SSE bits together, while each higher tier looks at its
        // own bit alone. With bits = 16 just the scalar and SSSE3 tiers are on, and the engine
        // must still choose SSSE3 kernels.
        const bool tiers[CPU_TIER_COUNT] = {
            true, (bits & 3) == 3, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0,
        };
        // A new engine for each combination, so that its table is filled from these bits and
        // nothing carries over.
        std::unique_ptr<CQZ_Scale> engine = MakeEngine(LeafFromBits(bits));
        for (int f = 0; f < FILTER_COUNT; ++f)
            for (int s = 0; s < FORMAT_COUNT; ++s)
                for (int d = 0; d < FORMAT_COUNT; ++d)
                    for (int m = 0; m < MODE_COUNT; ++m) {
                        const MapRow* row = FindRow(f, s, d);
                        const std::string expected = row ? ExpectedKernel(*row, m, tiers) : "NullKernel";
                        const char* actual = KernelName(engine->m_kernelTable[f][s][d][m]);
                        // Must come before the comparison below, which would otherwise build on a
                        // null string when a cell holds a function without a known name.
                        ASSERT_NE(actual, nullptr);
                        ASSERT_EQ(expected, actual) << "bits " << bits << " cell [" << f << "][" << s
                                                    << "][" << d << "][" << m << "]";
                    }
    }
}

TEST(KernelMap, MapRowsNameTheNullCellsOfTheirRows)
{
    for (const MapRow& row : kMap) {
        // The scalar tier is enabled on every processor, so a mode in its list can never end up as
        // NullKernel. That list and nullModes must therefore not overlap and must together cover
        // all modes, such as 0-7 with 8.
        std::set<int> covered = ParseModes(row.tierModes[CPU_TIER_SCALAR]);
        for (int m : ParseModes(row.nullModes)) {
            EXPECT_EQ(covered.count(m), 0u) << row.kernels;
            covered.insert(m);
        }
        EXPECT_EQ(covered.size(), size_t(MODE_COUNT)) << row.kernels;
    }
}

TEST(KernelMap, EveryRegisteredKernelHasAPlaceInTheMap)
{
    size_t count = 0;
    const KernelFamily* const* families = RegisteredKernelFamilies(&count);
    for (size_t f = 0; f < count; ++f) {
        for (int tier = 0; tier < CPU_TIER_COUNT; ++tier) {
            const KernelTierList& list = families[f]->tiers[tier];
            for (size_t i = 0; i < list.count; ++i) {
                const KernelEntry& e = list.entries[i];
                const MapRow* row = FindRow(e.filter, e.src, e.dst);
                // Asserted, not just expected, because the checks below dereference row.
                ASSERT_NE(row, nullptr) << e.name;
                // FILTER_DROP at mode 0 shares the FILTER_AVERAGE cell's kernel of each tier, but
                // where an addition has its own.
                EXPECT_EQ(KernelNameFor(*row, e.mode, tier), e.name);
                // The tier tested is the list the kernel was registered in, so a kernel placed in
                // the wrong tier fails here or on the suffix of its name.
                EXPECT_EQ(TierModes(*row, tier).count(e.mode), 1u) << e.name;
            }
        }
    }
}

TEST(KernelMap, EachDeliberateAdditionSitsAboveTheMapKernelOfItsCell)
{
    for (const DeliberateAddition& a : kDeliberateAdditions) {
        const MapRow* row = FindRow(a.filter, a.src, a.dst);
        ASSERT_NE(row, nullptr);
        // An addition the map already lists for this tier would be a duplicate.
        EXPECT_EQ(ParseModes(row->tierModes[a.tier]).count(a.mode), 0u) << row->kernels;
        bool mappedBelow = false;
        // Looks at the map alone, not at other additions. An addition may therefore speed up a
        // mapped cell but not fill one that is NullKernel, and one at the scalar tier would fail,
        // having nothing below it.
        for (int tier = 0; tier < a.tier; ++tier)
            mappedBelow = mappedBelow || ParseModes(row->tierModes[tier]).count(a.mode) == 1;
        EXPECT_TRUE(mappedBelow) << row->kernels;
    }
}

TEST(KernelMap, NullKernelIsNamed)
{
    // ExpectedKernel and the cell comparison rely on this exact string for empty cells.
    EXPECT_STREQ(KernelName(&NullKernel), "NullKernel");
}

} // namespace
