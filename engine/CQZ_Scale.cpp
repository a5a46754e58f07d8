/*
 * Scales frames and converts pixel formats by choosing one cell of the kernel table and running
 * it. Scale and ScaleAligned check the frames, turn the sizes into a mode and run a fixed cell
 * directly; SCALE_ANY goes through ScaleAtAnyRatio, which has the resampling tables built or
 * reused before the kernel runs. Colour conversions run SCALE_1X1 cells without preparing such
 * tables. The tables and cached sizes belong to the engine, so any-ratio calls on one object must
 * not overlap.
 */
#include "engine/CQZ_Scale.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/AlignedAlloc.h"
#include "engine/AnyRatioKernels.h"
#include "engine/CpuFeatures.h"

namespace {

int ScaledBytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PF_YUY2: return 2;
    case PF_RGB24: return 3;
    case PF_RGB32: return 4;
    // Zero marks a format with no packed pixel size here: FitsInRowBytes then passes any width,
    // and ScaleAligned leaves the source pointer uncropped.
    default: return 0;
    }
}

// The formats whose SCALE_ANY cells hold a kernel in both filter rows.
bool HasAnyRatioKernel(PixelFormat format)
{
    return format == PF_YUY2 || format == PF_RGB24 || format == PF_RGB32;
}

int RoundDownTo16(int size)
{
    return size / 16 * 16;
}

// The source extent that keeps the ratio for a destination extent, never more than the
// source holds; a one-pixel source enlarged keeps its pixel instead of truncating to none.
int CropExtent(float ratio, int dstExtent, int srcExtent)
{
    // A zero destination has an infinite ratio, and infinity times 0 is NaN, which must not reach
    // the cast to int.
    if (dstExtent == 0)
        return 0;
    const double extent = static_cast<double>(ratio) * dstExtent;
    // Rounding the ratio to float can push the product slightly past the source, so it is capped
    // here.
    if (extent >= srcExtent)
        return srcExtent;
    const int whole = static_cast<int>(extent);
    return dstExtent > 0 && whole == 0 ? 1 : whole;
}

// Where a centred crop starts, rounded down.
int CentredOffset(int srcExtent, int cropExtent)
{
    return (srcExtent - cropExtent) >> 1;
}

bool FitsInRowBytes(int width, int bytesPerPixel)
{
    // Dividing the limit keeps the test itself from overflowing: at 4 bytes a pixel the widest row
    // is 536870911 pixels.
    return bytesPerPixel == 0 || width <= INT_MAX / bytesPerPixel;
}

// What both operations refuse before choosing a mode: a missing frame, a source smaller
// than one pixel, a negative destination width, and rows too long to address in bytes.
bool IsScalable(const BYTE* src, int srcWidth, int srcHeight, const BYTE* dst, int dstWidth, PixelFormat format)
{
    const int bytesPerPixel = ScaledBytesPerPixel(format);
    return src && dst && srcWidth >= 1 && srcHeight >= 1 && dstWidth >= 0 && FitsInRowBytes(srcWidth, bytesPerPixel)
        && FitsInRowBytes(dstWidth, bytesPerPixel);
}

} // namespace

CQZ_Scale::CQZ_Scale()
    : m_rowIndex(nullptr), m_rowFrac(nullptr), m_colIndex(nullptr), m_colFrac(nullptr),
      m_srcWidth(0), m_srcHeight(0), m_dstWidth(0), m_dstHeight(0),
      m_hasMMX(false), m_hasSSE2(false),
      m_pairTable(nullptr), m_simdRowIndex(nullptr), m_simdRowFrac(nullptr),
      m_lumaLine(nullptr), m_chromaLine(nullptr), m_tableKind(RESAMPLE_TABLES_NONE)
{
    bool tiers[CPU_TIER_COUNT];
    // The processor is queried during construction, so a CPUID override has to be set before the
    // engine is built to affect its table.
    CpuTiersFromLeaf1(QueryCpuidLeaf1(), tiers);
    FillKernelTable(m_kernelTable, tiers);
}

