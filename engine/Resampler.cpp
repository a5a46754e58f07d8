// The two kinds of any-ratio tables: index tables anchored at the top-left corner, and
// corner-aligned pair and row tables with line buffers for the MMX YUY2 kernel; and the
// geometry cache that says which of them were built for which sizes.
#include <cstdint>
#include <cstring>

#include "engine/AlignedAlloc.h"
#include "engine/CQZ_Scale.h"
#include "engine/CpuFeatures.h"
#include "engine/Resampler.h"

namespace {

const size_t kIndexAlignment = 16;
const size_t kSimdAlignment = 128;
const size_t kLineSlack = 128;

// Negative counts (sizes are not checked) and byte counts past the address space make
// the allocation fail.
size_t BytesFor(int count, size_t elementBytes, size_t slack = 0)
{
    // Dividing the limit instead of multiplying the count keeps the test itself from wrapping
    // around; the product is formed only once it is known to fit.
    if (count < 0 || static_cast<size_t>(count) > (SIZE_MAX - slack) / elementBytes)
        return SIZE_MAX;
    return static_cast<size_t>(count) * elementBytes + slack;
}

int* AllocateInts(int count, size_t alignment)
{
    return static_cast<int*>(AlignedAlloc(BytesFor(count, sizeof(int)), alignment));
}

// Position i x srcSize / dstSize in 8.8 fixed point, 64 bits wide for every int size;
// past the last source sample the sample itself with weight 256.
void BuildIndexAxis(int srcSize, int dstSize, int* index, int* frac)
{
    // Enlarging 4 samples to 8 gives ratio 0.5, so i = 3 lands on position 384: index 1 with
    // fraction 128, halfway to sample 2.
    const double ratio = static_cast<double>(srcSize) / dstSize;
    for (int i = 0; i < dstSize; ++i) {
        const int64_t pos = static_cast<int64_t>(static_cast<double>(i) * 256 * ratio);
        const int64_t idx = pos >> 8;
        if (idx > srcSize - 1) {
            index[i] = srcSize - 1;
            frac[i] = 256;
        } else {
            index[i] = static_cast<int>(idx);
            frac[i] = static_cast<int>(pos & 255);
        }
    }
}

// Position i x 256 x (srcSize - 1) / (dstSize - 1): first and last samples on the corners.
int64_t CornerAlignedPosition(int i, int srcSize, int dstSize)
{
    // A one-pixel destination would divide by zero; divisor 1 keeps i = 0 on the first sample. For
    // 5 samples spread over 9, i = 3 gives 3 x 256 x 4 / 8 = 384, so index 1 and fraction 128, and
    // i = 8 gives 1024, exactly sample 4.
    const int64_t divisor = dstSize > 1 ? dstSize - 1 : 1;
    return static_cast<int64_t>(i) * 256 * (srcSize - 1) / divisor;
}

// The two weights add up to 256: a fraction of 64 puts 192 in the low half for the indexed sample
// and 64 in the high half for its neighbour.
int PackWeights(int fraction)
{
    return (256 - fraction) | (fraction << 16);
}

// The same value as PackWeights(0): the indexed sample counts in full and its neighbour not at
// all, as the last sample needs.
const int kUnitWeights = 256;

void BuildPairTable(int srcWidth, int dstWidth, ResamplePair* pairs)
{
    // An odd width rounds up, so the last pair has an odd member past the final pixel. Its
    // position is always beyond the last source sample and takes the clamped branch: 3 samples to
    // 5 pixels asks for i = 5, position 640, index 2.
    const int pairCount = (dstWidth + 1) / 2;
    for (int p = 0; p < pairCount; ++p) {
        ResamplePair& pair = pairs[p];
        const int64_t evenPos = CornerAlignedPosition(2 * p, srcWidth, dstWidth);
        // The limit is srcWidth - 2 because a blend also uses the sample after the indexed one.
        // The last sample therefore goes in with unit weights instead of a fraction.
        if ((evenPos >> 8) > srcWidth - 2) {
            pair.evenIndex = srcWidth - 1;
            pair.evenLuma = kUnitWeights;
            pair.uWeights = kUnitWeights;
        } else {
            // An odd index leaves half a chroma step over when halved, hence the 128 below. Index
            // 3 with fraction 100 is position 868; half of it is 434, chroma sample 1 with
            // fraction 178, which is 50 + 128.
            const int evenIdx = static_cast<int>(evenPos >> 8);
            const int evenFrac = static_cast<int>(evenPos & 255);
            // Chroma samples sit on every second pixel: the position halved.
            const int chromaFrac = (evenIdx & 1) ? (evenFrac >> 1) + 128 : evenFrac >> 1;
            pair.evenIndex = evenIdx;
            pair.evenLuma = PackWeights(evenFrac);
            pair.uWeights = PackWeights(chromaFrac);
        }
        const int64_t oddPos = CornerAlignedPosition(2 * p + 1, srcWidth, dstWidth);
        if ((oddPos >> 8) > srcWidth - 2) {
            pair.oddIndex = srcWidth - 1;
            pair.oddLuma = kUnitWeights;
            pair.vWeights = kUnitWeights;
        } else {
            pair.oddIndex = static_cast<int>(oddPos >> 8);
            pair.oddLuma = PackWeights(static_cast<int>(oddPos & 255));
            // U and V of a pair are blended at the same chroma position, that of the even pixel;
            // they differ only when the odd pixel alone reaches the last sample.
            pair.vWeights = pair.uWeights;
        }
    }
}

// Needs no clamp, unlike the pair table: the last destination row falls exactly on srcHeight - 1
// with fraction 0.
void BuildSimdRows(int srcHeight, int dstHeight, int* index, int* frac)
{
    for (int j = 0; j < dstHeight; ++j) {
        const int64_t pos = CornerAlignedPosition(j, srcHeight, dstHeight);
        index[j] = static_cast<int>(pos >> 8);
        frac[j] = static_cast<int>(pos & 255);
    }
}

} // namespace

