// YUY2-to-YUY2 kernels against reference arithmetic: row copy, point sampling, box averaging
// in every tier (group columns with rounding cascades, leftovers with truncating sums), field
// heights, flips, alignments and pitches, and the nearest-neighbour kernel over index tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "engine/CQZ_Scale.h"
#include "kernels/yuv/Yuy2ToYuy2.h"
#include "support/CpuOverride.h"
#include "support/Frames.h"

namespace {

const size_t kBlockAlignment = 64;
const BYTE kGuard = GuardedFrame::kGuard;
const int kGuardBytes = GuardedFrame::kGuardBytes;

BYTE* AllocateBlock(size_t size)
{
    return static_cast<BYTE*>(::operator new(size == 0 ? 1 : size, std::align_val_t(kBlockAlignment)));
}

void FreeBlock(BYTE* block)
{
    ::operator delete(block, std::align_val_t(kBlockAlignment));
}

// A source frame that starts `misalign` bytes past a 64-byte boundary and ends at its last
// pixel, so the sanitizer sees any read past it.
class PlacedSource {
public:
    PlacedSource(int rowBytes, int rows, int pitch, int misalign)
        : m_pitch(pitch > 0 ? pitch : rowBytes), m_misalign(misalign),
          m_size(rows > 0 ? static_cast<size_t>(m_pitch) * (rows - 1) + rowBytes : 0),
          m_block(AllocateBlock(misalign + m_size))
    {
    }
    ~PlacedSource() { FreeBlock(m_block); }
    PlacedSource(const PlacedSource&) = delete;
    PlacedSource& operator=(const PlacedSource&) = delete;

    const BYTE* Data() const { return m_block + m_misalign; }
    BYTE* Row(int row) { return m_block + m_misalign + static_cast<size_t>(m_pitch) * row; }
    const BYTE* Row(int row) const { return Data() + static_cast<size_t>(m_pitch) * row; }
    int Pitch() const { return m_pitch; }

    void FillNoise(uint32_t seed)
    {
        uint32_t state = seed * 2654435761u + 7;
        for (size_t i = 0; i < m_size; ++i) {
            state = state * 1664525u + 1013904223u;
            m_block[m_misalign + i] = static_cast<BYTE>(state >> 24);
        }
    }

private:
    int m_pitch;
    int m_misalign;
    size_t m_size;
    BYTE* m_block;
};

// A destination `misalign` bytes past a 64-byte boundary inside guard bytes; the whole block,
// guards and row padding included, is compared against the expected bytes.
class PlacedDestination {
public:
    PlacedDestination(int rowBytes, int rows, int pitch, int misalign)
        : m_pitch(pitch > 0 ? pitch : rowBytes), m_offset(kGuardBytes + misalign),
          m_size(m_offset + static_cast<size_t>(m_pitch) * rows + kGuardBytes), m_block(AllocateBlock(m_size))
    {
        for (size_t i = 0; i < m_size; ++i)
            m_block[i] = kGuard;
    }
    ~PlacedDestination() { FreeBlock(m_block); }
    PlacedDestination(const PlacedDestination&) = delete;
    PlacedDestination& operator=(const PlacedDestination&) = delete;