CQZ_Scale::~CQZ_Scale()
{
    // Both sets are released because the format and filter of each call decide which one is
    // needed.
    FreeIndexTables();
    FreeSimdTables();
    SetGeometryCache(RESAMPLE_TABLES_NONE, 0, 0, 0, 0);
}

bool IsTableIndex(ScaleFilter filter, PixelFormat format, ScaleMode mode)
{
    // RunKernel indexes the table unchecked, so callers test here first. The unsigned casts make
    // negative codes fail the same comparison as codes that are too large.
    return static_cast<unsigned>(filter) < FILTER_COUNT && static_cast<unsigned>(format) < FORMAT_COUNT
        && static_cast<unsigned>(mode) < MODE_COUNT;
}

float ScaleRatio(int srcSize, int dstSize)
{
    if (dstSize == 0)
        return std::numeric_limits<float>::infinity();
    // The division is done in double and rounded once; the absolute value lets a flipped height,
    // such as 480 to -320, give the same 1.5 as an upright one.
    return std::fabs(static_cast<float>(static_cast<double>(srcSize) / dstSize));
}

ScaleMode ChooseScaleMode(int srcWidth, int srcHeight, int dstWidth, int dstHeight)
{
    struct Factors { int y, x; ScaleMode mode; };
    static const Factors kFixedFactors[] = {
        {1, 1, SCALE_1X1},
        {1, 2, SCALE_HALF_H},
        {2, 1, SCALE_HALF_V},
        {2, 2, SCALE_HALF},
        {2, 4, SCALE_QUARTER_H_HALF_V},
        {4, 4, SCALE_QUARTER},
        {4, 8, SCALE_EIGHTH_H_QUARTER_V},
        {8, 8, SCALE_EIGHTH},
    };
    // In 64 bits neither negating the lowest int nor multiplying by 8 can overflow.
    const int64_t rows = dstHeight < 0 ? -static_cast<int64_t>(dstHeight) : dstHeight;
    for (const Factors& f : kFixedFactors) {
        // Both factors must match exactly: 720x480 to 180x240 fits x = 4 and y = 2,
        // SCALE_QUARTER_H_HALF_V, while 720x480 to 300x240 fits none. With a source of at least
        // one pixel, a zero destination matches nothing and falls through to SCALE_ANY.
        if (static_cast<int64_t>(f.x) * dstWidth == srcWidth && f.y * rows == srcHeight)
            return f.mode;
    }
    return SCALE_ANY;
}

int CQZ_Scale::Scale(const BYTE* src, int srcWidth, int srcHeight, int srcPitch,
                     BYTE* dst, int dstWidth, int dstHeight, int dstPitch,
                     PixelFormat format, ScaleFilter filter)
{
    if (!IsScalable(src, srcWidth, srcHeight, dst, dstWidth, format))
        return 0;
    const ScaleMode mode = ChooseScaleMode(srcWidth, srcHeight, dstWidth, dstHeight);
    if (!IsTableIndex(filter, format, mode))
        return 0;
    if (mode == SCALE_ANY)
        return ScaleAtAnyRatio(src, srcWidth, srcHeight, srcPitch, dst, dstWidth, dstHeight, dstPitch,
                               format, filter);
    // The result of 1 says that a cell ran, not that pixels were written: a cell without a
    // registered kernel holds NullKernel.
    RunKernel(filter, format, format, mode, src, srcPitch, dst, dstWidth, dstHeight, dstPitch);
    return 1;
}

