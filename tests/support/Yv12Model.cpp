#include "support/Yv12Model.h"

#include <algorithm>
#include <cstdlib>

namespace {

int FloorQ13(int x, int factor)
{
    const int product = x * factor;
    return product >= 0 ? product / 8192 : -((-product + 8191) / 8192);
}

int SaturateToWord(int value)
{
    return std::clamp(value, -32768, 32767);
}

int SaturateToByte(int value)
{
    return std::clamp(value, 0, 255);
}

// factor x 64 x value plus one half, truncated toward zero: one lane of a table entry.
int EntryLane(double factor, int value)
{
    return static_cast<int>(factor * 64 * value + 0.5);
}

int DestinationRow(int height, int y)
{
    return height < 0 ? -height - 1 - y : y;
}

int BlockSum(const BYTE* plane, int pitch, int firstColumn, int firstRow, int columns, int rows)
{
    int sum = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            sum += plane[static_cast<ptrdiff_t>(pitch) * (firstRow + r) + firstColumn + c];
    return sum;
}

struct Planes {
    const BYTE* y;
    const BYTE* v;
    const BYTE* u;
    int chromaPitch;
};

Planes PlanesOf(const BYTE* src, int pitch, int sourceRows)
{
    Planes planes;
    planes.y = src;
    planes.chromaPitch = pitch / 2;
    planes.v = src + static_cast<ptrdiff_t>(pitch) * sourceRows;
    planes.u = planes.v + static_cast<ptrdiff_t>(planes.chromaPitch) * (sourceRows / 2);
    return planes;
}

// Macropixel j of converted row y: hf x vf block sums of luma and of each chroma plane, the
// chroma from the vf chroma rows of the row pair.
void ModelYuy2Row(const KernelCase& c, const Planes& planes, int pitch, int width, int y, BYTE* out)
{
    const int shift = ShiftOf(c.hf * c.vf);
    const int chromaRow = c.vf * (y / 2);
    for (int j = 0; j < width / 2; ++j) {
        out[4 * j] = static_cast<BYTE>(BlockSum(planes.y, pitch, 2 * c.hf * j, c.vf * y, c.hf, c.vf) >> shift);
        out[4 * j + 1] = static_cast<BYTE>(BlockSum(planes.u, planes.chromaPitch, c.hf * j, chromaRow, c.hf, c.vf) >> shift);
        out[4 * j + 2] = static_cast<BYTE>(BlockSum(planes.y, pitch, 2 * c.hf * j + c.hf, c.vf * y, c.hf, c.vf) >> shift);
        out[4 * j + 3] = static_cast<BYTE>(BlockSum(planes.v, planes.chromaPitch, c.hf * j, chromaRow, c.hf, c.vf) >> shift);
    }
}

// Column x of converted row y from luma (x, y) and chroma (x/2, y/2): the Q13 form in the
// columns of the groups, the table conversion in the whole pairs after them.
void ModelRgbRow(const KernelCase& c, const PixelPacker& packer, const Planes& planes, int pitch, int width, int y,
                 BYTE* out)
{
    const int simdColumns = c.group > 0 ? width / c.group * c.group : 0;
    for (int x = 0; x < width / 2 * 2; ++x) {
        const int luma = planes.y[static_cast<ptrdiff_t>(pitch) * y + x];
        const ptrdiff_t chroma = static_cast<ptrdiff_t>(planes.chromaPitch) * (y / 2) + x / 2;
        int blue, green, red;
        if (x < simdColumns)
            Q13FormModel(luma, planes.u[chroma], planes.v[chroma], blue, green, red);
        else
            TableConversionYv12Model(luma, planes.u[chroma], planes.v[chroma], blue, green, red);
        packer.store(out + packer.bytesPerPixel * x, blue, green, red);
    }
}

} // namespace

const Placement kLumaPitchOnePast = {"luma pitch one past the row", 0, {PITCH_PADDED, 1}, 0, {PITCH_ROUNDED_16, 16}};

