/*
 * Runs scaling kernels on noise and compares the whole destination block, guards included, with
 * the block a model writes. Tables join a shared registry as they are constructed, and each check
 * picks a case by its index in the table. For fixed ratios, a sweep turns each placement, width
 * and height into a KernelRun, which owns one source and gives kernel and model a fresh
 * destination each. SCALE_ANY cases first build resampler tables in an engine, which the kernel
 * and the model then share. Results come back as strings, where an empty one means agreement, so
 * the loops stop at the first text they get.
 */
#include "support/KernelHarness.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "support/CpuOverride.h"

namespace {

// A function-local static is constructed on first use, so tables at namespace scope in different
// files can register in whatever order their files are initialised.
std::vector<const ModelCheckedKernels*>& Registry()
{
    static std::vector<const ModelCheckedKernels*> tables;
    return tables;
}

void StoreRgb24(BYTE* out, int blue, int green, int red)
{
    out[0] = static_cast<BYTE>(blue);
    out[1] = static_cast<BYTE>(green);
    out[2] = static_cast<BYTE>(red);
}

void StoreRgb32(BYTE* out, int blue, int green, int red)
{
    StoreRgb24(out, blue, green, red);
    out[3] = 0;
}

// Each channel must be within 0 to 255, or its bits spill into its neighbour. Blue 255, green 128
// and red 64 give 8 << 11 | 32 << 5 | 31 = 0x441F, stored as 0x1F then 0x44.
void StoreRgb565(BYTE* out, int blue, int green, int red)
{
    const int word = (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3;
    out[0] = static_cast<BYTE>(word);
    out[1] = static_cast<BYTE>(word >> 8);
}

const CQZ_Scale& SharedEngine()
{
    static const CQZ_Scale engine;
    return engine;
}

} // namespace

const PixelPacker kPackRgb24 = {3, &StoreRgb24};
const PixelPacker kPackRgb32 = {4, &StoreRgb32};
const PixelPacker kPackRgb565 = {2, &StoreRgb565};

// Only the pointer is stored here, because the derived table is not constructed yet and its
// virtual methods cannot be called. Nothing removes the pointer, so a table must outlive every
// walk of the registry.
ModelCheckedKernels::ModelCheckedKernels()
{
    Registry().push_back(this);
}

const std::vector<const ModelCheckedKernels*>& ModelCheckedTables()
{
    return Registry();
}

// ---- Fixed-ratio kernel cases ----

size_t PackedFrameBytes(int rowBytes, int rows, int pitch)
{
    return rows > 0 ? static_cast<size_t>(pitch) * (rows - 1) + rowBytes : 0;
}

// The packer must not be null, since its pixel size is read here. The packers above are
// constant-initialised, so this works even while tables in other files are being constructed.
KernelCaseTable::KernelCaseTable(const char* family, const SourceScheme& source, const PixelPacker* packer,
                                 std::vector<KernelCase> cases)
    : m_family(family), m_source(source), m_dstBytesPerPixel(packer->bytesPerPixel), m_packer(packer),
      m_cases(std::move(cases))
{
}

// Packer() returns null for such a table, so its model must not use it.
KernelCaseTable::KernelCaseTable(const char* family, const SourceScheme& source, int dstBytesPerPixel,
                                 std::vector<KernelCase> cases)
    : m_family(family), m_source(source), m_dstBytesPerPixel(dstBytesPerPixel), m_packer(nullptr),
      m_cases(std::move(cases))
{
}

// Compares the text, not the pointers, because a leftover name and a case name may be separate
// literals. An unknown name throws.
const KernelCase& KernelCaseTable::Find(const char* name) const
{
    for (const KernelCase& kernelCase : m_cases) {
        if (std::strcmp(kernelCase.name, name) == 0)
            return kernelCase;
    }
    throw std::invalid_argument(name);
}

const KernelCase& KernelCaseTable::Find(ScaleKernelFn kernel) const
{
    for (const KernelCase& kernelCase : m_cases) {
        if (kernelCase.kernel == kernel)
            return kernelCase;
    }
    throw std::invalid_argument("kernel without a case");
}

// Takes the first SUM_AND_SHIFT case with group 0 and equal factors. The field divisor is not
// compared, and a table without such a case throws.
const KernelCase& KernelCaseTable::ScalarAverageOf(const KernelCase& kernelCase) const
{
    for (const KernelCase& scalar : m_cases) {
        if (scalar.arithmetic == SUM_AND_SHIFT && scalar.group == 0 && scalar.hf == kernelCase.hf
            && scalar.vf == kernelCase.vf)
            return scalar;
    }
    throw std::invalid_argument(kernelCase.name);
}

// Follows the leftover names recursively, so they must end in a case without one and never form a
// loop. A group of 8 whose leftover kernel has a group of 4, followed by a scalar kernel, gives 8
// + 4 + 0 = 12.
int KernelCaseTable::ChainGroups(const KernelCase& kernelCase) const
{
    const int rest = kernelCase.leftover ? ChainGroups(Find(kernelCase.leftover)) : 0;
    return kernelCase.group + rest;
}

// Keeps the order of m_cases, because the index given to the two checks selects from m_cases
// directly.
std::vector<ModelCheckedKernels::Kernel> KernelCaseTable::Kernels() const
{
    std::vector<Kernel> kernels;
    for (const KernelCase& kernelCase : m_cases)
        kernels.push_back({kernelCase.name, kernelCase.kernel, kernelCase.group > 0});
    return kernels;
}

std::string KernelCaseTable::CheckBriefly(size_t index) const
{
    const KernelCase& kernelCase = m_cases.at(index);
    // A single group of 8 gives widths 9 and 19, the second being two groups and 3 columns over.
    // Scalar cases get 9 and 3. The negative height adds a flipped call.
    const Sweep sweep = {{9, 2 * ChainGroups(kernelCase) + 3}, {2, -3}, {kPacked}};
    return CheckSweep(*this, kernelCase, sweep);
}

std::string KernelCaseTable::CheckWritesNothing(size_t index) const
{
    const KernelCase& kernelCase = m_cases.at(index);
    const struct {
        int width, height;
    } sizes[] = {{0, 2}, {0, -2}, {8, 0}, {32, 0}};
    // Room for 32 columns and 2 rows at factors of 8, the largest width and height in the list
    // above.
    SourceFrame src(m_source.bytesPerPixel * 8 * 32, 8 * 2);
    for (const auto& size : sizes) {
        GuardedFrame dst(m_dstBytesPerPixel * 32, 2);
        kernelCase.kernel(SharedEngine(), src.Data(), 0, dst.Data(), size.width, size.height, 0);
        if (!dst.Untouched() || !dst.GuardsIntact())
            return DescribeCall(kernelCase.name, size.width, size.height, kPacked) + " wrote";
    }
    return std::string();
}

// The divisor is tested first because 0 would divide by zero. A divisor of 2 selects 240 and 288
// rows; rows must be the absolute height.
bool UsesFieldRows(const KernelCase& kernelCase, int rows)
{
    return kernelCase.fieldDivisor != 0
        && (rows == 480 / kernelCase.fieldDivisor || rows == 576 / kernelCase.fieldDivisor);
}

std::vector<const BYTE*> BlockRowsRead(const KernelCase& kernelCase, const ModelArgs& args, int r)
{
    const int rows = std::abs(args.height);
    const bool field = UsesFieldRows(kernelCase, rows);
    const int vf = kernelCase.vf;
    // A vf of 1 still reads one row in field mode, where vf / 2 would give none.
    const int count = kernelCase.arithmetic == POINT_SAMPLE ? 1 : field && vf > 1 ? vf / 2 : vf;
    const int step = field ? 2 : 1;
    std::vector<const BYTE*> result;
    for (int k = 0; k < count; ++k) {
        const int index = r * vf + k * step;
        // A flip counts back from the last source row. With vf 2 and height -3, block 0 reads rows
        // 5 and 4. With vf 4 in field mode and no flip, block 1 reads rows 4 and 6.
        const int row = args.height < 0 ? vf * rows - 1 - index : index;
        result.push_back(args.src + static_cast<ptrdiff_t>(args.srcPitch) * row);
    }
    return result;
}

// Returns the smallest shift whose power of two reaches samples: 8 gives 3, and 1 or less gives 0.
// Samples must not exceed 2^30, or the shifted 1 overflows.
int ShiftOf(int samples)
{
    int shift = 0;
    while ((1 << shift) < samples)
        ++shift;
    return shift;
}

// Keeps references to the table, case and placement, which must outlive the run. m_srcPitch stays
// the raw argument, possibly 0 or negative, while m_src holds the resolved pitch; it must be
// initialised before m_src, which uses it.
KernelRun::KernelRun(const KernelCaseTable& table, const KernelCase& kernelCase, int width, int height,
                     const Placement& placement)
    : m_table(table), m_case(kernelCase), m_width(width), m_height(height), m_placement(placement),
      m_srcPitch(PitchFor(placement.srcPitch, table.Source().bytesPerPixel * kernelCase.hf * width)),
      m_dstPitch(PitchFor(placement.dstPitch, table.DstBytesPerPixel() * width)),
      m_src(table.Source().bytesPerPixel * kernelCase.hf * width, kernelCase.vf * std::abs(height), m_srcPitch,
            placement.srcMisalign, table.Source().frameBytes)
{
    // The seed depends on the size alone, so runs that differ only in placement see the same noise
    // sequence.
    m_src.FillNoise(static_cast<uint32_t>(width * 131 + height));
}

std::vector<BYTE> KernelRun::Run(ScaleKernelFn kernel) const
{
    // A new destination for each call keeps one kernel's output from hiding what another failed to
    // write.
    GuardedFrame dst(m_table.DstBytesPerPixel() * m_width, std::abs(m_height), m_dstPitch, m_placement.dstMisalign);
    (kernel ? kernel : m_case.kernel)(SharedEngine(), m_src.Data(), m_srcPitch, dst.Data(), m_width, m_height,
                                      m_dstPitch);
    return dst.Bytes();
}

std::vector<BYTE> KernelRun::Model() const
{
    GuardedFrame dst(m_table.DstBytesPerPixel() * m_width, std::abs(m_height), m_dstPitch, m_placement.dstMisalign);
    // The model gets resolved pitches where the kernel gets the raw arguments. Under the packed
    // placement the kernel sees 0 and the model sees the row bytes, so they agree only if the
    // kernel treats 0 as packed.
    m_table.Model(m_case, {m_src.Data(), m_src.Pitch(), dst.Data(), m_width, m_height, dst.Pitch()});
    return dst.Bytes();
}

std::string KernelRun::Check() const
{
    const std::string difference = FirstDifference(Model(), Run());
    return difference.empty() ? difference : Describe() + ": " + difference;
}

bool KernelRun::AllFourAligned() const
{
    const int rows = std::abs(m_height);
    // A flipped call starts at the bottom source row: vf 2 and height -3 make it row 5.
    const BYTE* firstRead = m_src.Row(m_height < 0 ? m_case.vf * rows - 1 : 0);
    // Built only for its address. Blocks start on 64 bytes, so this one has the same 16-byte
    // alignment as the destination that Run allocates.
    GuardedFrame dst(m_table.DstBytesPerPixel() * m_width, rows, m_dstPitch, m_placement.dstMisalign);
    return IsOn16Bytes(firstRead) && m_src.Pitch() % 16 == 0 && IsOn16Bytes(dst.Data()) && dst.Pitch() % 16 == 0;
}

std::string KernelRun::Describe() const
{
    return DescribeCall(m_case.name, m_width, m_height, m_placement);
}

std::string DescribeCall(const char* kernel, int width, int height, const Placement& placement)
{
    std::ostringstream out;
    out << kernel << " width " << width << " height " << height << " (" << placement.name << ")";
    return out.str();
}

namespace {

// check(run) over every call of the sweep; the first mismatch it describes, or "".
template <class Check>
std::string FirstMismatchOverSweep(const KernelCaseTable& table, const KernelCase& kernelCase, const Sweep& sweep,
                                   Check check)
{
    for (const Placement& placement : sweep.placements)
        for (int width : sweep.widths)
            for (int height : sweep.heights) {
                // The run is a temporary that lives until the check returns, so the check must
                // hand back a string of its own and keep no reference to the run.
                const std::string difference = check(KernelRun(table, kernelCase, width, height, placement));
                if (!difference.empty())
                    return difference;
            }
    return std::string();
}

} // namespace

std::string CheckSweep(const KernelCaseTable& table, const KernelCase& kernelCase, const Sweep& sweep)
{
    return FirstMismatchOverSweep(table, kernelCase, sweep, [](const KernelRun& run) { return run.Check(); });
}

// The reference's output counts as the expected side in the message. The reference must not be
// null, because Run would then fall back to the case's own kernel and compare it with itself.
std::string CheckSameBytesAs(const KernelCaseTable& table, const KernelCase& kernelCase, ScaleKernelFn reference,
                             const Sweep& sweep)
{
    return FirstMismatchOverSweep(table, kernelCase, sweep, [reference](const KernelRun& run) {
        const std::string difference = FirstDifference(run.Run(reference), run.Run());
        if (difference.empty())
            return difference;
        return run.Describe() + " against " + KernelName(reference) + ": " + difference;
    });
}

// Both ends are included, so 3 and 5 give 3, 4, 5; a first above last gives an empty list.
std::vector<int> WidthRange(int first, int last)
{
    std::vector<int> widths;
    for (int width = first; width <= last; ++width)
        widths.push_back(width);
    return widths;
}

// ---- SCALE_ANY kernel cases ----

AnyRatioCaseTable::AnyRatioCaseTable(const char* name, std::vector<AnyRatioCase> cases)
    : m_name(name), m_cases(std::move(cases))
{
}

std::vector<ModelCheckedKernels::Kernel> AnyRatioCaseTable::Kernels() const
{
    std::vector<Kernel> kernels;
    for (const AnyRatioCase& kernelCase : m_cases)
        kernels.push_back({kernelCase.name, kernelCase.kernel, kernelCase.simdTables});
    return kernels;
}

std::string AnyRatioCaseTable::CheckBriefly(size_t index) const
{
    // The first geometry widens and shortens the picture, the second narrows and heightens it, so
    // both axes are scaled in both directions.
    const Geometry geometries[] = {{7, 5, 12, 3}, {9, 4, 5, 6}};
    for (const Geometry& geometry : geometries)
        for (bool flip : {false, true}) {
            const std::string difference = CheckAnyRatio(m_cases.at(index), geometry, flip, kPacked);
            if (!difference.empty())
                return difference;
        }
    return std::string();
}

std::string AnyRatioCaseTable::CheckWritesNothing(size_t index) const
{
    const AnyRatioCase& kernelCase = m_cases.at(index);
    // A fresh engine on which neither table builder has been called, which is the state under
    // test. Both heights write to the same destination, so one check afterwards covers the two
    // calls.
    const CQZ_Scale engine;
    SourceFrame src(64, 4);
    GuardedFrame dst(64, 4);
    for (int height : {4, -4})
        kernelCase.kernel(engine, src.Data(), 0, dst.Data(), 8, height, 0);
    return dst.Untouched() && dst.GuardsIntact() ? std::string() : std::string(kernelCase.name) + " wrote without tables";
}

int DstBytesPerPixel(const AnyRatioCase& kernelCase)
{
    return kernelCase.packer ? kernelCase.packer->bytesPerPixel : 2;
}

std::string CheckAnyRatio(const AnyRatioCase& kernelCase, const Geometry& g, bool flip, const Placement& placement,
                          CpuTier tier)
{
    std::unique_ptr<CQZ_Scale> engine = kernelCase.simdTables ? MakeEngineForTier(tier) : std::make_unique<CQZ_Scale>();
    {
        // MakeEngineForTier drops its override when it returns, so building the tables needs
        // another. The inner block ends this one before the kernel runs.
        ScopedCpuidOverride cpu(kTierProcessors[kernelCase.simdTables ? tier : CPU_TIER_SCALAR].leaf);
        const bool built = kernelCase.simdTables
            ? engine->PrepareResampleTablesSimd(g.srcWidth, g.srcHeight, g.dstWidth, g.dstHeight)
            : engine->PrepareResampleTables(g.srcWidth, g.srcHeight, g.dstWidth, g.dstHeight);
        if (!built)
            return "no tables";
    }
    const int srcRowBytes = kernelCase.srcBytesPerPixel * g.srcWidth;
    const int dstRowBytes = DstBytesPerPixel(kernelCase) * g.dstWidth;
    const int srcPitch = PitchFor(placement.srcPitch, srcRowBytes);
    const int dstPitch = PitchFor(placement.dstPitch, dstRowBytes);
    SourceFrame src(srcRowBytes, g.srcHeight, srcPitch, placement.srcMisalign);
    src.FillNoise(static_cast<uint32_t>(g.srcWidth * 31 + g.dstWidth + 7 * g.dstHeight));
    // Both destinations share one size, pitch and misalignment, so equal indexes in the two blocks
    // mean the same pixel, padding or guard byte.
    GuardedFrame actual(dstRowBytes, g.dstHeight, dstPitch, placement.dstMisalign);
    GuardedFrame expected(dstRowBytes, g.dstHeight, dstPitch, placement.dstMisalign);
    // Only the sign of the height counts, and nothing of the width argument.
    kernelCase.kernel(*engine, src.Data(), srcPitch, actual.Data(), 12345, flip ? -99 : 99, dstPitch);
    // The model reads the same engine as the kernel, so this compares how the tables are applied,
    // not whether their contents are right.
    kernelCase.model(kernelCase, {*engine, src.Data(), src.Pitch(), expected.Data(), expected.Pitch(), flip});
    const std::string difference = FirstDifference(expected.Bytes(), actual.Bytes());
    if (difference.empty())
        return difference;
    std::ostringstream out;
    out << kernelCase.name << " " << g.srcWidth << "x" << g.srcHeight << " -> " << g.dstWidth << "x" << g.dstHeight
        << (flip ? " flipped" : "") << " (" << placement.name << "): " << difference;
    return out.str();
}