int CQZ_Scale::ScaleAligned(const BYTE* src, int srcWidth, int srcHeight, int srcPitch,
                            BYTE* dst, int* dstWidth, int* dstHeight, int dstPitch,
                            PixelFormat format, ScaleFilter filter)
{
    if (!dstWidth || !dstHeight || !IsScalable(src, srcWidth, srcHeight, dst, *dstWidth, format))
        return 0;
    // The mode comes from the requested size, before rounding; a fixed ratio survives because the
    // crop below is the same multiple of the aligned size.
    const ScaleMode mode = ChooseScaleMode(srcWidth, srcHeight, *dstWidth, *dstHeight);
    if (!IsTableIndex(filter, format, mode))
        return 0;

    // Division truncates towards zero, so a flipped height keeps its sign and shrinks in
    // magnitude: -250 becomes -240.
    const int alignedWidth = RoundDownTo16(*dstWidth);
    const int alignedHeight = RoundDownTo16(*dstHeight);
    // For example, 640 pixels to 300 gives a ratio of 2.1333 and an aligned width of 288, so 614
    // source pixels are used. The crop starts at column 13, or 12 for YUY2.
    const int cropWidth = CropExtent(ScaleRatio(srcWidth, *dstWidth), alignedWidth, srcWidth);
    const int cropHeight = CropExtent(ScaleRatio(srcHeight, *dstHeight), std::abs(alignedHeight), srcHeight);

    const int bytesPerPixel = ScaledBytesPerPixel(format);
    if (bytesPerPixel != 0) {
        // A packed pitch must be worked out from the full source width now, since the kernel only
        // learns of the smaller cropped frame.
        if (srcPitch <= 0)
            srcPitch = srcWidth * bytesPerPixel;
        int column = CentredOffset(srcWidth, cropWidth);
        // A YUY2 crop starts on a whole pixel pair, so that U and V keep their places.
        if (format == PF_YUY2)
            column &= ~1;
        src += bytesPerPixel * column + static_cast<ptrdiff_t>(srcPitch) * CentredOffset(srcHeight, cropHeight);
    }

    int result = 1;
    if (mode == SCALE_ANY)
        result = ScaleAtAnyRatio(src, cropWidth, cropHeight, srcPitch, dst, alignedWidth, alignedHeight,
                                 dstPitch, format, filter);
    else
        RunKernel(filter, format, format, mode, src, srcPitch, dst, alignedWidth, alignedHeight, dstPitch);
    // The caller's sizes change only on success, so after a refusal they still hold the request.
    if (result == 1) {
        *dstWidth = alignedWidth;
        *dstHeight = alignedHeight;
    }
    return result;
}

// The tables the SCALE_ANY cell of this format and filter reads.
CQZ_Scale::ResampleTables CQZ_Scale::TablesNeeded(PixelFormat format, ScaleFilter filter) const
{
    // The kernel actually stored in the cell decides, not a processor flag, so the tables prepared
    // suit the kernel that will run.
    const bool simdCell = filter == FILTER_AVERAGE && format == PF_YUY2
        && ReadsSimdTables(m_kernelTable[FILTER_AVERAGE][PF_YUY2][PF_YUY2][SCALE_ANY]);
    return simdCell ? RESAMPLE_TABLES_SIMD : RESAMPLE_TABLES_INDEX;
}

int CQZ_Scale::ScaleAtAnyRatio(const BYTE* src, int srcWidth, int srcHeight, int srcPitch,
                               BYTE* dst, int dstWidth, int dstHeight, int dstPitch,
                               PixelFormat format, ScaleFilter filter)
{
    if (filter == FILTER_AVERAGE && !HasAnyRatioKernel(format))
        return 0;
    // The tables depend on the row count alone; the signed height goes on to the kernel, which
    // does the flip.
    const int rows = std::abs(dstHeight);
    const ResampleTables kind = TablesNeeded(format, filter);
    // Frames of unchanged geometry reuse the tables, so a stream pays for building them once as
    // long as the sizes and table kind stay the same.
    if (!CacheDescribes(kind, srcWidth, srcHeight, dstWidth, rows)) {
        const bool built = kind == RESAMPLE_TABLES_SIMD
            ? PrepareResampleTablesSimd(srcWidth, srcHeight, dstWidth, rows)
            : PrepareResampleTables(srcWidth, srcHeight, dstWidth, rows);
        if (!built)
            return 0;
    }
    // The averaging filter was refused above before any table work; with the other filter, an
    // unsupported format is refused only here, after its tables are ready.
    if (!HasAnyRatioKernel(format))
        return 0;
    // The width is passed as 0 because SCALE_ANY kernels read the resampler state on the engine,
    // which must therefore describe this geometry by now.
    RunKernel(filter, format, format, SCALE_ANY, src, srcPitch, dst, 0, dstHeight, dstPitch);
    return 1;
}