const std::vector<Placement>& Yv12Placements()
{
    static const std::vector<Placement> placements = [] {
        std::vector<Placement> all = kPlacements;
        all.push_back(kLumaPitchOnePast);
        return all;
    }();
    return placements;
}

const CQZ_Scale& Yv12Engine()
{
    static const CQZ_Scale engine;
    return engine;
}

Yv12Source::Yv12Source(int width, int rows, int pitch, int misalign)
    : m_width(width), m_rows(rows), m_pitch(pitch), m_misalign(misalign)
{
    const size_t chromaRows = rows / 2;
    if (chromaRows > 0)
        m_size = static_cast<size_t>(pitch) * rows + (pitch / 2) * (2 * chromaRows - 1) + width / 2;
    else
        m_size = rows > 0 ? static_cast<size_t>(pitch) * (rows - 1) + width : 0;
    m_block = AllocateAlignedBlock(misalign + m_size);
    std::fill(m_block.get(), m_block.get() + misalign + m_size, BYTE(0));
}

void Yv12Source::FillNoise(uint32_t seed)
{
    ::FillNoise(m_block.get() + m_misalign, m_size, seed);
}

void Yv12Source::Fill(int y, int u, int v)
{
    for (int r = 0; r < m_rows; ++r)
        std::fill(Luma(r), Luma(r) + m_width, static_cast<BYTE>(y));
    for (int r = 0; r < m_rows / 2; ++r) {
        std::fill(V(r), V(r) + m_width / 2, static_cast<BYTE>(v));
        std::fill(U(r), U(r) + m_width / 2, static_cast<BYTE>(u));
    }
}

void Q13FormModel(int y, int u, int v, int& blue, int& green, int& red)
{
    const int luma = FloorQ13(std::max(y - 16, 0), 9535);
    const int cu = u - 128, cv = v - 128;
    const int greenTerm = SaturateToWord(FloorQ13(cu, -3203) + FloorQ13(cv, -6660));
    blue = SaturateToByte(SaturateToWord(luma + FloorQ13(cu, 16531)));
    green = SaturateToByte(SaturateToWord(luma + greenTerm));
    red = SaturateToByte(SaturateToWord(luma + FloorQ13(cv, 13074)));
}

void TableConversionYv12Model(int y, int u, int v, int& blue, int& green, int& red)
{
    const int luma = EntryLane(1.164, std::clamp(y, 16, 235) - 16);
    const int cu = std::clamp(u, 16, 240) - 128, cv = std::clamp(v, 16, 240) - 128;
    blue = SaturateToByte((luma + EntryLane(2.018, cu)) >> 6);
    green = SaturateToByte((luma + EntryLane(-0.391, cu) + EntryLane(-0.813, cv)) >> 6);
    red = SaturateToByte((luma + EntryLane(1.596, cv)) >> 6);
}

Yv12CaseTable::Yv12CaseTable(const char* name, const PixelPacker* packer, std::vector<KernelCase> cases)
    : m_name(name), m_packer(packer), m_cases(std::move(cases))
{
}

const KernelCase& Yv12CaseTable::Find(ScaleKernelFn kernel) const
{
    for (const KernelCase& kernelCase : m_cases) {
        if (kernelCase.kernel == kernel)
            return kernelCase;
    }
    std::abort();
}

void Yv12CaseTable::Model(const KernelCase& kernelCase, const ModelArgs& args) const
{
    const int rows = std::abs(args.height);
    const Planes planes = PlanesOf(args.src, args.srcPitch, kernelCase.vf * rows);
    for (int y = 0; y < rows / 2 * 2; ++y) {
        BYTE* out = args.dst + static_cast<ptrdiff_t>(args.dstPitch) * DestinationRow(args.height, y);
        if (m_packer)
            ModelRgbRow(kernelCase, *m_packer, planes, args.srcPitch, args.width, y, out);
        else
            ModelYuy2Row(kernelCase, planes, args.srcPitch, args.width, y, out);
    }
}