    BYTE* Data() { return m_block + m_offset; }
    int Pitch() const { return m_pitch; }
    std::vector<BYTE> Bytes() const { return std::vector<BYTE>(m_block, m_block + m_size); }
    size_t Offset(int row, int byte) const { return m_offset + static_cast<size_t>(m_pitch) * row + byte; }

private:
    int m_pitch;
    size_t m_offset;
    size_t m_size;
    BYTE* m_block;
};

bool IsAligned16(const void* p)
{
    return reinterpret_cast<uintptr_t>(p) % 16 == 0;
}

// The source rows in reading order: bottom-up for a negative height.
const BYTE* RowRead(const PlacedSource& src, int sourceRows, int height, int i)
{
    return src.Row(height < 0 ? sourceRows - 1 - i : i);
}

enum PitchKind { PITCH_PACKED, PITCH_NEGATIVE, PITCH_ALIGNED, PITCH_UNALIGNED };

// The pitch argument: 0, or any negative value, for packed rows.
int PitchFor(PitchKind kind, int rowBytes)
{
    switch (kind) {
    case PITCH_NEGATIVE: return -(rowBytes + 32);
    case PITCH_ALIGNED: return (rowBytes + 31) / 16 * 16;
    case PITCH_UNALIGNED: return rowBytes + 6;
    default: return 0;
    }
}

struct Placement {
    const char* name;
    int srcMisalign;
    PitchKind srcPitch;
    int dstMisalign;
    PitchKind dstPitch;
};

const Placement kAllAligned = {"all aligned", 0, PITCH_ALIGNED, 0, PITCH_ALIGNED};
const Placement kPacked = {"packed", 0, PITCH_PACKED, 0, PITCH_PACKED};
const Placement kUnalignedPitches = {"unaligned pitches", 3, PITCH_UNALIGNED, 2, PITCH_UNALIGNED};
// A negative pitch means packed rows too; it is no flip.
const Placement kNegativePitches = {"negative pitches", 0, PITCH_NEGATIVE, 0, PITCH_NEGATIVE};
const Placement kPlacements[] = {
    kAllAligned,
    {"source misaligned", 1, PITCH_ALIGNED, 0, PITCH_ALIGNED},
    {"source pitch misaligned", 0, PITCH_UNALIGNED, 0, PITCH_ALIGNED},
    {"destination misaligned", 0, PITCH_ALIGNED, 4, PITCH_ALIGNED},
    {"destination pitch misaligned", 0, PITCH_ALIGNED, 0, PITCH_UNALIGNED},
    kUnalignedPitches,
    kPacked,
    kNegativePitches,
};

std::string Describe(const char* kernel, int width, int height, const Placement& placement)
{
    std::ostringstream out;
    out << kernel << " width " << width << " height " << height << " (" << placement.name << ")";
    return out.str();
}

// ---- Box averaging ----

enum Arithmetic {
    SUM_AND_SHIFT,                  // scalar: sum of every sample, truncated
    ROUNDING_CASCADE,               // rows folded by rounding averages, then truncated sums
    ROUNDING_CASCADE_PAIRED_HALVES, // MMX hf 8: halves of each span averaged before the sum
};

struct AverageKernel {
    const char* name;
    ScaleKernelFn fn;
    int hf;
    int vf;
    Arithmetic arithmetic;
    int group;    // destination pixels per SIMD group; 0 for the scalar kernels
    int mmxGroup; // group of the MMX kernel that takes the leftovers first, else 0
};

#define SCALAR(fn, hf, vf) {#fn, &fn, hf, vf, SUM_AND_SHIFT, 0, 0}
#define SIMD(fn, hf, vf, arithmetic, group) {#fn, &fn, hf, vf, arithmetic, group, 0}

const AverageKernel kAverageKernels[] = {
    SCALAR(Yuy2ToYuy2_Half, 2, 2),
    SCALAR(Yuy2ToYuy2_Quarter, 4, 4),
    SCALAR(Yuy2ToYuy2_HalfH, 2, 1),
    SCALAR(Yuy2ToYuy2_QuarterHHalfV, 4, 2),
    SCALAR(Yuy2ToYuy2_HalfV, 1, 2),
    SCALAR(Yuy2ToYuy2_Eighth, 8, 8),
    SCALAR(Yuy2ToYuy2_EighthHQuarterV, 8, 4),
    SIMD(Yuy2ToYuy2_Half_MMX, 2, 2, ROUNDING_CASCADE, 4),
    SIMD(Yuy2ToYuy2_Quarter_MMX, 4, 4, ROUNDING_CASCADE, 2),
    SIMD(Yuy2ToYuy2_HalfH_MMX, 2, 1, ROUNDING_CASCADE, 4),
    SIMD(Yuy2ToYuy2_QuarterHHalfV_MMX, 4, 2, ROUNDING_CASCADE, 2),
    SIMD(Yuy2ToYuy2_HalfV_MMX, 1, 2, ROUNDING_CASCADE, 4),
    SIMD(Yuy2ToYuy2_Eighth_MMX, 8, 8, ROUNDING_CASCADE_PAIRED_HALVES, 2),
    SIMD(Yuy2ToYuy2_EighthHQuarterV_MMX, 8, 4, ROUNDING_CASCADE_PAIRED_HALVES, 2),
    SIMD(Yuy2ToYuy2_Half_SSE2, 2, 2, ROUNDING_CASCADE, 8),
    SIMD(Yuy2ToYuy2_Quarter_SSE2, 4, 4, ROUNDING_CASCADE, 8),
    SIMD(Yuy2ToYuy2_HalfH_SSE2, 2, 1, ROUNDING_CASCADE, 8),
    SIMD(Yuy2ToYuy2_QuarterHHalfV_SSE2, 4, 2, ROUNDING_CASCADE, 8),
    {"Yuy2ToYuy2_HalfV_SSE2", &Yuy2ToYuy2_HalfV_SSE2, 1, 2, ROUNDING_CASCADE, 16, 4},
    SIMD(Yuy2ToYuy2_Eighth_SSE2, 8, 8, ROUNDING_CASCADE, 4),
    SIMD(Yuy2ToYuy2_EighthHQuarterV_SSE2, 8, 4, ROUNDING_CASCADE, 4),
    SIMD(Yuy2ToYuy2_Half_SSE3, 2, 2, ROUNDING_CASCADE, 8),
    SIMD(Yuy2ToYuy2_Quarter_SSE3, 4, 4, ROUNDING_CASCADE, 8),
    SIMD(Yuy2ToYuy2_HalfH_SSE3, 2, 1, ROUNDING_CASCADE, 8),
    SIMD(Yuy2ToYuy2_QuarterHHalfV_SSE3, 4, 2, ROUNDING_CASCADE, 8),
    {"Yuy2ToYuy2_HalfV_SSE3", &Yuy2ToYuy2_HalfV_SSE3, 1, 2, ROUNDING_CASCADE, 16, 4},
    SIMD(Yuy2ToYuy2_Eighth_SSE3, 8, 8, ROUNDING_CASCADE, 4),
    SIMD(Yuy2ToYuy2_EighthHQuarterV_SSE3, 8, 4, ROUNDING_CASCADE, 4),
    SIMD(Yuy2ToYuy2_Half_SSSE3, 2, 2, ROUNDING_CASCADE, 8),
    SIMD(Yuy2ToYuy2_Quarter_SSSE3, 4, 4, ROUNDING_CASCADE, 8),
    SIMD(Yuy2ToYuy2_HalfH_SSSE3, 2, 1, ROUNDING_CASCADE, 8),
    SIMD(Yuy2ToYuy2_QuarterHHalfV_SSSE3, 4, 2, ROUNDING_CASCADE, 8),
    SIMD(Yuy2ToYuy2_Eighth_SSSE3, 8, 8, ROUNDING_CASCADE, 4),
    SIMD(Yuy2ToYuy2_EighthHQuarterV_SSSE3, 8, 4, ROUNDING_CASCADE, 4),
};

bool IsField(int vf, int rows)
{
    return vf > 1 && (rows == 480 / vf || rows == 576 / vf);
}

int Log2(int n)
{
    int shift = 0;
    while ((1 << shift) < n)
        ++shift;
    return shift;
}

// The arithmetic of each destination pair: whole SIMD groups first, then the MMX groups of
// the leftovers where the chain has them, then the scalar kernel.
std::vector<Arithmetic> PairArithmetic(const AverageKernel& k, int width)
{
    std::vector<Arithmetic> pairs(width > 0 ? width / 2 : 0, SUM_AND_SHIFT);
    int start = 0;
    auto cover = [&](int group, Arithmetic arithmetic) {
        const int columns = (width - start) / group * group;
        for (int c = start; c < start + columns; c += 2)
            pairs[c / 2] = arithmetic;
        start += columns;
    };
    if (k.group > 0 && width > 0)
        cover(k.group, k.arithmetic);
    if (k.mmxGroup > 0 && width > 0)
        cover(k.mmxGroup, ROUNDING_CASCADE);
    return pairs;
}

// One byte (0 Y0, 1 U, 2 Y1, 3 V) of destination pair j of row y.
int ReferenceByte(const AverageKernel& k, Arithmetic arithmetic, const PlacedSource& src, int height, int y,
                  int j, int position)
{
    const int rows = std::abs(height);
    const int sourceRows = k.vf * rows;
    const int rowSpacing = IsField(k.vf, rows) ? 2 : 1;
    const int first = position == 2 ? 2 * k.hf : position;
    const int step = (position & 1) ? 4 : 2;

    std::vector<int> sums(k.hf, 0);
    std::vector<int> folded(k.hf, 0);
    int rowsUsed = 0;
    for (int r = 0; r < k.vf; r += rowSpacing, ++rowsUsed) {
        const BYTE* row = RowRead(src, sourceRows, height, k.vf * y + r);
        for (int t = 0; t < k.hf; ++t) {
            const int sample = row[4 * k.hf * j + first + step * t];
            sums[t] += sample;
            folded[t] = r == 0 ? sample : (folded[t] + sample + 1) >> 1;
        }
    }
    int total = 0;
    if (arithmetic == SUM_AND_SHIFT) {
        for (int s : sums)
            total += s;
        return total >> Log2(k.hf * rowsUsed);
    }
    if (arithmetic == ROUNDING_CASCADE_PAIRED_HALVES) {
        // Luma: pixel t with pixel t + 4; chroma: pair m with pair m + 2 in each run of four.
        const int partner[2][4] = {{4, 5, 6, 7}, {2, 3, 6, 7}};
        const int base[2][4] = {{0, 1, 2, 3}, {0, 1, 4, 5}};
        const int kind = position & 1;
        for (int i = 0; i < 4; ++i)
            total += (folded[base[kind][i]] + folded[partner[kind][i]] + 1) >> 1;
        return total >> 2;
    }
    for (int f : folded)
        total += f;
    return total >> Log2(k.hf);
}

std::vector<BYTE> ExpectedAverage(const AverageKernel& k, const PlacedSource& src, int width, int height,
                                  const PlacedDestination& dst)
{
    std::vector<BYTE> expected = dst.Bytes();
    const std::vector<Arithmetic> pairs = PairArithmetic(k, width);
    for (int y = 0; y < std::abs(height); ++y)
        for (size_t j = 0; j < pairs.size(); ++j)
            for (int position = 0; position < 4; ++position)
                expected[dst.Offset(y, 4 * static_cast<int>(j) + position)] =
                    static_cast<BYTE>(ReferenceByte(k, pairs[j], src, height, y, static_cast<int>(j), position));
    return expected;
}

// Runs the kernel on a noise frame and returns the first difference from the reference.
std::string CheckAverage(const AverageKernel& k, int width, int height, const Placement& placement,
                         bool* alignedPathTaken = nullptr)
{
    const int rows = std::abs(height);
    const int srcRowBytes = 2 * k.hf * width;
    const int srcPitch = PitchFor(placement.srcPitch, srcRowBytes);
    const int dstPitch = PitchFor(placement.dstPitch, 2 * width);
    PlacedSource src(srcRowBytes, k.vf * rows, srcPitch, placement.srcMisalign);
    src.FillNoise(static_cast<uint32_t>(width * 131 + height));
    PlacedDestination dst(2 * width, rows, dstPitch, placement.dstMisalign);
    const std::vector<BYTE> expected = ExpectedAverage(k, src, width, height, dst);

    if (alignedPathTaken) {
        const BYTE* firstRead = RowRead(src, k.vf * rows, height, 0);
        *alignedPathTaken = IsAligned16(firstRead) && src.Pitch() % 16 == 0 && IsAligned16(dst.Data())
            && dst.Pitch() % 16 == 0;
    }
    CQZ_Scale engine;
    k.fn(engine, src.Data(), srcPitch, dst.Data(), width, height, dstPitch);
    return FirstDifference(expected, dst.Bytes());
}

TEST(Yuy2ToYuy2Average, EveryTierMatchesItsArithmeticAtEveryWidthAndFlip)
{
    const int heights[] = {1, -1, 3, -2};
    for (const AverageKernel& k : kAverageKernels) {
        const int widest = k.group > 0 ? 2 * k.group + 1 : 9;
        for (int width = 0; width <= widest; ++width)
            for (int height : heights)
                ASSERT_EQ(CheckAverage(k, width, height, kPacked), "") << Describe(k.name, width, height, kPacked);
    }
}

TEST(Yuy2ToYuy2Average, AlignedAndUnalignedPathsGiveTheSameBytes)
{
    for (const AverageKernel& k : kAverageKernels) {
        const int widths[] = {k.group > 0 ? k.group : 2, 2 * (k.group + k.mmxGroup) + 3};
        for (int width : widths) {
            for (int height : {2, -3}) {
                for (const Placement& placement : kPlacements) {
                    bool aligned = false;
                    ASSERT_EQ(CheckAverage(k, width, height, placement, &aligned), "")
                        << Describe(k.name, width, height, placement);
                    if (&placement == &kPlacements[0]) {
                        ASSERT_TRUE(aligned) << "the aligned case must take the aligned path";
                    }
                }
            }
        }
    }
}

TEST(Yuy2ToYuy2Average, FieldHeightsAverageOneFieldInEveryTier)
{
    for (const AverageKernel& k : kAverageKernels) {
        if (k.vf == 1)
            continue;
        const int fieldA = 480 / k.vf;
        const int fieldB = 576 / k.vf;
        const int widths[] = {k.group + 3, 2 * (k.group + k.mmxGroup) + 7};
        for (int width : widths)
            for (int height : {fieldA, -fieldB, fieldA + 1, -(fieldB - 1)})
                ASSERT_EQ(CheckAverage(k, width, height, kAllAligned), "")
                    << Describe(k.name, width, height, kAllAligned);
    }
}

const AverageKernel& ScalarKernelOf(const AverageKernel& k)
{
    for (const AverageKernel& scalar : kAverageKernels) {
        if (scalar.group == 0 && scalar.hf == k.hf && scalar.vf == k.vf)
            return scalar;
    }
    return k;
}

// One source row per block (HalfH, and field heights with vf 2): no rounding, so every tier
// gives the scalar kernel's bytes.
TEST(Yuy2ToYuy2Average, OneRowPerBlockGivesTheScalarBytesInEveryTier)
{
    CQZ_Scale engine;
    for (const AverageKernel& k : kAverageKernels) {
        if (k.group == 0 || k.vf > 2)
            continue;
        const AverageKernel& scalar = ScalarKernelOf(k);
        const int width = 2 * (k.group + k.mmxGroup) + 5;
        const int heights[] = {k.vf == 1 ? 7 : 240, k.vf == 1 ? -7 : -288};
        for (int height : heights) {
            const int rows = std::abs(height);
            PlacedSource src(2 * k.hf * width, k.vf * rows, 0, 0);
            src.FillNoise(static_cast<uint32_t>(height));
            PlacedDestination simd(2 * width, rows, 0, 0);
            PlacedDestination reference(2 * width, rows, 0, 0);
            k.fn(engine, src.Data(), 0, simd.Data(), width, height, 0);
            scalar.fn(engine, src.Data(), 0, reference.Data(), width, height, 0);
            ASSERT_EQ(FirstDifference(reference.Bytes(), simd.Bytes()), "") << k.name << " height " << height;
        }
    }
}

TEST(Yuy2ToYuy2Average, ZeroSizesWriteNothing)
{
    CQZ_Scale engine;
    BYTE src[64] = {};
    for (const AverageKernel& k : kAverageKernels) {
        PlacedDestination dst(64, 2, 0, 0);
        const std::vector<BYTE> before = dst.Bytes();
        k.fn(engine, src, 0, dst.Data(), 32, 0, 0);
        k.fn(engine, src, 0, dst.Data(), 0, 2, 0);
        EXPECT_EQ(FirstDifference(before, dst.Bytes()), "") << k.name;
    }
}

// The MMX kernels, and the 16-byte ones that hand leftovers to them, leave the x87 unit usable.
TEST(Yuy2ToYuy2Average, FloatingPointWorksAfterEverySimdKernel)
{
    CQZ_Scale engine;
    for (const AverageKernel& k : kAverageKernels) {
        if (k.group == 0)
            continue;
        const int width = 2 * (k.group + k.mmxGroup) + 3;
        PlacedSource src(2 * k.hf * width, 2 * k.vf, 0, 0);
        src.FillNoise(11);
        PlacedDestination dst(2 * width, 2, 0, 0);
        k.fn(engine, src.Data(), 0, dst.Data(), width, 2, 0);
        volatile long double x87 = 1.25L;
        EXPECT_EQ(x87 * 3 + 0.5L, 4.25L) << k.name;
    }
}

// Every SIMD kernel of the 16-byte tiers, by mode.
const ScaleKernelFn kSse2Sse3Ssse3[][3] = {
    {&Yuy2ToYuy2_Half_SSE2, &Yuy2ToYuy2_Half_SSE3, &Yuy2ToYuy2_Half_SSSE3},
    {&Yuy2ToYuy2_Quarter_SSE2, &Yuy2ToYuy2_Quarter_SSE3, &Yuy2ToYuy2_Quarter_SSSE3},
    {&Yuy2ToYuy2_HalfH_SSE2, &Yuy2ToYuy2_HalfH_SSE3, &Yuy2ToYuy2_HalfH_SSSE3},
    {&Yuy2ToYuy2_QuarterHHalfV_SSE2, &Yuy2ToYuy2_QuarterHHalfV_SSE3, &Yuy2ToYuy2_QuarterHHalfV_SSSE3},
    {&Yuy2ToYuy2_HalfV_SSE2, &Yuy2ToYuy2_HalfV_SSE3, nullptr},
    {&Yuy2ToYuy2_Eighth_SSE2, &Yuy2ToYuy2_Eighth_SSE3, &Yuy2ToYuy2_Eighth_SSSE3},
    {&Yuy2ToYuy2_EighthHQuarterV_SSE2, &Yuy2ToYuy2_EighthHQuarterV_SSE3, &Yuy2ToYuy2_EighthHQuarterV_SSSE3},
};

TEST(Yuy2ToYuy2Average, Sse2Sse3AndSsse3GiveIdenticalBytes)
{
    const int width = 37;
    const int height = -5;
    CQZ_Scale engine;
    for (const auto& tiers : kSse2Sse3Ssse3) {
        PlacedSource src(2 * 8 * width, 8 * 5, 0, 1);
        src.FillNoise(99);
        std::vector<BYTE> first;
        for (ScaleKernelFn fn : tiers) {
            if (!fn)
                continue;
            PlacedDestination dst(2 * width, 5, 0, 0);
            fn(engine, src.Data(), 2 * 8 * width, dst.Data(), width, height, 0);
            if (first.empty())
                first = dst.Bytes();
            EXPECT_EQ(FirstDifference(first, dst.Bytes()), "") << KernelName(fn);
        }
    }
}

// Sources whose every byte is the same for each block row (in reading order), or the same
// in every row: luma 0 for pixels 0-3 and 1 for pixels 4-7 of each run of eight, chroma 0
// for pairs 0-1 and 1 for pairs 2-3 of each run of four.
enum BlockPattern { ROWS_OF_ONE_VALUE, LOW_AND_HIGH_HALVES };

BYTE HalvesByte(int b)
{
    return static_cast<BYTE>((b & 1) ? (b / 4) % 4 >= 2 : (b / 2) % 8 >= 4);
}

struct TierCase {
    const char* what;
    ScaleMode mode;
    int hf, vf;
    int height;
    int width;
    BlockPattern pattern;
    BYTE rowValues[8]; // block rows in reading order
    int scalar, mmx, sse; // every destination byte in each tier; sse covers SSE2, SSE3 and SSSE3
};

const TierCase kTierCases[] = {
    {"quarter cascade", SCALE_QUARTER, 4, 4, 2, 16, ROWS_OF_ONE_VALUE, {0, 0, 0, 255}, 63, 128, 128},
    {"quarter cascade flipped", SCALE_QUARTER, 4, 4, -2, 16, ROWS_OF_ONE_VALUE, {0, 0, 0, 255}, 63, 128, 128},
    {"half frame", SCALE_HALF, 2, 2, 241, 16, ROWS_OF_ONE_VALUE, {10, 201}, 105, 106, 106},
    {"half field", SCALE_HALF, 2, 2, 240, 22, ROWS_OF_ONE_VALUE, {10, 201}, 10, 10, 10},
    {"half field flipped", SCALE_HALF, 2, 2, -288, 22, ROWS_OF_ONE_VALUE, {10, 201}, 10, 10, 10},
    {"half frame below field", SCALE_HALF, 2, 2, -239, 16, ROWS_OF_ONE_VALUE, {10, 201}, 105, 106, 106},
    {"quarter-h half-v field", SCALE_QUARTER_H_HALF_V, 4, 2, 288, 22, ROWS_OF_ONE_VALUE, {10, 201}, 10, 10, 10},
    {"quarter-h half-v at 120", SCALE_QUARTER_H_HALF_V, 4, 2, -120, 16, ROWS_OF_ONE_VALUE, {10, 201}, 105, 106,
     106},
    {"half-v field", SCALE_HALF_V, 1, 2, 240, 22, ROWS_OF_ONE_VALUE, {10, 201}, 10, 10, 10},
    {"half-v frame", SCALE_HALF_V, 1, 2, 287, 16, ROWS_OF_ONE_VALUE, {10, 201}, 105, 106, 106},
    {"eighth cascade", SCALE_EIGHTH, 8, 8, 3, 16, ROWS_OF_ONE_VALUE, {0, 0, 0, 0, 0, 0, 0, 255}, 31, 128, 128},
    {"eighth field", SCALE_EIGHTH, 8, 8, 60, 16, ROWS_OF_ONE_VALUE, {0, 99, 0, 99, 0, 99, 255, 99}, 63, 128,
     128},
    {"eighth halves", SCALE_EIGHTH, 8, 8, -5, 16, LOW_AND_HIGH_HALVES, {}, 0, 1, 0},
    {"eighth-h quarter-v cascade", SCALE_EIGHTH_H_QUARTER_V, 8, 4, 7, 16, ROWS_OF_ONE_VALUE, {0, 0, 0, 255}, 63,
     128, 128},
    {"eighth-h quarter-v field halves", SCALE_EIGHTH_H_QUARTER_V, 8, 4, -144, 16, LOW_AND_HIGH_HALVES, {}, 0, 1,
     0},
};

void FillBlockPattern(PlacedSource& src, const TierCase& c, int sourceRows)
{
    for (int row = 0; row < sourceRows; ++row) {
        const int readIndex = c.height < 0 ? sourceRows - 1 - row : row;
        for (int b = 0; b < 2 * c.hf * c.width; ++b)
            src.Row(row)[b] = c.pattern == LOW_AND_HIGH_HALVES ? HalvesByte(b) : c.rowValues[readIndex % c.vf];
    }
}

int ExpectedForTier(const TierCase& c, CpuTier tier)
{
    return tier == CPU_TIER_SCALAR ? c.scalar : tier == CPU_TIER_MMX ? c.mmx : c.sse;
}

// Each tier's cell: truncating sums in the scalar kernels, rounding row cascades in the SIMD
// ones, one field at the field heights, paired halves only in the MMX kernels with hf 8.
TEST(Yuy2ToYuy2Average, BlockValuesOfEveryTierCell)
{
    for (const TierCase& c : kTierCases) {
        const int rows = std::abs(c.height);
        PlacedSource src(2 * c.hf * c.width, c.vf * rows, 0, 0);
        FillBlockPattern(src, c, c.vf * rows);
        for (const TierProcessor& processor : kTierProcessors) {
            std::unique_ptr<CQZ_Scale> engine = MakeEngine(processor.leaf);
            PlacedDestination dst(2 * c.width, rows, 0, 0);
            std::vector<BYTE> expected = dst.Bytes();
            for (int y = 0; y < rows; ++y)
                for (int b = 0; b < 2 * c.width; ++b)
                    expected[dst.Offset(y, b)] = static_cast<BYTE>(ExpectedForTier(c, processor.tier));
            engine->RunKernel(FILTER_AVERAGE, PF_YUY2, PF_YUY2, c.mode, src.Data(), 0, dst.Data(), c.width,
                              c.height, 0);
            ASSERT_EQ(FirstDifference(expected, dst.Bytes()), "") << c.what << " on " << processor.name;
        }
    }
}

TEST(Yuy2ToYuy2Average, BelowOneGroupTheScalarKernelWritesEveryPair)
{
    const int width = 6;
    PlacedSource src(2 * 2 * width, 2 * 3, 0, 0);
    src.FillNoise(5);
    CQZ_Scale engine;
    PlacedDestination simd(2 * width, 3, 0, 0);
    PlacedDestination scalar(2 * width, 3, 0, 0);
    Yuy2ToYuy2_Half_SSE2(engine, src.Data(), 0, simd.Data(), width, 3, 0);
    Yuy2ToYuy2_Half(engine, src.Data(), 0, scalar.Data(), width, 3, 0);
    EXPECT_EQ(FirstDifference(scalar.Bytes(), simd.Bytes()), "");
}

// ---- Row copy and point sampling ----

struct DropKernel {
    const char* name;
    ScaleKernelFn fn;
    int hf;
    int vf;
};

#define DROP(fn, hf, vf) {#fn, &fn, hf, vf}

const DropKernel kDropKernels[] = {
    DROP(Yuy2ToYuy2_1x1, 1, 1),
    DROP(Yuy2ToYuy2_Half_Drop, 2, 2),
    DROP(Yuy2ToYuy2_Quarter_Drop, 4, 4),
    DROP(Yuy2ToYuy2_HalfH_Drop, 2, 1),
    DROP(Yuy2ToYuy2_QuarterHHalfV_Drop, 4, 2),
    DROP(Yuy2ToYuy2_HalfV_Drop, 1, 2),
    DROP(Yuy2ToYuy2_Eighth_Drop, 8, 8),
    DROP(Yuy2ToYuy2_EighthHQuarterV_Drop, 8, 4),
};

// Bytes 0, 1, 2 hf and 3 of each block of the first row read: the bottom row when flipped.
std::vector<BYTE> ExpectedDrop(const DropKernel& k, const PlacedSource& src, int width, int height,
                               const PlacedDestination& dst)
{
    std::vector<BYTE> expected = dst.Bytes();
    const int rows = std::abs(height);
    const int sourceRows = k.vf * rows;
    for (int y = 0; y < rows; ++y) {
        const BYTE* row = src.Row(height >= 0 ? k.vf * y : sourceRows - 1 - k.vf * y);
        for (int j = 0; j < width / 2; ++j) {
            const int offsets[4] = {0, 1, 2 * k.hf, 3};
            for (int position = 0; position < 4; ++position)
                expected[dst.Offset(y, 4 * j + position)] = row[4 * k.hf * j + offsets[position]];
        }
    }
    return expected;
}

TEST(Yuy2ToYuy2Drop, EveryKernelTakesTheFirstRowReadOfEachBlock)
{
    const Placement placements[] = {kPacked, kUnalignedPitches, kNegativePitches};
    CQZ_Scale engine;
    for (const DropKernel& k : kDropKernels)
        for (const Placement& placement : placements)
            for (int width = 0; width <= 9; ++width)
                for (int height : {1, -1, 2, -3, 0}) {
                    const int rows = std::abs(height);
                    const int srcPitch = PitchFor(placement.srcPitch, 2 * k.hf * width);
                    const int dstPitch = PitchFor(placement.dstPitch, 2 * width);
                    PlacedSource src(2 * k.hf * width, k.vf * rows, srcPitch, placement.srcMisalign);
                    src.FillNoise(static_cast<uint32_t>(width + 17 * height));
                    PlacedDestination dst(2 * width, rows, dstPitch, placement.dstMisalign);
                    const std::vector<BYTE> expected = ExpectedDrop(k, src, width, height, dst);
                    k.fn(engine, src.Data(), srcPitch, dst.Data(), width, height, dstPitch);
                    ASSERT_EQ(FirstDifference(expected, dst.Bytes()), "")
                        << Describe(k.name, width, height, placement);
                }
}

TEST(Yuy2ToYuy2Drop, FlippedBlocksGiveTheirBottomRow)
{
    PlacedSource src(8, 2, 0, 0);
    const BYTE top[8] = {10, 11, 12, 13, 14, 15, 16, 17};
    const BYTE bottom[8] = {20, 21, 22, 23, 24, 25, 26, 27};
    for (int b = 0; b < 8; ++b) {
        src.Row(0)[b] = top[b];
        src.Row(1)[b] = bottom[b];
    }
    CQZ_Scale engine;
    BYTE dst[4] = {};
    Yuy2ToYuy2_Half_Drop(engine, src.Data(), 0, dst, 2, 1, 0);
    EXPECT_EQ(std::vector<BYTE>(dst, dst + 4), (std::vector<BYTE>{10, 11, 14, 13}));
    Yuy2ToYuy2_Half_Drop(engine, src.Data(), 0, dst, 2, -1, 0);
    EXPECT_EQ(std::vector<BYTE>(dst, dst + 4), (std::vector<BYTE>{20, 21, 24, 23}));
}

// Both filters and both source rows of the SCALE_1X1 cells copy whole pairs on every processor.
TEST(Yuy2ToYuy2Copy, EveryOneToOneCellCopiesWholePairs)
{
    const int width = 7;
    const int rows = 3;
    PlacedSource src(2 * width, rows, 0, 0);
    src.FillNoise(3);
    for (const TierProcessor& processor : kTierProcessors) {
        std::unique_ptr<CQZ_Scale> engine = MakeEngine(processor.leaf);
        for (ScaleFilter filter : {FILTER_DROP, FILTER_AVERAGE})
            for (PixelFormat format : {PF_YUY2, PF_RGB555}) {
                PlacedDestination dst(2 * width, rows, 0, 0);
                engine->RunKernel(filter, format, PF_YUY2, SCALE_1X1, src.Data(), 0, dst.Data(), width, -rows, 0);
                std::vector<BYTE> expected = dst.Bytes();
                for (int y = 0; y < rows; ++y)
                    for (int b = 0; b < 2 * (width - 1); ++b)
                        expected[dst.Offset(y, b)] = src.Row(rows - 1 - y)[b];
                EXPECT_EQ(FirstDifference(expected, dst.Bytes()), "") << processor.name << " filter " << filter;
            }
    }
}

// ---- Nearest neighbour at any ratio ----

struct Geometry {
    int srcWidth, srcHeight, dstWidth, dstHeight;
};

// The V of the source pair, or for the lone pixel of an odd row the V of the pair before it.
int ExpectedV(const BYTE* row, int c, int srcWidth)
{
    if (srcWidth == 1)
        return 128;
    const int pair = (c & ~1) / 2;
    const int lastWholePair = srcWidth / 2 - 1;
    return row[4 * (pair > lastWholePair ? lastWholePair : pair) + 3];
}

std::vector<BYTE> ExpectedNearest(const CQZ_Scale& engine, const PlacedSource& src, int height,
                                  const PlacedDestination& dst)
{
    std::vector<BYTE> expected = dst.Bytes();
    for (int y = 0; y < engine.m_dstHeight; ++y) {
        const int r = engine.m_rowIndex[y];
        const BYTE* row = src.Row(height < 0 ? engine.m_srcHeight - 1 - r : r);
        for (int x = 0; x < engine.m_dstWidth; ++x) {
            const int c = engine.m_colIndex[x];
            expected[dst.Offset(y, 2 * x)] = row[2 * c];
            if (x % 2 == 0 && x + 1 < engine.m_dstWidth) {
                expected[dst.Offset(y, 2 * x + 1)] = row[4 * (c / 2) + 1];
                expected[dst.Offset(y, 2 * x + 3)] = static_cast<BYTE>(ExpectedV(row, c, engine.m_srcWidth));
            }
        }
    }
    return expected;
}

TEST(Yuy2ToYuy2Nearest, MatchesTheIndexTablesOverGeometriesFlipsAndPitches)
{
    const Geometry geometries[] = {
        {10, 2, 12, 3}, {8, 6, 3, 2}, {5, 4, 10, 7}, {1, 1, 4, 2}, {7, 3, 5, 5}, {720, 4, 640, 3},
    };
    for (const Geometry& g : geometries)
        for (int sign : {1, -1})
            for (const Placement& placement : {kPacked, kUnalignedPitches, kNegativePitches}) {
                CQZ_Scale engine;
                ASSERT_TRUE(engine.PrepareResampleTables(g.srcWidth, g.srcHeight, g.dstWidth, g.dstHeight));
                const int srcPitch = PitchFor(placement.srcPitch, 2 * g.srcWidth);
                const int dstPitch = PitchFor(placement.dstPitch, 2 * g.dstWidth);
                PlacedSource src(2 * g.srcWidth, g.srcHeight, srcPitch, placement.srcMisalign);
                src.FillNoise(static_cast<uint32_t>(g.srcWidth * 7 + g.dstWidth));
                PlacedDestination dst(2 * g.dstWidth, g.dstHeight, dstPitch, placement.dstMisalign);
                const std::vector<BYTE> expected = ExpectedNearest(engine, src, sign, dst);
                // The width argument plays no part; only the sign of the height counts.
                Yuy2ToYuy2_Any_Drop(engine, src.Data(), srcPitch, dst.Data(), 12345, 99 * sign, dstPitch);
                ASSERT_EQ(FirstDifference(expected, dst.Bytes()), "")
                    << g.srcWidth << "x" << g.srcHeight << " -> " << g.dstWidth << "x" << g.dstHeight << " sign "
                    << sign << " (" << placement.name << ")";
            }
}

TEST(Yuy2ToYuy2Nearest, ChromaComesFromThePairOfTheFirstPixel)
{
    CQZ_Scale engine;
    ASSERT_TRUE(engine.PrepareResampleTables(10, 1, 12, 1));
    ASSERT_EQ(engine.m_colIndex[4], 3);
    ASSERT_EQ(engine.m_colIndex[5], 4);
    PlacedSource src(20, 1, 0, 0);
    for (int b = 0; b < 20; ++b)
        src.Row(0)[b] = static_cast<BYTE>(b);
    PlacedDestination dst(24, 1, 0, 0);
    Yuy2ToYuy2_Any_Drop(engine, src.Data(), 0, dst.Data(), 12, 1, 0);
    const std::vector<BYTE> bytes = dst.Bytes();
    // Y of source pixels 3 and 4, U and V of source pair 1 (pixels 2 and 3).
    EXPECT_EQ(bytes[dst.Offset(0, 8)], 6);
    EXPECT_EQ(bytes[dst.Offset(0, 9)], 5);
    EXPECT_EQ(bytes[dst.Offset(0, 10)], 8);
    EXPECT_EQ(bytes[dst.Offset(0, 11)], 7);
}

TEST(Yuy2ToYuy2Nearest, TheLonePixelOfAnOddRowTakesVFromInsideTheRow)
{
    struct Case {
        int srcWidth;
        int expectedV;
    };
    // 5 -> 10: destination pixel 8 maps to source pixel 4, whose row holds no V after it.
    const Case cases[] = {{5, 7}, {1, 128}};
    for (const Case& c : cases) {
        CQZ_Scale engine;
        ASSERT_TRUE(engine.PrepareResampleTables(c.srcWidth, 1, 10, 1));
        PlacedSource src(2 * c.srcWidth, 1, 0, 0);
        for (int b = 0; b < 2 * c.srcWidth; ++b)
            src.Row(0)[b] = static_cast<BYTE>(b);
        PlacedDestination dst(20, 1, 0, 0);
        Yuy2ToYuy2_Any_Drop(engine, src.Data(), 0, dst.Data(), 10, 1, 0);
        EXPECT_EQ(engine.m_colIndex[8], c.srcWidth - 1);
        EXPECT_EQ(dst.Bytes()[dst.Offset(0, 19)], c.expectedV) << "source width " << c.srcWidth;
    }
}

TEST(Yuy2ToYuy2Nearest, WithoutTablesWritesNothing)
{
    CQZ_Scale engine;
    BYTE src[16] = {};
    PlacedDestination dst(16, 2, 0, 0);
    const std::vector<BYTE> before = dst.Bytes();
    Yuy2ToYuy2_Any_Drop(engine, src, 0, dst.Data(), 8, 2, 0);
    EXPECT_EQ(FirstDifference(before, dst.Bytes()), "");
}

} // namespace