// Call this only after the tables are filled, or with RESAMPLE_TABLES_NONE after a failure. There
// is one record for both kinds, so preparing one kind replaces the record of the other, although
// the other's tables stay allocated.
void CQZ_Scale::SetGeometryCache(ResampleTables kind, int srcWidth, int srcHeight, int dstWidth, int dstHeight)
{
    m_tableKind = kind;
    m_srcWidth = srcWidth;
    m_srcHeight = srcHeight;
    m_dstWidth = dstWidth;
    m_dstHeight = dstHeight;
}

bool CQZ_Scale::CacheDescribes(ResampleTables kind, int srcWidth, int srcHeight, int dstWidth,
                               int dstHeight) const
{
    return m_tableKind == kind && m_srcWidth == srcWidth && m_srcHeight == srcHeight && m_dstWidth == dstWidth
        && m_dstHeight == dstHeight;
}

// Runs before a rebuild and again when only some of the four allocations succeeded, so a failed
// preparation keeps no partial set.
void CQZ_Scale::FreeIndexTables()
{
    AlignedFreeAndClear(m_rowIndex);
    AlignedFreeAndClear(m_rowFrac);
    AlignedFreeAndClear(m_colIndex);
    AlignedFreeAndClear(m_colFrac);
}

void CQZ_Scale::FreeSimdTables()
{
    AlignedFreeAndClear(m_pairTable);
    AlignedFreeAndClear(m_lumaLine);
    AlignedFreeAndClear(m_chromaLine);
    AlignedFreeAndClear(m_simdRowIndex);
    AlignedFreeAndClear(m_simdRowFrac);
}

// Rebuilds without consulting the cache. On failure the record is reset as well, so CacheDescribes
// cannot match sizes whose tables have just been freed.
bool CQZ_Scale::PrepareResampleTables(int srcWidth, int srcHeight, int dstWidth, int dstHeight)
{
    FreeIndexTables();
    m_rowIndex = AllocateInts(dstHeight, kIndexAlignment);
    m_rowFrac = AllocateInts(dstHeight, kIndexAlignment);
    m_colIndex = AllocateInts(dstWidth, kIndexAlignment);
    m_colFrac = AllocateInts(dstWidth, kIndexAlignment);
    if (!m_rowIndex || !m_rowFrac || !m_colIndex || !m_colFrac) {
        FreeIndexTables();
        SetGeometryCache(RESAMPLE_TABLES_NONE, 0, 0, 0, 0);
        return false;
    }
    BuildIndexAxis(srcWidth, dstWidth, m_colIndex, m_colFrac);
    BuildIndexAxis(srcHeight, dstHeight, m_rowIndex, m_rowFrac);
    SetGeometryCache(RESAMPLE_TABLES_INDEX, srcWidth, srcHeight, dstWidth, dstHeight);
    return true;
}

bool CQZ_Scale::PrepareResampleTablesSimd(int srcWidth, int srcHeight, int dstWidth, int dstHeight)
{
    const CpuidLeaf1 leaf = QueryCpuidLeaf1();
    m_hasSSE2 = (leaf.edx & CPUID_EDX_SSE2) != 0;
    m_hasMMX = (leaf.edx & CPUID_EDX_MMX) != 0;
    // Returning before FreeSimdTables leaves the existing tables and the geometry record as they
    // were.
    if (!m_hasMMX && !m_hasSSE2)
        return false;

    FreeSimdTables();
    // Luma takes two bytes per source pixel and chroma one: a width of 720 gives 1440 + 128 = 1568
    // and 720 + 128 = 848 bytes.
    const size_t lumaBytes = BytesFor(srcWidth, sizeof(uint16_t), kLineSlack);
    const size_t chromaBytes = BytesFor(srcWidth, 1, kLineSlack);
    // Negative widths are passed on as -1 so that BytesFor refuses them; the rounding alone would
    // turn a width of -1 into 0 pairs.
    const int pairCount = dstWidth < 0 ? -1 : (dstWidth + 1) / 2;
    m_pairTable = static_cast<BYTE*>(AlignedAlloc(BytesFor(pairCount, sizeof(ResamplePair)), kSimdAlignment));
    m_lumaLine = static_cast<BYTE*>(AlignedAlloc(lumaBytes, kSimdAlignment));
    m_chromaLine = static_cast<BYTE*>(AlignedAlloc(chromaBytes, kSimdAlignment));
    m_simdRowIndex = AllocateInts(dstHeight, kSimdAlignment);
    m_simdRowFrac = AllocateInts(dstHeight, kSimdAlignment);
    if (!m_pairTable || !m_lumaLine || !m_chromaLine || !m_simdRowIndex || !m_simdRowFrac) {
        FreeSimdTables();
        SetGeometryCache(RESAMPLE_TABLES_NONE, 0, 0, 0, 0);
        return false;
    }
    // The slack past the blended samples is read with weight 0 only; keep it defined.
    std::memset(m_lumaLine, 0, lumaBytes);
    std::memset(m_chromaLine, 0, chromaBytes);
    BuildPairTable(srcWidth, dstWidth, reinterpret_cast<ResamplePair*>(m_pairTable));
    BuildSimdRows(srcHeight, dstHeight, m_simdRowIndex, m_simdRowFrac);
    SetGeometryCache(RESAMPLE_TABLES_SIMD, srcWidth, srcHeight, dstWidth, dstHeight);
    return true;
}
