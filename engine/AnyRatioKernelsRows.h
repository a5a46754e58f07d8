// The walk of the bilinear SCALE_ANY kernels: for each destination row, the two source
// rows blended vertically once (unrounded 16-bit sums r0 x (256 - v) + r1 x v, at most
// 65280), a window of the row at a time; then the horizontal pass over the blended row.
// Blending rows first and columns second gives the same product sum as the 2-D formula.
#ifndef NEMBRILL_ENGINE_ANYRATIOKERNELSROWS_H
#define NEMBRILL_ENGINE_ANYRATIOKERNELSROWS_H

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/CQZ_Scale.h"
#include "engine/KernelSupport.h"

namespace {

// The two source rows of each destination row, walked bottom-up for a negative height.
struct RowPair {
    const BYTE* upper;
    const BYTE* lower;
    int weight;
};

class SourceRows {
public:
    SourceRows(const CQZ_Scale& engine, const BYTE* src, int srcPitch, int height, int bytesPerPixel)
        : m_engine(engine),
          m_walk(WalkSource(src, ResolvePitch(srcPitch, engine.m_srcWidth, bytesPerPixel),
                            height < 0 ? -engine.m_srcHeight : engine.m_srcHeight, 1))
    {
    }

    RowPair operator[](int j) const
    {
        const int r = m_engine.m_rowIndex[j];
        const int r1 = r + 1 <= m_engine.m_srcHeight - 1 ? r + 1 : r;
        return RowPair{SourceRow(m_walk, r), SourceRow(m_walk, r1), m_engine.m_rowFrac[j]};
    }

private:
    const CQZ_Scale& m_engine;
    SourceWalk m_walk;
};

inline bool HasGeometry(const CQZ_Scale& engine)
{
    return engine.m_dstWidth > 0 && engine.m_dstHeight > 0;
}

const int kBlendWindow = 1024;    // source bytes blended at a time
const int kBlendWindowSpare = 8;  // values a 128-bit load may read past the window

// Blends of the current row pair over a window of source bytes; a byte outside the window
// moves it. A window that reaches the end of the row repeats the last tailBytes blends
// after it, so the last pixel blends with itself. Fill(upper, lower, weight, count, out)
// writes count blends.
template <typename Fill>
class RowBlendWindow {
public:
    RowBlendWindow(int rowBytes, int tailBytes) : m_rowBytes(rowBytes), m_tailBytes(tailBytes), m_first(0), m_end(0)
    {
        std::memset(m_values, 0, sizeof m_values);
    }

    void Start(const RowPair& pair)
    {
        m_pair = pair;
        m_first = 0;
        m_end = 0;
    }

    // The blends of source bytes first..last, from first.
    const uint16_t* Cover(int first, int last)
    {
        if (first < m_first || last >= m_end)
            MoveTo(first);
        return m_values + (first - m_first);
    }

    // Blends the window that starts at source byte first.
    void MoveTo(int first)
    {
        m_first = first;
        const int count = std::min(m_rowBytes, first + kBlendWindow) - first;
        Fill()(m_pair.upper + first, m_pair.lower + first, m_pair.weight, count, m_values);
        m_end = first + count;
        if (m_end == m_rowBytes && count >= m_tailBytes) {
            std::memcpy(m_values + count, m_values + count - m_tailBytes, m_tailBytes * sizeof(uint16_t));
            m_end += m_tailBytes;
        }
    }

    int First() const { return m_first; }
    int End() const { return m_end; }
    const uint16_t* Values() const { return m_values; }

private:
    alignas(16) uint16_t m_values[kBlendWindow + kBlendWindowSpare];
    RowPair m_pair;
    int m_rowBytes;
    int m_tailBytes;
    int m_first;
    int m_end;
};

// For every destination pixel of an RGB24 source, calls writer.Store(out, blends, h)
// (StoreLast for the last pixel of a row): blends holds the vertical blends of the pixel's
// source column from its B and of the column after from blends + 3 (the last column
// repeated after the row), h the column weight. Writer::kGroup pixels at a time go to
// writer.StoreGroup(out, values, first, columns, weights), values holding the blends of
// source bytes from first, while the window holds their columns.
template <typename Fill, typename Writer>
void WalkRgb24(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int height, int dstPitch,
               Writer writer)
{
    if (!HasGeometry(engine))
        return;
    const SourceRows rows(engine, src, srcPitch, height, 3);
    const int dstWidth = engine.m_dstWidth;
    const int* colIndex = engine.m_colIndex;
    const int* colFrac = engine.m_colFrac;
    const int group = Writer::kGroup;
    const ptrdiff_t outPitch = ResolvePitch(dstPitch, dstWidth, Writer::kBytesPerPixel);
    RowBlendWindow<Fill> window(3 * engine.m_srcWidth, 3);
    for (int j = 0; j < engine.m_dstHeight; ++j) {
        window.Start(rows[j]);
        BYTE* out = dst + outPitch * j;
        int k = 0;
        while (k < dstWidth) {
            window.MoveTo(3 * colIndex[k]);
            const uint16_t* values = window.Values();
            const int first = window.First();
            const int last = window.End() - 6; // the last byte a pixel's column may start at
            for (; k + group < dstWidth && 3 * colIndex[k + group - 1] <= last; k += group)
                writer.StoreGroup(out + Writer::kBytesPerPixel * k, values, first, colIndex + k, colFrac + k);
            for (; k < dstWidth - 1 && 3 * colIndex[k] <= last; ++k)
                writer.Store(out + Writer::kBytesPerPixel * k, values + (3 * colIndex[k] - first), colFrac[k]);
            if (k == dstWidth - 1 && 3 * colIndex[k] <= last) {
                writer.StoreLast(out + Writer::kBytesPerPixel * k, values + (3 * colIndex[k] - first), colFrac[k]);
                ++k;
            }
        }
    }
}

} // namespace

#endif
