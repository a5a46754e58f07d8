// The scaling and conversion engine: the kernel table and the any-ratio resampler state.
#ifndef NEMBRILL_ENGINE_CQZ_SCALE_H
#define NEMBRILL_ENGINE_CQZ_SCALE_H

#include "engine/KernelTable.h"
#include "nembrill/Types.h"

class CQZ_Scale : public IQZ_Scale {
public:
    CQZ_Scale();
    ~CQZ_Scale();

    int Scale(const BYTE* src, int srcWidth, int srcHeight, int srcPitch,
              BYTE* dst, int dstWidth, int dstHeight, int dstPitch,
              PixelFormat format, ScaleFilter filter) override;
    int ScaleAligned(const BYTE* src, int srcWidth, int srcHeight, int srcPitch,
                     BYTE* dst, int* dstWidth, int* dstHeight, int dstPitch,
                     PixelFormat format, ScaleFilter filter) override;

    // The colour conversions: cells [FILTER_AVERAGE][source][destination][SCALE_1X1].
    virtual void YUY2ToRGB32(const BYTE* src, BYTE* dst, int width, int height);
    virtual void YUY2ToRGB24(const BYTE* src, BYTE* dst, int width, int height);
    virtual void RGB24ToYUY2(const BYTE* src, BYTE* dst, int width, int height);
    virtual void YV12ToRGB24(const BYTE* src, BYTE* dst, int width, int height);
    virtual void YV12ToYUY2(const BYTE* src, BYTE* dst, int width, int height);
    virtual int Convert(ColorConversion type, const BYTE* src, int srcPitch, BYTE* dst, int dstPitch, int width,
                        int height);

    // Runs cell [filter][srcFormat][dstFormat][mode] on this engine.
    void RunKernel(ScaleFilter filter, PixelFormat srcFormat, PixelFormat dstFormat, ScaleMode mode,
                   const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch) const
    {
        m_kernelTable[filter][srcFormat][dstFormat][mode](*this, src, srcPitch, dst, width, height, dstPitch);
    }

    KernelTable m_kernelTable;

    // Any-ratio resampler state, read by the SCALE_ANY kernels.
    int* m_rowIndex;
    int* m_rowFrac;
    int* m_colIndex;
    int* m_colFrac;
    int m_srcWidth;
    int m_srcHeight;
    int m_dstWidth;
    int m_dstHeight;
    bool m_hasMMX;
    bool m_hasSSE2;
    BYTE* m_pairTable;
    int* m_simdRowIndex;
    int* m_simdRowFrac;
    BYTE* m_lumaLine;
    BYTE* m_chromaLine;

    // Which tables the cached sizes describe.
    enum ResampleTables { RESAMPLE_TABLES_NONE, RESAMPLE_TABLES_INDEX, RESAMPLE_TABLES_SIMD };
    ResampleTables m_tableKind;

    // Index tables for the scalar and nearest-neighbour kernels; dstHeight is absolute.
    bool PrepareResampleTables(int srcWidth, int srcHeight, int dstWidth, int dstHeight);
    // Pair and row tables with the two line buffers for Yuy2ToYuy2_Any_MMX.
    bool PrepareResampleTablesSimd(int srcWidth, int srcHeight, int dstWidth, int dstHeight);

private:
    CQZ_Scale(const CQZ_Scale&) = delete;
    CQZ_Scale& operator=(const CQZ_Scale&) = delete;

    void FreeIndexTables();
    void FreeSimdTables();
    void SetGeometryCache(ResampleTables kind, int srcWidth, int srcHeight, int dstWidth, int dstHeight);
    bool CacheDescribes(ResampleTables kind, int srcWidth, int srcHeight, int dstWidth, int dstHeight) const;
    ResampleTables TablesNeeded(PixelFormat format, ScaleFilter filter) const;

    int ScaleAtAnyRatio(const BYTE* src, int srcWidth, int srcHeight, int srcPitch,
                        BYTE* dst, int dstWidth, int dstHeight, int dstPitch,
                        PixelFormat format, ScaleFilter filter);
};

// Whether a format, filter and mode index the table; callers refuse anything else.
bool IsTableIndex(ScaleFilter filter, PixelFormat format, ScaleMode mode);

// A fixed mode when srcWidth and srcHeight are exactly its factors times dstWidth and
// |dstHeight|; SCALE_ANY for every other geometry.
ScaleMode ChooseScaleMode(int srcWidth, int srcHeight, int dstWidth, int dstHeight);

// |src / dst| rounded to single precision; infinite for a zero destination.
float ScaleRatio(int srcSize, int dstSize);

#endif