std::vector<ModelCheckedKernels::Kernel> Yv12CaseTable::Kernels() const
{
    std::vector<Kernel> kernels;
    for (const KernelCase& kernelCase : m_cases)
        kernels.push_back({kernelCase.name, kernelCase.kernel, kernelCase.group > 0});
    return kernels;
}

std::string Yv12CaseTable::CheckBriefly(size_t index) const
{
    const KernelCase& kernelCase = m_cases.at(index);
    const Sweep sweep = {{9, 2 * std::max(kernelCase.group, 1) + 3}, {2, -5}, {kPacked}};
    return CheckYv12Sweep(*this, kernelCase, sweep);
}

std::string Yv12CaseTable::CheckWritesNothing(size_t index) const
{
    const KernelCase& kernelCase = m_cases.at(index);
    const struct {
        int width, height;
    } sizes[] = {{0, 2}, {0, -2}, {8, 0}, {32, 0}, {32, 1}, {32, -1}};
    Yv12Source src(8 * 32, 8 * 2, 8 * 32);
    for (const auto& size : sizes) {
        GuardedFrame dst(DstBytesPerPixel() * 32, 2);
        kernelCase.kernel(Yv12Engine(), src.Data(), 0, dst.Data(), size.width, size.height, 0);
        if (!dst.Untouched() || !dst.GuardsIntact())
            return DescribeCall(kernelCase.name, size.width, size.height, kPacked) + " wrote";
    }
    return std::string();
}

Yv12Run::Yv12Run(const Yv12CaseTable& table, const KernelCase& kernelCase, int width, int height,
                 const Placement& placement)
    : m_table(table), m_case(kernelCase), m_width(width), m_height(height), m_placement(placement),
      m_srcPitch(PitchFor(placement.srcPitch, kernelCase.hf * width)),
      m_dstPitch(PitchFor(placement.dstPitch, table.DstBytesPerPixel() * width)),
      m_src(kernelCase.hf * width, kernelCase.vf * std::abs(height), m_srcPitch > 0 ? m_srcPitch : kernelCase.hf * width,
            placement.srcMisalign)
{
    m_src.FillNoise(static_cast<uint32_t>(width * 131 + height * 7 + m_srcPitch));
}

std::vector<BYTE> Yv12Run::Run() const
{
    GuardedFrame dst(m_table.DstBytesPerPixel() * m_width, std::abs(m_height), m_dstPitch, m_placement.dstMisalign);
    m_case.kernel(Yv12Engine(), m_src.Data(), m_srcPitch, dst.Data(), m_width, m_height, m_dstPitch);
    return dst.Bytes();
}

std::vector<BYTE> Yv12Run::Model() const
{
    GuardedFrame dst(m_table.DstBytesPerPixel() * m_width, std::abs(m_height), m_dstPitch, m_placement.dstMisalign);
    m_table.Model(m_case, {m_src.Data(), m_src.Pitch(), dst.Data(), m_width, m_height, dst.Pitch()});
    return dst.Bytes();
}

std::string Yv12Run::Check() const
{
    const std::string difference = FirstDifference(Model(), Run());
    return difference.empty() ? difference : DescribeCall(m_case.name, m_width, m_height, m_placement) + ": " + difference;
}

bool Yv12Run::AllFourAligned() const
{
    GuardedFrame dst(m_table.DstBytesPerPixel() * m_width, std::abs(m_height), m_dstPitch, m_placement.dstMisalign);
    return IsOn16Bytes(m_src.Data()) && m_src.Pitch() % 16 == 0 && IsOn16Bytes(dst.Data()) && dst.Pitch() % 16 == 0;
}

std::string CheckYv12Sweep(const Yv12CaseTable& table, const KernelCase& kernelCase, const Sweep& sweep)
{
    for (const Placement& placement : sweep.placements)
        for (int width : sweep.widths)
            for (int height : sweep.heights) {
                const std::string difference = Yv12Run(table, kernelCase, width, height, placement).Check();
                if (!difference.empty())
                    return difference;
            }
    return std::string();
}