// Colour conversions.

namespace {

// Runs a fixed conversion on packed frames; a zero argument does nothing.
void ConvertPacked(const CQZ_Scale& engine, PixelFormat srcFormat, PixelFormat dstFormat, const BYTE* src, BYTE* dst,
                   int width, int height)
{
    if (!src || !dst || !width || !height)
        return;
    // Pitches of 0 tell the kernel that the rows are tightly packed; a negative height passes the
    // check above and flips the picture.
    engine.RunKernel(FILTER_AVERAGE, srcFormat, dstFormat, SCALE_1X1, src, 0, dst, width, height, 0);
}

bool ConversionFormats(ColorConversion type, PixelFormat* srcFormat, PixelFormat* dstFormat)
{
    switch (type) {
    case CONVERT_YUY2_TO_RGB32: *srcFormat = PF_YUY2; *dstFormat = PF_RGB32; return true;
    case CONVERT_YUY2_TO_RGB24: *srcFormat = PF_YUY2; *dstFormat = PF_RGB24; return true;
    case CONVERT_YV12_TO_RGB24: *srcFormat = PF_YV12; *dstFormat = PF_RGB24; return true;
    case CONVERT_YV12_TO_RGB32: *srcFormat = PF_YV12; *dstFormat = PF_RGB32; return true;
    case CONVERT_YV12_TO_YUY2: *srcFormat = PF_YV12; *dstFormat = PF_YUY2; return true;
    case CONVERT_RGB24_TO_YUY2: *srcFormat = PF_RGB24; *dstFormat = PF_YUY2; return true;
    }
    // The outputs are still unset here, so the caller must not use them after false.
    return false;
}

} // namespace

void CQZ_Scale::YUY2ToRGB32(const BYTE* src, BYTE* dst, int width, int height)
{
    ConvertPacked(*this, PF_YUY2, PF_RGB32, src, dst, width, height);
}

void CQZ_Scale::YUY2ToRGB24(const BYTE* src, BYTE* dst, int width, int height)
{
    ConvertPacked(*this, PF_YUY2, PF_RGB24, src, dst, width, height);
}

void CQZ_Scale::RGB24ToYUY2(const BYTE* src, BYTE* dst, int width, int height)
{
    ConvertPacked(*this, PF_RGB24, PF_YUY2, src, dst, width, height);
}

void CQZ_Scale::YV12ToRGB24(const BYTE* src, BYTE* dst, int width, int height)
{
    ConvertPacked(*this, PF_YV12, PF_RGB24, src, dst, width, height);
}

void CQZ_Scale::YV12ToYUY2(const BYTE* src, BYTE* dst, int width, int height)
{
    ConvertPacked(*this, PF_YV12, PF_YUY2, src, dst, width, height);
}

int CQZ_Scale::Convert(ColorConversion type, const BYTE* src, int srcPitch, BYTE* dst, int dstPitch, int width,
                       int height)
{
    if (!src || !dst || !width || !height)
        return 0;
    PixelFormat srcFormat, dstFormat;
    if (!ConversionFormats(type, &srcFormat, &dstFormat))
        return 0;
    // Unlike the named conversions, this path takes pitches and reports refusals, and it is the
    // one route here from YV12 to RGB32.
    RunKernel(FILTER_AVERAGE, srcFormat, dstFormat, SCALE_1X1, src, srcPitch, dst, width, height, dstPitch);
    return 1;
}
